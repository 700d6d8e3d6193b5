// What the user dialogs need of the main window: the current user, changing it, and deleting a
// user with the safety copy taken first.
#pragma once

#include <QString>

#include "store/Users.h"

namespace zel {

class CurrentUser;

class IUserHost {
public:
    virtual ~IUserHost() = default;
    virtual const CurrentUser& User() const = 0;
    // SetCurrentUser (writes LastUser), then the four data pages reload for the new user.
    virtual void ChangeUser(const QString& name) = 0;
    // The user's data saved as a "before-delete" safety copy at *backupPath, then deleted; as
    // DeleteUserWithBackup of the utilities, which the main window calls.
    virtual UserDeletion DeleteUser(const QString& name, QString* backupPath, QString* error) = 0;
};

}  // namespace zel
