/*
 * Saves a user's six day databases as a volume file in the documents folder and brings them back
 * from one. Backup and TakeSafetyCopy describe the databases as VolumeDb entries and leave the
 * writing to WriteVolume. Restore runs in a fixed order: it checks the file, reads through its
 * records, has TakeSafetyCopy save the current data, and only then replaces databases inside one
 * store transaction. Backup and Restore report through UtilityHost, while the safety copy
 * functions hand back a result and an error text. The dated names that SafetyCopyPath builds are
 * parsed again by SafetyCopies to find and order the old copies.
 */
#include "utilities/BackupRestore.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "store/DayKey.h"
#include "store/NamedLists.h"
#include "store/PropCodec.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "store/StoreVolume.h"
#include "store/Users.h"
#include "utilities/BackupVolume.h"
#include "utilities/DeleteAll.h"
#include "utilities/ShownPath.h"
#include "utilities/UtilityHost.h"

namespace zel {

namespace {

using detail::BackupDbName;
using detail::UserVolumeDbs;
using detail::VolumeDb;
using detail::VolumeFailure;
using detail::WriteVolume;

// The order differs from UserDb's, but the names do not depend on it: each entry is cast back to
// its UserDb value to index kBackupDbNames, so LowerA, second here, still reads BkLowerA at index
// 2.
constexpr UserDb kRestoreOrder[] = {UserDb::UpperA, UserDb::LowerA,  UserDb::UpperB,
                                    UserDb::LowerB, UserDb::Aerobic, UserDb::Food};

void EndOnError(UtilityHost& host, const QString& status) {
    host.SetStatus(status);
    host.SetPos(0);
}

// Every field has a fixed width, largest unit first, so comparing two stamps as text puts them in
// time order. SafetyCopyPattern spells out the same layout; change both together, or old copies
// are no longer found and pruned.
const QString kStampFormat = QStringLiteral("yyyy-MM-dd'T'HHmmss");

// Group 1 is the stamp and group 2 the optional counter:
// NAME.before-delete-2026-12-18T211530-2.zel gives 2026-12-18T211530 and 2. The name and kind are
// escaped so that a dot or bracket in a display name matches only itself.
QRegularExpression SafetyCopyPattern(const QString& displayName, const QString& kind) {
    return QRegularExpression(
        QStringLiteral("^%1\\.%2-(\\d{4}-\\d{2}-\\d{2}T\\d{6})(?:-(\\d+))?\\.zel$")
            .arg(QRegularExpression::escape(displayName), QRegularExpression::escape(kind)));
}

// Why a restore refuses the file, on the second line of the mount message.
QString MountReason(VolumeFileCheck check, const QString& mountError) {
    switch (check) {
        case VolumeFileCheck::NotOurs:
            return QStringLiteral("the file is not a Zelmora backup");
        case VolumeFileCheck::Damaged:
            return QStringLiteral("the file is damaged");
        case VolumeFileCheck::ChecksumMismatch:
            return QStringLiteral("the checksum does not match");
        // A sound file can still fail to mount; the reason then has to be read from the mount
        // error's text below.
        case VolumeFileCheck::Sound:
            break;
    }
    if (mountError.contains(QLatin1String("is not a Zelmora data file")))
        return QStringLiteral("the file is not a Zelmora backup");
    // Only a message with a number in brackets, such as "unknown format version (7)", counts as a
    // newer file. These tests depend on the exact wording of the mount error; with other wording
    // the reason becomes "the file is damaged".
    if (mountError.contains(QLatin1String("unknown format version"))) {
        static const QRegularExpression kVersion(
            QStringLiteral("unknown format version \\((\\d+)\\)"));
        if (kVersion.match(mountError).hasMatch())
            return QStringLiteral("the file was written by a newer Zelmora");
    }
    return QStringLiteral("the file is damaged");
}

// A shared list as the store keeps it; a volume's list in any other layout is not one of ours.
bool IsListLayout(const StoreDatabase& db) {
    return db.Type() == kDatabaseType && db.SortKind() == PropKind::Text &&
           db.SortIdent() == kListItemIdent;
}

}  // namespace

const QStringList& SafetyCopyLists() {
    // Drops the first six entries of DeleteAllDatabases(), so the order of that list matters here.
    // The list is built once and stays alive, which makes the returned reference good for the
    // whole run.
    static const QStringList kLists = DeleteAllDatabases().mid(6);
    return kLists;
}

QString BackupPath(const QString& documentsDir, const QString& displayName, const QString& suffix) {
    return QDir(documentsDir).filePath(displayName + suffix);
}

QString SafetyCopyPath(const QString& documentsDir, const QString& displayName, const QString& kind,
                       const QDateTime& now) {
    const QString stem =
        displayName + QLatin1Char('.') + kind + QLatin1Char('-') + now.toString(kStampFormat);
    const QDir dir(documentsDir);
    // The first try has no counter, the next ones end in -2, -3 and so on. A leftover checksum
    // file also blocks a name, so that a new copy is never paired with an old checksum.
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(
            stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + kBackupSuffix);
        if (!QFileInfo::exists(path) && !QFileInfo::exists(ChecksumPath(path)))
            return path;
    }
}

