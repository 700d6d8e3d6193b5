// What the user dialogs need of the main window: the current user, and changing it.
#pragma once

#include <QString>

namespace zel {

class CurrentUser;

class IUserHost {
public:
    virtual ~IUserHost() = default;
    virtual const CurrentUser& User() const = 0;
    // SetCurrentUser (writes LastUser), then the four data pages reload for the new user.
    virtual void ChangeUser(const QString& name) = 0;
};

}  // namespace zel
