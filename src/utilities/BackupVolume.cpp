#include "utilities/BackupVolume.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>

#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "store/StoreVolume.h"

namespace zel::detail {

namespace {

// The message for a record of a user database that does not decode, naming its day so that
// the user can find it.
QString DamagedRecordText(const std::optional<std::int64_t>& key, const QString& dbName) {
    const QDate day = key ? DateOfDayKey(static_cast<FileTime>(*key)).value_or(QDate()) : QDate();
    return QStringLiteral(
               "The record of %1 in %2 is damaged, so nothing was saved and the "
               "previous file is kept.  Run 'zelmora-cli check' to find every damaged "
               "record.")
        .arg(day.isValid() ? day.toString(Qt::ISODate) : QStringLiteral("an unknown day"), dbName);
}

}  // namespace

QString BackupDbName(int i) {
    return QString::fromLatin1(kBackupDbNames[i]);
}

bool WriteVolume(RecordStore& store, const std::vector<VolumeDb>& dbs, const QString& path,
                 const std::function<void()>& afterEach, VolumeFailure& failure) {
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
        int done = 0;
        for (const VolumeDb& db : dbs) {
            if (!StoreDatabase::Create(target, db.to, db.type, db.sortKind, db.sortIdent)) {
                failure = {QStringLiteral("Error creating file volume"), target.LastError()};
                return false;
            }
            StoreDatabase out(target);
            if (!out.Open(db.to, db.sortKind, db.sortIdent)) {
                failure = {QStringLiteral("Error opening backup volume"), out.LastError()};
                return false;
            }
            if (StoreDatabase::Exists(store, db.from) || !db.missingAsEmpty) {
                StoreDatabase in(store);
                if (!in.Open(db.from)) {
                    failure = {QStringLiteral("Error opening object store volume"), in.LastError(),
                               false};
                    return false;
                }
                // The bytes of each record go across as they are; each is checked on the way.
                std::optional<std::int64_t> damagedKey;
                switch (in.CopyRecordsTo(&out, &damagedKey)) {
                    case StoreDatabase::CopyOutcome::Copied:
                        break;
                    case StoreDatabase::CopyOutcome::SourceFailed:
                        failure = {QStringLiteral("Data access error"),
                                   DamagedRecordText(damagedKey, db.from), false};
                        return false;
                    case StoreDatabase::CopyOutcome::TargetFailed:
                        failure = {QStringLiteral("Error creating file volume"), out.LastError()};
                        return false;
                }
            }
            if (afterEach && ++done <= 6)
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

std::vector<VolumeDb> UserVolumeDbs(const std::array<QString, 6>& userDbs, bool missingAsEmpty) {
    std::vector<VolumeDb> dbs;
    for (int i = 0; i < 6; ++i) {
        VolumeDb db;
        db.from = userDbs[i];
        db.to = BackupDbName(i);
        db.missingAsEmpty = missingAsEmpty;
        dbs.push_back(db);
    }
    return dbs;
}

}  // namespace zel::detail