QStringList SafetyCopies(const QString& documentsDir, const QString& displayName,
                         const QString& kind) {
    const QRegularExpression pattern = SafetyCopyPattern(displayName, kind);
    struct Found {
        QString stamp;
        int n;
        QString name;
    };
    std::vector<Found> found;
    for (const QString& name : QDir(documentsDir).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch())
            found.push_back(
                {m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), name});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Copies of the same second are compared by number, because as text "-10" would come
        // before "-2".
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n;
    });
    QStringList paths;
    for (const Found& f : found)
        paths << QDir(documentsDir).filePath(f.name);
    return paths;
}

QString RestoreConfirmText(const QString& displayName, const QString& path) {
    return QStringLiteral("This operation will look for a file called '") + displayName +
           QStringLiteral(
               ".zel' in your My Documents folder, and if found, it will replace any "
               "existing Zelmora data with the data in that file.  OK to proceed?\n") +
           ShownPath(path);
}

QString RestoreListsConfirmText() {
    return QStringLiteral(
        "This file also holds the lists of exercises, foods and supplements as they were when it "
        "was saved.  Click OK to replace the current lists with them too, or Cancel to restore "
        "the workouts and meals only.");
}

// Takes one progress step here and one after each of the six databases, through the callback given
// to WriteVolume. The false passed to UserVolumeDbs means that a missing database is not replaced
// by an empty one: WriteVolume tries to open it and the backup ends if that fails.
bool Backup(RecordStore& store, const CurrentUser& user, const QString& documentsDir,
            UtilityHost& host) {
    host.SetRange(0, 100);
    host.SetPos(0);
    host.SetStep(20);
    host.SetStatus(QStringLiteral("Backing up..."));
    host.StepIt();
    const QString path = BackupPath(documentsDir, user.DisplayName());
    VolumeFailure failure;
    if (!WriteVolume(
            store, UserVolumeDbs(user.DbNames(), false), path, [&host] { host.StepIt(); },
            failure)) {
        // A record that does not decode gets both lines, since the detail names its day. Other
        // failures show a message only when writing the volume failed; a user database that would
        // not open appears on the status line alone.
        if (failure.status == QLatin1String("Data access error"))
            host.Message(failure.status + QLatin1Char('\n') + failure.detail);
        else if (failure.written && !failure.detail.isEmpty())
            host.Message(failure.detail);  // the status alone hides a full disk
        EndOnError(host, failure.status);
        return false;
    }
    // Seven steps of 20 make 140 in a range of 100, so the bar is set to its end explicitly
    // instead of relying on where the steps left it.
    host.SetRange(0, 100);
    host.SetPos(100);
    host.Message(QStringLiteral("Backup complete!"));
    host.SetPos(0);
    host.SetStatus(QString());
    return true;
}

