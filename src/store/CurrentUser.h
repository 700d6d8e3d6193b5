// The current user and the six day databases it owns. The default user has the empty name and
// the display name "Default"; a user's database names are the base names with the name appended.
#pragma once

#include <QString>
#include <array>

namespace zel {

class RegistryValues;

enum class UserDb { UpperA, UpperB, LowerA, LowerB, Aerobic, Food };

inline constexpr std::array<const char*, 6> kUserDbBaseNames = {
    "Zel2AUpperBody", "Zel2BUpperBody", "Zel2ALowerBody",
    "Zel2BLowerBody", "Zel2Aerobic",    "Zel2Food",
};

inline const QString kDefaultUserName = QStringLiteral("Default");
inline const QString kLastUserValue = QStringLiteral("LastUser");

class CurrentUser {
public:
    // "Default" means the empty name. Forms the six names and writes LastUser; opens nothing.
    // False when LastUser could not be written (the user is changed all the same).
    bool SetCurrentUser(const QString& name, RegistryValues& registry);
    // Reads LastUser (missing reads as empty) and makes that user current.
    bool LoadLastUser(RegistryValues& registry);
    // The same as SetCurrentUser without writing LastUser: for acting on a user's data without
    // changing whom the program opens next.
    void SetName(const QString& name);

    const QString& UserName() const { return name_; }
    QString DisplayName() const { return name_.isEmpty() ? kDefaultUserName : name_; }
    const QString& DbName(UserDb db) const { return dbNames_[static_cast<int>(db)]; }
    const std::array<QString, 6>& DbNames() const { return dbNames_; }

    static QString DbNameFor(UserDb db, const QString& userName);

private:
    QString name_;
    std::array<QString, 6> dbNames_ = {
        QString::fromLatin1(kUserDbBaseNames[0]), QString::fromLatin1(kUserDbBaseNames[1]),
        QString::fromLatin1(kUserDbBaseNames[2]), QString::fromLatin1(kUserDbBaseNames[3]),
        QString::fromLatin1(kUserDbBaseNames[4]), QString::fromLatin1(kUserDbBaseNames[5]),
    };
};

}  // namespace zel
