// The users of the device: the user list (ZelUserList, with its two fixed entries) and deleting a
// user with its six day databases. A user's name becomes part of database and file names, so
// only names that can be file names everywhere are accepted.
#pragma once

#include <QString>

namespace zel {

class RecordStore;

// Longest accepted user name, so that LastUser reads it back whole.
inline constexpr int kMaxUserNameLength = 128;

// The refusal of a name that cannot be part of a file name on Windows, macOS and Linux.
extern const QString kBadUserNameMessage;

// True when the name can be a user name: not empty, at most kMaxUserNameLength characters, no
// path separator, none of : * ? " < > |, no control character, not "." or "..", no leading or
// trailing blank, not a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9), with or
// without an extension, and not the name of a safety copy: ending in .before-restore,
// .before-delete or .before-import (or one of these and a date), in any case.
bool IsAcceptableUserName(const QString& name);

// An entry of ZelUserList that equals name but for case ("ann" for "Ann"), or the empty text.
// Such names would share one backup file where file names ignore case (Windows, macOS).
QString UserNameDifferingInCase(RecordStore& store, const QString& name);
// The refusal of such a name.
QString CaseDuplicateUserMessage(const QString& existing);

// Creates ZelUserList with "<add new user>" and "Default" when missing, and adds both to a list
// that holds no record. True when the list exists afterwards.
bool EnsureUserList(RecordStore& store);

struct DeletedUser {
    int databases = 0;        // how many of the six existed and were deleted
    bool entryFound = false;  // the name's entry was in ZelUserList and is gone
};

// Deletes the six databases named base name + name, and the name's entry in ZelUserList, in one
// transaction. A database that cannot be deleted is skipped; the others go all the same.
DeletedUser DeleteUserData(RecordStore& store, const QString& name);

// How deleting a user with its safety copy ended (DeleteUserWithBackup).
enum class UserDeletion { Deleted, NotFound, BackupFailed };

}  // namespace zel
