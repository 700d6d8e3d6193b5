#include "utilities/CsvExport.h"

#include <QDir>
#include <QSaveFile>
#include <array>
#include <charconv>
#include <iomanip>
#include <locale>
#include <memory>
#include <optional>
#include <sstream>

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

constexpr int kStrengthSetsPerFile = 36;
constexpr char kLineEnd = '\r';

QString Date(std::optional<FileTime> key) {
    if (!key)
        return QString();
    const std::optional<BrokenDownTime> t = FromFileTime(*key);
    return t ? QStringLiteral("%1/%2/%3").arg(t->month).arg(t->day).arg(t->year) : QString();
}

QString Dec(const StoreRecord& r, std::uint16_t ident) {
    const std::optional<std::uint16_t> v = r.UInt16At(ident);
    return v ? QString::number(*v) : QString();
}

// "%.2f": two decimals and a point, whatever the locale. A tie rounds as printf rounds it
// (42.125 gives 42.12), which QString::number does not.
QString Fixed2(const StoreRecord& r, std::uint16_t ident) {
    const std::optional<double> v = r.DoubleAt(ident);
    if (!v)
        return QString();
#if defined(__cpp_lib_to_chars)
    std::array<char, 400> buffer;  // the largest double has 309 digits
    const std::to_chars_result end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *v,
                                                   std::chars_format::fixed, 2);
    return QString::fromLatin1(buffer.data(), end.ptr - buffer.data());
#else
    // A standard library without the floating-point to_chars: its printf, in the C locale.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(2) << *v;
    return QString::fromStdString(out.str());
#endif
}

QString Text(const StoreRecord& r, std::uint16_t ident) {
    return r.TextAt(ident).value_or(QString());
}

QString Completed(const StoreRecord& r, std::uint16_t ident) {
    const std::optional<std::int32_t> v = r.Int32At(ident);
    if (!v)
        return QString();
    return *v == 1 ? QStringLiteral("True") : QStringLiteral("False");
}

// Hour:minute:seconds, unpadded; empty without the hour, 0 for a missing minute or seconds.
QString StartTime(const StoreRecord& r, std::uint16_t hour, std::uint16_t minute,
                  std::uint16_t seconds) {
    const std::optional<std::uint16_t> h = r.UInt16At(hour);
    if (!h)
        return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(*h)
        .arg(r.UInt16At(minute).value_or(0))
        .arg(r.UInt16At(seconds).value_or(0));
}

QString MealTime(const StoreRecord& r, std::uint16_t ident) {
    const std::optional<FileTime> v = r.FileTimeAt(ident);
    if (!v)
        return QString();
    const std::optional<BrokenDownTime> t = FromFileTime(*v);
    return t ? QStringLiteral("%1:%2").arg(t->hour).arg(t->minute) : QString();
}

// The 28 columns of one exercise slot: start time to minute 20.
void AddSlotColumns(std::vector<CsvColumn>& c, int slot) {
    const SlotIdents& s = *FindSlotIdents(slot);
    const CsvSource r = CsvSource::Record;
    c.push_back({CsvFormat::StartTime, s.startHour, r, slot, s.startMinute, s.elapsedSeconds});
    c.push_back({CsvFormat::Decimal, s.elapsedMinutes, r, slot});
    c.push_back({CsvFormat::Completed, s.completed, r, slot});
    c.push_back({CsvFormat::Text, s.name, r, slot});
    c.push_back({CsvFormat::Text, s.course, r, slot});
    c.push_back({CsvFormat::Fixed2, s.distance, r, slot});
    c.push_back({CsvFormat::Decimal, s.heartRate, r, slot});
    c.push_back({CsvFormat::Text, s.notes, r, slot});
    for (int minute = 1; minute <= kRatingMinutes; ++minute)
        c.push_back({CsvFormat::Decimal, s.Rating(minute), r, slot});
}

