#include "utilities/BackupRestore.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <vector>

#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "store/StoreVolume.h"
#include "store/Users.h"
#include "utilities/ShownPath.h"
#include "utilities/UtilityHost.h"

namespace zel {

namespace {

QString BackupDbName(int i) {
    return QString::fromLatin1(kBackupDbNames[i]);
}

// Why a volume could not be written, as the status line says it, and the store's own words.
struct VolumeFailure {
    QString status;
    QString detail;
    bool written = true;  // writing the volume failed, not reading the user's data
};

// Reads every record of an open database, in the store's order. False when a read fails.
bool ReadAll(StoreDatabase& db, std::vector<StoreRecord>& records) {
    db.SetAutoAdvance(true);
    StoreRecord record;
    while (!db.AtEnd()) {
        if (!db.ReadCurrent(record))
            return false;
        records.push_back(record);
    }
    return true;
}

// Writes the six user databases into a new volume at path and puts it in place of the old file
// only when all of it is written; afterEach runs after each database. A missing user database
// fails unless missingAsEmpty.
bool WriteVolume(RecordStore& store, const std::array<QString, 6>& userDbs, const QString& path,
                 bool missingAsEmpty, const std::function<void()>& afterEach,
                 VolumeFailure& failure) {
    QString error;
    // A documents folder named on the command line may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::unique_ptr<StoreVolume> volume = StoreVolume::Create(path, &error);
    if (!volume) {
        failure = {QStringLiteral("Error mounting database file"), error};
        return false;
    }
    RecordStore& target = volume->Store();
    // One transaction: the volume is written once, not record by record. It ends before the
    // volume's commit closes the store under it.
    {
        StoreTransaction transaction(target);
        for (int i = 0; i < 6; ++i) {
            const QString name = BackupDbName(i);
            if (!StoreDatabase::Create(target, name, kBackupDbType, kBackupSortKind,
                                       kBackupSortIdent)) {
                failure = {QStringLiteral("Error creating file volume"), target.LastError()};
                return false;
            }
            StoreDatabase out(target);
            if (!out.Open(name, kBackupSortKind, kBackupSortIdent)) {
                failure = {QStringLiteral("Error opening backup volume"), out.LastError()};
                return false;
            }
            std::vector<StoreRecord> records;
            if (StoreDatabase::Exists(store, userDbs[i]) || !missingAsEmpty) {
                StoreDatabase in(store);
                if (!in.Open(userDbs[i])) {
                    failure = {QStringLiteral("Error opening object store volume"), in.LastError(),
                               false};
                    return false;
                }
                if (!ReadAll(in, records)) {
                    failure = {QStringLiteral("Data access error"), in.LastError(), false};
                    return false;
                }
            }
            for (const StoreRecord& record : records) {
                if (!out.AddRecord(record)) {
                    failure = {QStringLiteral("Error creating file volume"), out.LastError()};
                    return false;
                }
            }
            if (afterEach)
                afterEach();
        }
        if (!transaction.Commit()) {
            failure = {QStringLiteral("Error creating file volume"), target.LastError()};
            return false;
        }
    }
    if (!volume->Commit(&error)) {
        failure = {QStringLiteral("Error mounting database file"), error};
        return false;
    }
    return true;
}

void EndOnError(UtilityHost& host, const QString& status) {
    host.SetStatus(status);
    host.SetPos(0);
}

// A backup's six databases, read and checked in full.
using BackupContents = std::array<std::vector<StoreRecord>, 6>;

}  // namespace

QString BackupPath(const QString& documentsDir, const QString& displayName, const QString& suffix) {
    return QDir(documentsDir).filePath(displayName + suffix);
}

QString RestoreConfirmText(const QString& displayName, const QString& path) {
    return QStringLiteral("This operation will look for a file called '") + displayName +
           QStringLiteral(
               ".zel' in your My Documents folder, and if found, it will replace any "
               "existing Zelmora data with the data in that file.  OK to proceed?\n") +
           ShownPath(path);
}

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
            store, user.DbNames(), path, false, [&host] { host.StepIt(); }, failure)) {
        if (failure.status == QLatin1String("Data access error"))
            host.Message(failure.status);
        else if (failure.written && !failure.detail.isEmpty())
            host.Message(failure.detail);  // the status alone hides a full disk
        EndOnError(host, failure.status);
        return false;
    }
    host.SetRange(0, 100);
    host.SetPos(100);
    host.Message(QStringLiteral("Backup complete!"));
    host.SetPos(0);
    host.SetStatus(QString());
    return true;
}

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
    BackupContents contents;
    {
        QString error;
        std::unique_ptr<StoreVolume> volume =
            QFileInfo(path).isFile() ? StoreVolume::Mount(path, &error) : nullptr;
        if (!volume) {
            host.Message(QStringLiteral("Error mounting file volume.  Be sure the '") + display +
                         QStringLiteral(".zel' file is in the My Documents folder of your "
                                        "Pocket PC.\n") +
                         ShownPath(path));
            host.SetPos(0);
            return false;
        }
        // Checked in the order the databases are restored.
        for (UserDb db : {UserDb::UpperA, UserDb::LowerA, UserDb::UpperB, UserDb::LowerB,
                          UserDb::Aerobic, UserDb::Food}) {
            const int i = static_cast<int>(db);
            StoreDatabase in(volume->Store());
            if (!StoreDatabase::Exists(volume->Store(), BackupDbName(i)) ||
                !in.Open(BackupDbName(i), kBackupSortKind, kBackupSortIdent)) {
                EndOnError(host, QStringLiteral("Error opening backup volume"));
                return false;
            }
            if (!ReadAll(in, contents[i])) {
                host.Message(QStringLiteral("Data access error"));
                EndOnError(host, QStringLiteral("Error opening backup volume"));
                return false;
            }
        }
    }  // unmounted

    // The data as it was, so that a restore of the wrong file can be undone.
    QString safetyPath;
    QString error;
    if (!SaveSafetyBackup(store, user.UserName(), documentsDir, kBeforeRestoreSuffix, &safetyPath,
                          &error)) {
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
    StoreTransaction transaction(store);
    for (UserDb db : {UserDb::UpperA, UserDb::LowerA, UserDb::UpperB, UserDb::LowerB,
                      UserDb::Aerobic, UserDb::Food}) {
        const int i = static_cast<int>(db);
        const QString& name = user.DbName(db);
        if (StoreDatabase::Exists(store, name)) {
            StoreDatabase old(store);
            if (!old.Open(name) || !old.DeleteDatabase())
                return storeFailed();
        }
        StoreDatabase out(store);
        if (!StoreDatabase::Create(store, name, kDatabaseType, PropKind::FileTime, kDayKeyIdent) ||
            !out.Open(name))
            return storeFailed();
        for (const StoreRecord& record : contents[i]) {
            if (!out.AddRecord(record))
                return storeFailed();
        }
        host.StepIt();
    }
    if (!transaction.Commit())
        return storeFailed();
    host.ReloadPages();
    host.SetRange(0, 100);
    host.SetPos(100);
    host.Message(QStringLiteral("Restore successful!"));
    host.SetPos(0);
    host.SetStatus(QStringLiteral("Previous data saved in ") + QFileInfo(safetyPath).fileName());
    return true;
}

