// Backup of the current user's six day databases into one volume file in the documents folder
// (display name + ".zel"), restore from it, and the safety backups taken before anything of a
// user's data is replaced or deleted.
//
// A backup is built beside the old file and put in its place only when complete and synced, so
// a failed backup keeps the previous one byte for byte; its checksum file (NAME.zel.sha256) goes
// in place with it. A restore checks the file's size and checksum and reads the whole file
// (every database present with its sort order, every record decodable) before it touches the
// user's data, takes a safety copy of the current data, then replaces the six databases in one
// transaction: it either changes all of them or none.
//
// Safety copies are dated and never overwritten: display name + ".before-restore-" + the time
// (2026-12-18T211530) + ".zel", with a checksum file each. The last five of each kind are kept
// per user; older ones go only once a new one is complete. The copy before Delete also holds the
// shared lists, as extra databases that a restore brings back only when the user says so.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "store/CurrentUser.h"
#include "store/StoreProperty.h"
#include "store/Users.h"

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

// The kinds of safety copy.
inline const QString kBeforeRestore = QStringLiteral("before-restore");
inline const QString kBeforeDelete = QStringLiteral("before-delete");
inline const QString kBeforeImport = QStringLiteral("before-import");
// How many copies of each kind are kept per user.
inline constexpr int kSafetyCopiesKept = 5;
// The kinds as SaveSafetyBackup takes them.
inline const QString kBeforeRestoreSuffix = QStringLiteral(".before-restore.zel");
inline const QString kBeforeDeleteSuffix = QStringLiteral(".before-delete.zel");
inline const QString kBeforeImportSuffix = QStringLiteral(".before-import.zel");

// The shared lists that Delete removes and its safety copy keeps.
const QStringList& SafetyCopyLists();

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

// documents/<display name>.<kind>-<yyyy-MM-ddTHHmmss>[-N].zel for a copy taken at `now`: the
// first such name that neither a copy nor its checksum file has taken (N from 2 on).
QString SafetyCopyPath(const QString& documentsDir, const QString& displayName, const QString& kind,
                       const QDateTime& now);
// The user's safety copies of this kind in the documents folder, oldest first.
QStringList SafetyCopies(const QString& documentsDir, const QString& displayName,
                         const QString& kind);

// Takes a safety copy of the six databases of the user with this name (empty: the default user)
// at SafetyCopyPath(); a missing database is saved empty. withLists adds the shared lists of
// SafetyCopyLists() that exist. Once the copy is complete, copies of this kind beyond the last
// kSafetyCopiesKept are deleted. No progress, no messages. False and *error (naming the file)
// when it could not be written; nothing else changes then.
bool TakeSafetyCopy(RecordStore& store, const QString& userName, const QString& documentsDir,
                    const QString& kind, const QDateTime& now, QString* path, QString* error,
                    bool withLists = false);

// TakeSafetyCopy at the time of the system clock, the kind given as ".<kind>.zel"
// (kBeforeRestoreSuffix, kBeforeDeleteSuffix, kBeforeImportSuffix).
bool SaveSafetyBackup(RecordStore& store, const QString& userName, const QString& documentsDir,
                      const QString& suffix, QString* path, QString* error);

// Deleting a user from the user list: the safety copy ("before-delete", taken at now, the system
// clock when invalid) first, then DeleteUserData. Nothing is deleted when the copy fails; *error
// says why. NotFound with *error set: the store refused the deletion and nothing was deleted.
UserDeletion DeleteUserWithBackup(RecordStore& store, const QString& userName,
                                  const QString& documentsDir, QString* backupPath, QString* error,
                                  const QDateTime& now = QDateTime());

// The question a restore asks when the file holds the shared lists too.
QString RestoreListsConfirmText();

}  // namespace zel
