#include "utilities/CsvExport.h"

#include <QDir>
#include <QSaveFile>
#include <memory>
#include <optional>

#include "aerobic/AerobicRecords.h"
#include "daily/FoodRecords.h"
#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthRecords.h"
#include "utilities/Compact.h"
#include "utilities/ShownPath.h"
#include "utilities/UtilityHost.h"

namespace zel {

namespace {

std::optional<FileTime> KeyOf(const StoreRecord& r) {
    return r.FileTimeAt(kDayKeyIdent);
}

// A forward walk over a day database that passes the seed record by its day key.
class DayWalk {
public:
    explicit DayWalk(StoreDatabase& db) : db_(db) {}
    bool Start() {
        db_.SetAutoAdvance(true);
        db_.SeekFirst();
        return Next();
    }
    // False when the store refused a read.
    bool Next() {
        while (!db_.AtEnd()) {
            if (!db_.ReadCurrent(record_))
                return false;
            if (KeyOf(record_) != SeedDayKey()) {
                has_ = true;
                return true;
            }
        }
        has_ = false;
        return true;
    }
    bool Has() const { return has_; }
    const StoreRecord& Record() const { return record_; }

private:
    StoreDatabase& db_;
    StoreRecord record_;
    bool has_ = false;
};

// Writes a file through a temporary file beside it; nothing replaces the old file unless the
// whole text was written.
class CsvFile {
public:
    CsvFile(const QString& documentsDir, const QString& name)
        : name_(name), file_(QDir(documentsDir).filePath(name)) {
        ok_ = file_.open(QIODevice::WriteOnly);
    }
    const QString& Name() const { return name_; }
    void Write(const QByteArray& bytes) {
        if (ok_ && file_.write(bytes) != bytes.size())
            ok_ = false;
    }
    void Fail() { ok_ = false; }
    // The whole text has reached the temporary file. The device buffers: a full disk may only
    // show when the buffer goes out, which commit() does not report, so that an empty or cut
    // file would take the old one's place.
    bool Ready() {
        if (ok_ && !flushed_) {
            ok_ = file_.flush();
            flushed_ = true;
        }
        return ok_;
    }
    bool Commit() {
        if (Ready() && file_.commit())
            return true;
        file_.cancelWriting();
        return false;
    }
    void Cancel() { file_.cancelWriting(); }

private:
    QString name_;
    QSaveFile file_;
    bool ok_ = false;
    bool flushed_ = false;
};

void NotWritten(UtilityHost& host, QStringList* notWritten, const QStringList& names) {
    for (const QString& name : names) {
        host.SetStatus(QStringLiteral("Could not write %1").arg(name));
        notWritten->append(name);
    }
}

// One family's compact and files. The compact is kept only when every file of the family could
// be written, and a file replaces the old one only after the compact is stored: an export that
// cannot write leaves the store as it was, and no file carries days the store still holds.
class Family {
public:
    explicit Family(RecordStore& store) : transaction_(store) {}
    CsvFile& Add(const QString& documentsDir, const QString& name) {
        files_.push_back(std::make_unique<CsvFile>(documentsDir, name));
        return *files_.back();
    }
    // False, each name on the status line and in notWritten, when a file is not in place.
    bool Finish(UtilityHost& host, QStringList* notWritten) {
        QStringList names;
        bool ready = true;
        for (const auto& file : files_) {
            names << file->Name();
            ready = file->Ready() && ready;
        }
        if (ready && !transaction_.Commit()) {
            host.Message(QStringLiteral("Data access error"));
            ready = false;
        }
        if (!ready) {
            for (const auto& file : files_)
                file->Cancel();
            NotWritten(host, notWritten, names);
            return false;
        }
        QStringList failed;
        for (const auto& file : files_) {
            if (!file->Commit())
                failed << file->Name();
        }
        NotWritten(host, notWritten, failed);
        return failed.isEmpty();
    }

private:
    StoreTransaction transaction_;
    std::vector<std::unique_ptr<CsvFile>> files_;
};

// A compact the store refused has rolled back and said so; a missing or empty database gives
// -1 but is no failure. The family's files are then not written: they would carry the days the
// compact was to remove, next to a message that it failed.
bool CompactFailed(int deleted) {
    return deleted == kCompactFailed;
}

// One strength file: the days of A and B merged by day key, each day on one line. Records
// without a day key cannot be paired and get lines of their own.
void WriteStrengthFile(StoreDatabase& a, StoreDatabase& b, bool second, CsvFile& file,
                       UtilityHost& host) {
    host.SetRange(0, a.RecordCount());
    file.Write(CsvLine(StrengthHeader(), false));
    CsvLineWriter lines;
    DayWalk wa(a);
    DayWalk wb(b);
    bool ok = wa.Start() && wb.Start();
    while (ok && (wa.Has() || wb.Has())) {
        const std::optional<FileTime> ka = wa.Has() ? KeyOf(wa.Record()) : std::nullopt;
        const std::optional<FileTime> kb = wb.Has() ? KeyOf(wb.Record()) : std::nullopt;
        bool takeA = wa.Has();
        bool takeB = wb.Has();
        if (takeA && takeB) {
            if (!ka)
                takeB = false;
            else if (!kb)
                takeA = false;
            else if (*ka < *kb)
                takeB = false;
            else if (*kb < *ka)
                takeA = false;
        }
        file.Write(
            lines.Strength(takeA ? &wa.Record() : nullptr, takeB ? &wb.Record() : nullptr, second));
        host.StepIt();
        ok = (!takeA || wa.Next()) && (!takeB || wb.Next());
    }
    if (!ok)
        file.Fail();
}

// Aerobic and food: one line per day record.
void WriteSingleFile(StoreDatabase& db, const QStringList& header,
                     QByteArray (CsvLineWriter::*line)(const StoreRecord&), CsvFile& file,
                     UtilityHost& host) {
    host.SetRange(0, db.RecordCount());
    file.Write(CsvLine(header, false));
    CsvLineWriter lines;
    DayWalk walk(db);
    bool ok = walk.Start();
    while (ok && walk.Has()) {
        file.Write((lines.*line)(walk.Record()));
        host.StepIt();
        ok = walk.Next();
    }
    if (!ok)
        file.Fail();
}

bool OpenExisting(RecordStore& store, StoreDatabase& db, const QString& name) {
    return StoreDatabase::Exists(store, name) && db.Open(name);
}

}  // namespace

QString ExportConfirmText(const QString& documentsDir) {
    return QStringLiteral(
               "Copies your Zelmora data to .csv format files, which can then be copied to your "
               "desktop computer and imported into Excel or Access.  Six files will be created and "
               "placed in the My Documents folder on the Pocket PC.  These are zelupper.csv, "
               "zelupper2.csv, zellower.csv, zellower2.csv, zelaerobic.csv, and zelfood.csv.  Your "
               "Zelmora data will not be removed from the Pocket PC. It is recommended that you "
               "choose "
               "Backup to backup your data prior to performing this operation. OK to proceed?\n") +
           ShownPath(documentsDir);
}

void ExportStrengthCsv(RecordStore& store, const CurrentUser& user, BodyRegion region,
                       const QString& documentsDir, UtilityHost& host, QStringList* notWritten) {
    const bool upper = region == BodyRegion::Upper;
    host.SetStatus(QStringLiteral("Exporting Strength to csv..."));
    Family family(store);
    const int compacted = CompactStrength(store, user, region, host);
    host.SetPos(0);
    host.SetStep(1);
    const QString& first = upper ? kCsvUpper : kCsvLower;
    const QString& second = upper ? kCsvUpper2 : kCsvLower2;
    if (CompactFailed(compacted)) {
        NotWritten(host, notWritten, {first, second});
        return;
    }
    StoreDatabase a(store);
    StoreDatabase b(store);
    if (!OpenExisting(store, a, user.DbName(upper ? UserDb::UpperA : UserDb::LowerA)) ||
        !OpenExisting(store, b, user.DbName(upper ? UserDb::UpperB : UserDb::LowerB)) ||
        a.RecordCount() == 0 || b.RecordCount() == 0) {
        family.Add(documentsDir, first);
        family.Finish(host, notWritten);
        return;
    }
    // The seed record counts: a body part needs two days before it is exported.
    if (a.RecordCount() < 3 || b.RecordCount() < 3) {
        family.Add(documentsDir, first);
        if (family.Finish(host, notWritten))
            host.Message(
                QStringLiteral("Not all databases were exported due to insufficient entries."));
        return;
    }
    WriteStrengthFile(a, b, false, family.Add(documentsDir, first), host);
    WriteStrengthFile(a, b, true, family.Add(documentsDir, second), host);
    if (family.Finish(host, notWritten))
        host.SetStatus(QStringLiteral("Done."));
}

void ExportAerobicCsv(RecordStore& store, const CurrentUser& user, const QString& documentsDir,
                      UtilityHost& host, QStringList* notWritten) {
    host.SetStatus(QStringLiteral("Exporting Aerobic to csv..."));
    Family family(store);
    const int compacted = CompactAerobic(store, user, host);
    host.SetPos(0);
    host.SetStep(1);
    if (CompactFailed(compacted)) {
        NotWritten(host, notWritten, {kCsvAerobic});
        return;
    }
    StoreDatabase db(store);
    CsvFile& file = family.Add(documentsDir, kCsvAerobic);
    QString done = QStringLiteral("Done.");
    if (!OpenExisting(store, db, user.DbName(UserDb::Aerobic)))
        done = QStringLiteral("Aerobic db not found.");
    else if (db.RecordCount() == 0)
        done = QStringLiteral("Aerobic db empty");
    else
        WriteSingleFile(db, AerobicHeader(), &CsvLineWriter::Aerobic, file, host);
    if (family.Finish(host, notWritten))
        host.SetStatus(done);
}

void ExportFoodCsv(RecordStore& store, const CurrentUser& user, const QString& documentsDir,
                   UtilityHost& host, QStringList* notWritten) {
    host.SetStatus(QStringLiteral("Exporting Food to csv..."));
    Family family(store);
    const int compacted = CompactFood(store, user, host);
    host.SetPos(0);
    host.SetStep(1);
    if (CompactFailed(compacted)) {
        NotWritten(host, notWritten, {kCsvFood});
        return;
    }
    StoreDatabase db(store);
    CsvFile& file = family.Add(documentsDir, kCsvFood);
    std::optional<QString> stopped;
    if (!OpenExisting(store, db, user.DbName(UserDb::Food)))
        stopped = QStringLiteral("Food db not found.");
    else if (db.RecordCount() == 0)
        stopped = QStringLiteral("Food db empty");
    else
        WriteSingleFile(db, FoodHeader(), &CsvLineWriter::Food, file, host);
    if (!family.Finish(host, notWritten))
        return;
    if (stopped) {
        host.SetStatus(*stopped);
    } else {
        host.SetPos(0);
        host.SetStatus(QString());
    }
}

ExportResult ExportCsv(RecordStore& store, const CurrentUser& user, const QString& documentsDir,
                       UtilityHost& host) {
    ExportResult result;
    host.SetStatus(QStringLiteral("Exporting..."));
    if (!host.Confirm(ExportConfirmText(documentsDir), false)) {
        host.SetStatus(QStringLiteral("Cancelled."));
        result.cancelled = true;
        return result;
    }
    // A documents folder named on the command line may not exist yet. One that cannot be made
    // stops the export before a compact touches the store.
    if (!QDir().mkpath(documentsDir)) {
        const QString folder = QDir::toNativeSeparators(documentsDir);
        host.SetStatus(QStringLiteral("Could not create %1").arg(folder));
        host.Message(QStringLiteral("Export failed!  The folder %1 could not be created.  "
                                    "Nothing was written and your data is unchanged.")
                         .arg(folder));
        result.notWritten = {kCsvUpper, kCsvUpper2, kCsvLower, kCsvLower2, kCsvAerobic, kCsvFood};
        return result;
    }
    host.SetStatus(QStringLiteral("Exporting Upper Body"));
    ExportStrengthCsv(store, user, BodyRegion::Upper, documentsDir, host, &result.notWritten);
    host.SetStatus(QStringLiteral("Exporting Lower Body"));
    ExportStrengthCsv(store, user, BodyRegion::Lower, documentsDir, host, &result.notWritten);
    host.SetStatus(QStringLiteral("Exporting Aerobic"));
    ExportAerobicCsv(store, user, documentsDir, host, &result.notWritten);
    host.SetStatus(QStringLiteral("Exporting Food"));
    ExportFoodCsv(store, user, documentsDir, host, &result.notWritten);
    // The compacts may have removed the day a page shows.
    host.MovePagesToNow();
    host.SetRange(0, 100);
    host.SetPos(100);
    if (result.notWritten.isEmpty()) {
        host.SetStatus(QStringLiteral("Export succcessful."));
        host.Message(QStringLiteral("Export successful!"));
    } else {
        const QString names = result.notWritten.join(QStringLiteral(", "));
        host.SetStatus(QStringLiteral("Not written: %1").arg(names));
        host.Message(QStringLiteral("Export incomplete!  These files could not be written in "
                                    "%1: %2.  Any earlier files of these names are unchanged.")
                         .arg(QDir::toNativeSeparators(documentsDir), names));
    }
    return result;
}

}  // namespace zel