// Each return before the transaction leaves the user's databases as they were, and each return
// inside it before Commit succeeds rolls them back. True therefore means that the new data is
// committed.
bool Restore(RecordStore& store, const CurrentUser& user, const QString& documentsDir,
             UtilityHost& host) {
    const QString display = user.DisplayName();
    host.SetStatus(QStringLiteral("Restoring..."));
    const QString path = BackupPath(documentsDir, display);
    if (!host.Confirm(RestoreConfirmText(display, path), false)) {
        host.SetStatus(QStringLiteral("Cancelled."));
        return false;
    }
    host.SetRange(0, 100);
    host.SetStep(20);
    host.SetPos(0);
    host.StepIt();

    // The file comes from outside: all of it is read and checked before anything is replaced.
    // It stays mounted, in one read transaction, so that the records copied are those checked.
    const QString mountText = QStringLiteral("Error mounting file volume.  Be sure the '") +
                              display +
                              QStringLiteral(
                                  ".zel' file is in the My Documents folder of "
                                  "your Pocket PC.");
    if (!QFileInfo(path).isFile()) {
        host.Message(mountText + QLatin1Char('\n') + ShownPath(path));
        host.SetPos(0);
        return false;
    }
    // SQLite would read a missing tail as zeros, and a changed byte inside a record may still
    // decode: the size and the checksum catch both before a record is read.
    const VolumeFileCheck check = CheckVolumeFile(path);
    QString mountError;
    // Mounting is tried only after the size and checksum hold. When they do not, mountError stays
    // empty and MountReason answers from check alone.
    std::unique_ptr<StoreVolume> volume =
        check == VolumeFileCheck::Sound ? StoreVolume::Mount(path, &mountError) : nullptr;
    if (!volume) {
        host.Message(mountText + QLatin1Char('\n') + MountReason(check, mountError) +
                     QLatin1Char('\n') + ShownPath(path));
        host.SetPos(0);
        return false;
    }
    // This reference points into volume, which must outlive every copy below. Locals are destroyed
    // in reverse order, so the snapshot ends before the volume is closed.
    RecordStore& source = volume->Store();
    const StoreReadTransaction snapshot(source);
    auto unreadable = [&host] {
        host.Message(QStringLiteral("Data access error"));
        EndOnError(host, QStringLiteral("Error opening backup volume"));
        return false;
    };
    // Checked in the order the databases are restored.
    for (UserDb db : kRestoreOrder) {
        const int i = static_cast<int>(db);
        StoreDatabase in(source);
        // Opening with the expected sort kind and ident also refuses a database of the right name
        // that is sorted in another way.
        if (!StoreDatabase::Exists(source, BackupDbName(i)) ||
            !in.Open(BackupDbName(i), kBackupSortKind, kBackupSortIdent)) {
            EndOnError(host, QStringLiteral("Error opening backup volume"));
            return false;
        }
        // Without a target, CopyRecordsTo is a trial run: it reads and checks the records and
        // writes nothing.
        if (in.CopyRecordsTo(nullptr, nullptr) != StoreDatabase::CopyOutcome::Copied)
            return unreadable();
    }
    // The shared lists that a copy before Delete holds besides.
    QStringList lists;
    for (const QString& name : SafetyCopyLists()) {
        // Lists are optional. A file written by Backup has none, so the list stays empty and the
        // question below is never asked.
        if (!StoreDatabase::Exists(source, name))
            continue;
        StoreDatabase in(source);
        if (!in.Open(name) || !IsListLayout(in) ||
            in.CopyRecordsTo(nullptr, nullptr) != StoreDatabase::CopyOutcome::Copied)
            return unreadable();
        lists << name;
    }
    // Cancel here does not stop the restore; it only leaves the current lists alone.
    const bool withLists = !lists.empty() && host.Confirm(RestoreListsConfirmText(), false);

    // The data as it was, so that a restore of the wrong file can be undone.
    QString safetyPath;
    QString error;
    // This comes before the transaction, while the store still holds the old data. withLists is
    // passed on so that the lists are saved exactly when they are about to be replaced.
    if (!TakeSafetyCopy(store, user.UserName(), documentsDir, kBeforeRestore, host.Now(),
                        &safetyPath, &error, withLists)) {
        host.Message(QStringLiteral("Nothing was restored: your current data could not be saved "
                                    "first.  ") +
                     error);
        EndOnError(host, QStringLiteral("Error mounting database file"));
        return false;
    }

    // The transaction rolls every step back; the store's words say why (a full disk, say).
    auto storeFailed = [&host, &store] {
        host.Message(QStringLiteral("Nothing was restored.  ") + store.LastError());
        EndOnError(host, QStringLiteral("Error opening object store volume"));
        return false;
    };
    // The volume was read and checked in full: a failure now is the store's (a full disk).
    auto replace = [&store, &source](const QString& from, const QString& name, PropKind sortKind,
                                     std::uint16_t sortIdent) {
        if (StoreDatabase::Exists(store, name)) {
            // The inner block closes this handle before a database of the same name is created.
            StoreDatabase old(store);
            if (!old.Open(name) || !old.DeleteDatabase())
                return false;
        }
        StoreDatabase in(source);
        StoreDatabase out(store);
        if (!StoreDatabase::Create(store, name, kDatabaseType, sortKind, sortIdent) ||
            !out.Open(name) || !in.Open(from))
            return false;
        switch (in.CopyRecordsTo(&out, nullptr)) {
            case StoreDatabase::CopyOutcome::Copied:
                return true;
            case StoreDatabase::CopyOutcome::SourceFailed:
                // storeFailed shows store.LastError(), so an error from the volume's side is
                // carried over to the store first.
                store.SetLastError(in.LastError());
                return false;
            case StoreDatabase::CopyOutcome::TargetFailed:
                break;
        }
        return false;
    };
    StoreTransaction transaction(store);
    for (UserDb db : kRestoreOrder) {
        // The volume's sort ident is not carried over: the database is created with the store's
        // own type and day key ident, and only the records come from the file.
        if (!replace(BackupDbName(static_cast<int>(db)), user.DbName(db), PropKind::FileTime,
                     kDayKeyIdent))
            return storeFailed();
        host.StepIt();
    }
    if (withLists) {
        // Only lists found in the file are replaced; a list that the store has and the file lacks
        // stays as it is.
        for (const QString& name : lists) {
            if (!replace(name, name, PropKind::Text, kListItemIdent))
                return storeFailed();
        }
    }
    if (!transaction.Commit())
        return storeFailed();
    // The pages are reloaded after the commit, so that they read the restored records.
    host.ReloadPages();
    host.SetRange(0, 100);
    host.SetPos(100);
    host.Message(QStringLiteral("Restore successful!"));
    host.SetPos(0);
    host.SetStatus(QStringLiteral("Previous data saved in ") + QFileInfo(safetyPath).fileName());
    return true;
}

