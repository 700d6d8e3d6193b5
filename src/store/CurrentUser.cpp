/*
 * Turns a user name into six database names held together with it; both functions that touch the
 * registry go through SetName.
 */
#include "store/CurrentUser.h"

#include "store/RegistryValues.h"

namespace zel {

QString CurrentUser::DbNameFor(UserDb db, const QString& userName) {
    return QString::fromLatin1(kUserDbBaseNames[static_cast<int>(db)]) + userName;
}

void CurrentUser::SetName(const QString& name) {
    name_ = name == kDefaultUserName ? QString() : name;
    // The index doubles as the UserDb value, so "Ann" puts "Zel2FoodAnn" at 5.
    for (int i = 0; i < 6; ++i)
        dbNames_[i] = DbNameFor(static_cast<UserDb>(i), name_);
}

bool CurrentUser::SetCurrentUser(const QString& name, RegistryValues& registry) {
    SetName(name);
    return registry.SetString(kLastUserValue, name_);
}

bool CurrentUser::LoadLastUser(RegistryValues& registry) {
    return SetCurrentUser(registry.GetString(kLastUserValue), registry);
}

}  // namespace zel