// The food file's measurement columns, in their order; the format follows the stored kind.
constexpr std::array<std::pair<Measure, const char*>, 14> kFoodMeasures = {{
    {Measure::Water, "Water"},
    {Measure::Weight, "Weight"},
    {Measure::BodyFat, "Body Fat"},
    {Measure::Chest, "Chest"},
    {Measure::Biceps, "Biceps"},
    {Measure::Waist, "Waist"},
    {Measure::Quads, "Quads"},
    {Measure::Calves, "Calves"},
    {Measure::Sleep, "Sleep"},
    {Measure::SleepQuality, "Sleep Quality"},
    {Measure::Systolic, "Systolid"},
    {Measure::Diastolic, "Diastolic"},
    {Measure::RestingHeartRate, "Rest HR"},
    {Measure::Feeling, "Overall"},
}};
// Notes come after the first three measurements.
constexpr int kFoodNotesAfter = 3;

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
        file.Write(CsvLine(
            StrengthFields(takeA ? &wa.Record() : nullptr, takeB ? &wb.Record() : nullptr, second),
            false));
        host.StepIt();
        ok = (!takeA || wa.Next()) && (!takeB || wb.Next());
    }
    if (!ok)
        file.Fail();
}

// Aerobic and food: one line per day record.
void WriteSingleFile(StoreDatabase& db, const QStringList& header,
                     QStringList (*fields)(const StoreRecord&), CsvFile& file, UtilityHost& host) {
    host.SetRange(0, db.RecordCount());
    file.Write(CsvLine(header, false));
    DayWalk walk(db);
    bool ok = walk.Start();
    while (ok && walk.Has()) {
        file.Write(CsvLine(fields(walk.Record()), true));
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

QStringList StrengthHeader() {
    QStringList h = {QStringLiteral("Date"), QStringLiteral("Start Time"),
                     QStringLiteral("Elapsed Time"), QStringLiteral("Completed"),
                     QStringLiteral("Notes")};
    for (int n = 1; n <= kStrengthSetsPerFile; ++n) {
        for (const char* label : {"Ex %1", "Reps %1", "Weight %1", "Rest %1", "Intensity %1"})
            h << QString::fromLatin1(label).arg(n);
    }
    return h;
}

const std::vector<CsvColumn>& StrengthColumns(bool secondFile) {
    static const std::array<std::vector<CsvColumn>, 2> tables = [] {
        std::array<std::vector<CsvColumn>, 2> t;
        for (int file = 0; file < 2; ++file) {
            std::vector<CsvColumn>& c = t[file];
            const CsvSource a = CsvSource::StrengthA;
            c.push_back({CsvFormat::Date, kDayKeyIdent, CsvSource::Either});
            c.push_back(
                {CsvFormat::StartTime, kIdStartHour, a, 0, kIdStartMinute, kIdElapsedSeconds});
            c.push_back({CsvFormat::Decimal, kIdElapsedMinutes, a});
            c.push_back({CsvFormat::Completed, kIdCompleted, a});
            c.push_back({CsvFormat::Text, kIdNotes, a});
            for (int n = 1; n <= kStrengthSetsPerFile; ++n) {
                const int group = (n - 1) / kSetsPerGroup + (file == 1 ? 4 : 1);
                const int set = (n - 1) % kSetsPerGroup + 1;
                const CsvSource source =
                    GroupInDatabaseA(group) ? CsvSource::StrengthA : CsvSource::StrengthB;
                c.push_back(
                    {CsvFormat::Text, SetFieldIdent(group, set, SetField::Exercise), source});
                c.push_back({CsvFormat::Text, SetFieldIdent(group, set, SetField::Reps), source});
                c.push_back(
                    {CsvFormat::Fixed2, SetFieldIdent(group, set, SetField::Weight), source});
                c.push_back({CsvFormat::Text, SetFieldIdent(group, set, SetField::Rest), source});
                c.push_back(
                    {CsvFormat::Decimal, SetFieldIdent(group, set, SetField::Intensity), source});
            }
        }
        return t;
    }();
    return tables[secondFile ? 1 : 0];
}

const std::vector<CsvColumn>& AerobicColumns() {
    static const std::vector<CsvColumn> columns = [] {
        std::vector<CsvColumn> c;
        c.push_back({CsvFormat::Date, kDayKeyIdent});
        for (int slot = 1; slot <= kAerobicSlots; ++slot)
            AddSlotColumns(c, slot);
        return c;
    }();
    return columns;
}

const std::vector<CsvColumn>& FoodColumns() {
    static const std::vector<CsvColumn> columns = [] {
        std::vector<CsvColumn> c;
        c.push_back({CsvFormat::Date, kDayKeyIdent});
        for (int i = 0; i < static_cast<int>(kFoodMeasures.size()); ++i) {
            if (i == kFoodNotesAfter)
                c.push_back({CsvFormat::Text, kIdNotes});
            const MeasureInfo& info = InfoOf(kFoodMeasures[i].first);
            c.push_back({info.kind == PropKind::Double ? CsvFormat::Fixed2 : CsvFormat::Decimal,
                         info.ident});
        }
        for (int m = 1; m <= kMaxMeals; ++m) {
            c.push_back({CsvFormat::MealTime, MealTimeIdent(m)});
            for (int item = 0; item < 4; ++item)
                c.push_back({CsvFormat::Text, MealItemIdent(m, item)});
        }
        return c;
    }();
    return columns;
}

QString FormatCsvField(const StoreRecord& r, const CsvColumn& c) {
    switch (c.format) {
        case CsvFormat::Date:
            return Date(r.FileTimeAt(c.ident));
        case CsvFormat::StartTime:
            return StartTime(r, c.ident, c.minute, c.seconds);
        case CsvFormat::Decimal:
            return Dec(r, c.ident);
        case CsvFormat::Fixed2:
            return Fixed2(r, c.ident);
        case CsvFormat::Text:
            return Text(r, c.ident);
        case CsvFormat::Completed:
            return Completed(r, c.ident);
        case CsvFormat::MealTime:
            return MealTime(r, c.ident);
    }
    return QString();
}

QStringList StrengthFields(const StoreRecord* a, const StoreRecord* b, bool secondFile) {
    QStringList f;
    const std::vector<CsvColumn>& columns = StrengthColumns(secondFile);
    f.reserve(static_cast<qsizetype>(columns.size()));
    for (const CsvColumn& c : columns) {
        const StoreRecord* r = c.source == CsvSource::StrengthA   ? a
                               : c.source == CsvSource::StrengthB ? b
                               : a                                ? a
                                                                  : b;
        f << (r ? FormatCsvField(*r, c) : QString());
    }
    return f;
}

QStringList AerobicHeader() {
    QStringList tail = {QStringLiteral("Elapsed Time"), QStringLiteral("Completed"),
                        QStringLiteral("Exercise"),     QStringLiteral("Course"),
                        QStringLiteral("Distance"),     QStringLiteral("Heart Rate"),
                        QStringLiteral("Notes")};
    for (int minute = 1; minute <= kRatingMinutes; ++minute)
        tail << QStringLiteral("Min %1").arg(minute);
    QStringList h = {QStringLiteral("Date"), QStringLiteral("Start Time")};
    h << tail << QStringLiteral("Exercise 2 - Start Time") << tail
      << QStringLiteral("Exercise 3 - Start Time") << tail;
    return h;
}

QStringList AerobicFields(const StoreRecord& record) {
    QStringList f;
    f.reserve(static_cast<qsizetype>(AerobicColumns().size()));
    // The later slots only while used: a removed exercise leaves nothing behind in the file.
    for (const CsvColumn& c : AerobicColumns())
        f << (c.slot < 2 || HasSlot(record, c.slot) ? FormatCsvField(record, c) : QString());
    return f;
}

QStringList FoodHeader() {
    QStringList h = {QStringLiteral("Date")};
    for (int i = 0; i < static_cast<int>(kFoodMeasures.size()); ++i) {
        if (i == kFoodNotesAfter)
            h << QStringLiteral("Notes");
        h << QString::fromLatin1(kFoodMeasures[i].second);
    }
    for (int m = 1; m <= kMaxMeals; ++m) {
        for (const char* label :
             {"Meal %1 Time", "Meal %1 Pro", "Meal %1 Carb", "Meal %1 Veg", "Meal %1 Suppl"})
            h << QString::fromLatin1(label).arg(m);
    }
    return h;
}

QStringList FoodFields(const StoreRecord& record) {
    QStringList f;
    f.reserve(static_cast<qsizetype>(FoodColumns().size()));
    for (const CsvColumn& c : FoodColumns())
        f << FormatCsvField(record, c);
    return f;
}

QByteArray CsvLine(const QStringList& fields, bool extraField) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += QLatin1Char('"');
        QString field = fields[i];
        line += field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        line += QLatin1Char('"');
    }
    if (extraField)
        line += QLatin1Char(',');
    QByteArray bytes = line.toLocal8Bit();
    bytes += kLineEnd;
    return bytes;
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
        WriteSingleFile(db, AerobicHeader(), &AerobicFields, file, host);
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
        WriteSingleFile(db, FoodHeader(), &FoodFields, file, host);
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