// Works from a user name rather than a CurrentUser, so it also serves a user who is not the
// current one.
bool TakeSafetyCopy(RecordStore& store, const QString& userName, const QString& documentsDir,
                    const QString& kind, const QDateTime& now, QString* path, QString* error,
                    bool withLists) {
    std::array<QString, 6> userDbs;
    for (int i = 0; i < 6; ++i)
        userDbs[i] = CurrentUser::DbNameFor(static_cast<UserDb>(i), userName);
    // Missing databases are written empty because Restore refuses a file in which one of the six
    // is absent.
    std::vector<VolumeDb> dbs = UserVolumeDbs(userDbs, true);
    if (withLists) {
        for (const QString& name : SafetyCopyLists()) {
            // List entries keep missingAsEmpty at false, so WriteVolume would try to open a
            // missing list; it is left out instead.
            if (!StoreDatabase::Exists(store, name))
                continue;
            VolumeDb db;
            // A list keeps its own name in the volume, and the type and sort order set here are
            // those IsListLayout demands on restore.
            db.from = db.to = name;
            db.type = kDatabaseType;
            db.sortKind = PropKind::Text;
            db.sortIdent = kListItemIdent;
            dbs.push_back(db);
        }
    }
    const QString display = userName.isEmpty() ? kDefaultUserName : userName;
    *path = SafetyCopyPath(documentsDir, display, kind, now);
    VolumeFailure failure;
    if (!WriteVolume(store, dbs, *path, {}, failure)) {
        *error = failure.detail.isEmpty() ? failure.status : failure.detail;
        return false;
    }
    // Only now that the new copy is whole do the oldest ones go.
    const QStringList copies = SafetyCopies(documentsDir, display, kind);
    // With seven copies and five kept, i = 0 and i = 1 pass (5 and 6 are below 7) and i = 2 stops,
    // so the two oldest go. The order from SafetyCopies decides which those are.
    for (qsizetype i = 0; i + kSafetyCopiesKept < copies.size(); ++i) {
        QFile::remove(copies[i]);
        QFile::remove(ChecksumPath(copies[i]));
    }
    return true;
}

bool SaveSafetyBackup(RecordStore& store, const QString& userName, const QString& documentsDir,
                      const QString& suffix, QString* path, QString* error) {
    // ".before-delete.zel" loses its dot and then its ending and becomes "before-delete"; a plain
    // "before-delete" passes unchanged.
    QString kind = suffix;
    if (kind.startsWith(QLatin1Char('.')))
        kind.remove(0, 1);
    if (kind.endsWith(kBackupSuffix))
        kind.chop(kBackupSuffix.size());
    return TakeSafetyCopy(store, userName, documentsDir, kind, QDateTime::currentDateTime(), path,
                          error);
}

// The copy must succeed before DeleteUserData runs. A name without data still gets a copy, holding
// six empty databases.
UserDeletion DeleteUserWithBackup(RecordStore& store, const QString& userName,
                                  const QString& documentsDir, QString* backupPath, QString* error,
                                  const QDateTime& now) {
    if (!TakeSafetyCopy(store, userName, documentsDir, kBeforeDelete,
                        now.isValid() ? now : QDateTime::currentDateTime(), backupPath, error))
        return UserDeletion::BackupFailed;
    // DeleteUserData answers a refused commit as a missing entry: the store's message tells them
    // apart, so that a full disk is not reported as a user that was never there.
    store.SetLastError(QString());
    if (DeleteUserData(store, userName).entryFound)
        return UserDeletion::Deleted;
    *error = store.LastError();
    // An empty *error here means that there was no such user; a text means that the store refused.
    return UserDeletion::NotFound;
}

}  // namespace zel
