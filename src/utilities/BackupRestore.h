// Backup of the current user's six day databases into one volume file in the documents folder
// (display name + ".zel"), restore from it, and the safety backups taken before anything of a
// user's data is replaced or deleted.
//
// A backup is built beside the old file and put in its place only when complete and synced, so
// a failed backup keeps the previous one byte for byte. A restore reads the whole file (every
// database present with its sort order, every record decodable) before it touches the user's
// data, saves the current data as display name + ".before-restore.zel", then replaces the six
// databases in one transaction: it either changes all of them or none.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "store/CurrentUser.h"
#include "store/StoreProperty.h"

namespace zel {

class RecordStore;
class UtilityHost;

// The backup databases, in the order of the user's databases (UserDb).
inline constexpr std::array<const char*, 6> kBackupDbNames = {
    "BkUpperA", "BkUpperB", "BkLowerA", "BkLowerB", "BkAerobic", "BkFood",
};
// Every backup database has this type and is sorted on the FileTime property of ident 0.
inline constexpr std::uint32_t kBackupDbType = 0;
inline constexpr PropKind kBackupSortKind = PropKind::FileTime;
inline constexpr std::uint16_t kBackupSortIdent = 0;

inline const QString kBackupSuffix = QStringLiteral(".zel");
inline const QString kBeforeRestoreSuffix = QStringLiteral(".before-restore.zel");
inline const QString kBeforeDeleteSuffix = QStringLiteral(".before-delete.zel");

// documents/<display name><suffix>
QString BackupPath(const QString& documentsDir, const QString& displayName,
                   const QString& suffix = kBackupSuffix);

// The restore confirmation for the user with this display name, whose backup is the file at
// path (named on a line of its own).
QString RestoreConfirmText(const QString& displayName, const QString& path);

// The Backup button. True when the new file is in place.
bool Backup(RecordStore& store, const CurrentUser& user, const QString& documentsDir,
            UtilityHost& host);

// The Restore button, its confirmation included. True when the databases were replaced.
bool Restore(RecordStore& store, const CurrentUser& user, const QString& documentsDir,
             UtilityHost& host);

// Saves the six databases of the user with this name (empty: the default user) into
// documents/<display name><suffix>, replacing that file; a missing database is saved empty. No
// progress, no messages. False and *error (naming the file) when it could not be written.
bool SaveSafetyBackup(RecordStore& store, const QString& userName, const QString& documentsDir,
                      const QString& suffix, QString* path, QString* error);

// Deleting a user from the user list: the safety backup (display name + ".before-delete.zel")
// first, then DeleteUserData. Nothing is deleted when the backup fails; *error says why. NotFound
// with *error set: the store refused the deletion and nothing was deleted.
enum class UserDeletion { Deleted, NotFound, BackupFailed };
UserDeletion DeleteUserWithBackup(RecordStore& store, const QString& userName,
                                  const QString& documentsDir, QString* backupPath, QString* error);

}  // namespace zel