bool SaveSafetyBackup(RecordStore& store, const QString& userName, const QString& documentsDir,
                      const QString& suffix, QString* path, QString* error) {
    std::array<QString, 6> dbs;
    for (int i = 0; i < 6; ++i)
        dbs[i] = CurrentUser::DbNameFor(static_cast<UserDb>(i), userName);
    const QString display = userName.isEmpty() ? kDefaultUserName : userName;
    *path = BackupPath(documentsDir, display, suffix);
    VolumeFailure failure;
    if (WriteVolume(store, dbs, *path, true, {}, failure))
        return true;
    *error = failure.detail.isEmpty() ? failure.status : failure.detail;
    return false;
}

UserDeletion DeleteUserWithBackup(RecordStore& store, const QString& userName,
                                  const QString& documentsDir, QString* backupPath,
                                  QString* error) {
    if (!SaveSafetyBackup(store, userName, documentsDir, kBeforeDeleteSuffix, backupPath, error))
        return UserDeletion::BackupFailed;
    // DeleteUserData answers a refused commit as a missing entry: the store's message tells them
    // apart, so that a full disk is not reported as a user that was never there.
    store.SetLastError(QString());
    if (DeleteUserData(store, userName).entryFound)
        return UserDeletion::Deleted;
    *error = store.LastError();
    return UserDeletion::NotFound;
}

}  // namespace zel
