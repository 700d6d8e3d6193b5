// The columns of the six CSV files and how each line is written from the records; the import
// reads the files back through the same tables.
#include "utilities/CsvExport.h"

#include <array>
#include <charconv>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <utility>

#include "aerobic/AerobicRecords.h"
#include "daily/FoodRecords.h"
#include "store/DayKey.h"
#include "store/StoreRecord.h"
#include "strength/StrengthRecords.h"

namespace zel {

namespace {

// Three set groups of twelve sets each, so two files cover six groups.
constexpr int kStrengthSetsPerFile = 36;
// A line ends in a lone carriage return with no line feed. Both CsvLine and CsvLineWriter use this
// constant, so their lines end alike.
constexpr char kLineEnd = '\r';

// The field writers append to the line being built: no text of their own per field.
void AppendNumber(QString& out, long long v) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room. to_chars writes no terminator, hence the length taken from end.ptr.
    std::array<char, 24> buffer;
    const std::to_chars_result end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    out.append(QLatin1StringView(buffer.data(), end.ptr - buffer.data()));
}

// Month, day and year without padding, such as 3/7/2024. A missing or unconvertible key leaves the
// field empty, and the column keeps its place.
void AppendDate(QString& out, std::optional<FileTime> key) {
    if (!key)
        return;
    const std::optional<BrokenDownTime> t = FromFileTime(*key);
    if (!t)
        return;
    AppendNumber(out, t->month);
    out.append(QLatin1Char('/'));
    AppendNumber(out, t->day);
    out.append(QLatin1Char('/'));
    AppendNumber(out, t->year);
}

void AppendDec(QString& out, const StoreRecord& r, std::uint16_t ident) {
    // A stored 0 is written as "0" and an absent value as nothing, so the file keeps the two
    // apart.
    if (const std::optional<std::uint16_t> v = r.UInt16At(ident))
        AppendNumber(out, *v);
}

// "%.2f": two decimals and a point, whatever the locale. A tie rounds as printf rounds it
// (42.125 gives 42.12), which QString::number does not.
void AppendFixed2(QString& out, const StoreRecord& r, std::uint16_t ident) {
    const std::optional<double> v = r.DoubleAt(ident);
    if (!v)
        return;
#if defined(__cpp_lib_to_chars)
    // Besides those digits there are at most a sign, the point and two decimals, 313 characters in
    // all.
    std::array<char, 400> buffer;  // the largest double has 309 digits
    const std::to_chars_result end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *v,
                                                   std::chars_format::fixed, 2);
    out.append(QLatin1StringView(buffer.data(), end.ptr - buffer.data()));
#else
    // A standard library without the floating-point to_chars: its printf, in the C locale.
    std::ostringstream text;
    // The stream would otherwise take the global locale, which may write a decimal comma or group
    // the digits.
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(2) << *v;
    out.append(QString::fromStdString(text.str()));
#endif
}

// Within a quoted field a quote is doubled.
void AppendText(QString& out, const StoreRecord& r, std::uint16_t ident, bool quoted) {
    // The text is appended straight to the line, so this offset marks where the field begins;
    // quotes before it belong to the line's own syntax and must not be doubled.
    const qsizetype start = out.size();
    if (!r.AppendTextAt(ident, out) || !quoted)
        return;
    const qsizetype quotes = QStringView(out).sliced(start).count(QLatin1Char('"'));
    if (quotes == 0)
        return;
    // A copy is needed because the original is cut off the line and written again. A text such as
    // 5" band comes back as 5"" band.
    const QString text = out.sliced(start);
    out.truncate(start);
    out.reserve(start + text.size() + quotes);
    for (const QChar ch : text) {
        if (ch == QLatin1Char('"'))
            out.append(ch);
        out.append(ch);
    }
}

void AppendCompleted(QString& out, const StoreRecord& r, std::uint16_t ident) {
    // Exactly 1 means True and any other stored value False, while an absent flag leaves the field
    // empty.
    if (const std::optional<std::int32_t> v = r.Int32At(ident))
        out.append(*v == 1 ? QLatin1StringView("True") : QLatin1StringView("False"));
}

// Hour:minute:seconds, unpadded; empty without the hour, 0 for a missing minute or seconds.
void AppendStartTime(QString& out, const StoreRecord& r, std::uint16_t hour, std::uint16_t minute,
                     std::uint16_t seconds) {
    // Hour 7 with no minute and 5 seconds gives 7:0:5. The hour decides alone: without it, a
    // stored minute or seconds is not written.
    const std::optional<std::uint16_t> h = r.UInt16At(hour);
    if (!h)
        return;
    AppendNumber(out, *h);
    out.append(QLatin1Char(':'));
    AppendNumber(out, r.UInt16At(minute).value_or(0));
    out.append(QLatin1Char(':'));
    AppendNumber(out, r.UInt16At(seconds).value_or(0));
}

void AppendMealTime(QString& out, const StoreRecord& r, std::uint16_t ident) {
    const std::optional<FileTime> v = r.FileTimeAt(ident);
    if (!v)
        return;
    const std::optional<BrokenDownTime> t = FromFileTime(*v);
    if (!t)
        return;
    // Hour and minute are unpadded, so five past eight is written as 8:5.
    AppendNumber(out, t->hour);
    out.append(QLatin1Char(':'));
    AppendNumber(out, t->minute);
}

// One column's text; only a text can hold a quote.
void AppendField(QString& out, const StoreRecord& r, const CsvColumn& c, bool quoted) {
    // The column's format selects the getter, so it must fit the kind stored under the ident.
    // StartTime is the one format that also reads the column's minute and seconds idents.
    switch (c.format) {
        case CsvFormat::Date:
            AppendDate(out, r.FileTimeAt(c.ident));
            return;
        case CsvFormat::StartTime:
            AppendStartTime(out, r, c.ident, c.minute, c.seconds);
            return;
        case CsvFormat::Decimal:
            AppendDec(out, r, c.ident);
            return;
        case CsvFormat::Fixed2:
            AppendFixed2(out, r, c.ident);
            return;
        case CsvFormat::Text:
            AppendText(out, r, c.ident, quoted);
            return;
        case CsvFormat::Completed:
            AppendCompleted(out, r, c.ident);
            return;
        case CsvFormat::MealTime:
            AppendMealTime(out, r, c.ident);
            return;
    }
}

const StoreRecord* StrengthSource(const StoreRecord* a, const StoreRecord* b, CsvSource source) {
    // Any source other than the two named ones takes A when it is there and B otherwise. The
    // result is null when the chosen record is missing, and callers turn that into an empty field.
    return source == CsvSource::StrengthA ? a : source == CsvSource::StrengthB ? b : a ? a : b;
}

// The 28 columns of one exercise slot: start time to minute 20.
void AddSlotColumns(std::vector<CsvColumn>& c, int slot) {
    // The lookup is dereferenced unchecked, so the slot must be one that FindSlotIdents knows.
    const SlotIdents& s = *FindSlotIdents(slot);
    const CsvSource r = CsvSource::Record;
    // The third part of the start time comes from the elapsed seconds, while the elapsed minutes
    // have the next column to themselves. The slot number goes into each column so that an unused
    // exercise can be blanked later.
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

}  // namespace

// Both strength files carry this header, so "Ex 1" means the first set of group 1 in one and of
// group 4 in the other. Its 5 + 36 * 5 = 185 names must stay in the order of StrengthColumns, as
// nothing else ties a name to its column.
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
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and callers may hold it across lines.
    static const std::array<std::vector<CsvColumn>, 2> tables = [] {
        std::array<std::vector<CsvColumn>, 2> t;
        for (int file = 0; file < 2; ++file) {
            std::vector<CsvColumn>& c = t[file];
            const CsvSource a = CsvSource::StrengthA;
            // The date may come from either record, so a day that only B holds is still dated; the
            // four columns after it read A and are then empty.
            c.push_back({CsvFormat::Date, kDayKeyIdent, CsvSource::Either});
            c.push_back(
                {CsvFormat::StartTime, kIdStartHour, a, 0, kIdStartMinute, kIdElapsedSeconds});
            c.push_back({CsvFormat::Decimal, kIdElapsedMinutes, a});
            c.push_back({CsvFormat::Completed, kIdCompleted, a});
            c.push_back({CsvFormat::Text, kIdNotes, a});
            for (int n = 1; n <= kStrengthSetsPerFile; ++n) {
                // Integer division picks the group and the remainder the set. For n = 14, 13 / 12
                // = 1 gives group 2 in the first file or 5 in the second, and 13 % 12 + 1 gives
                // set 2.
                const int group = (n - 1) / kSetsPerGroup + (file == 1 ? 4 : 1);
                const int set = (n - 1) % kSetsPerGroup + 1;
                // The record is chosen by group and not by file, since the split between files
                // need not match the split between databases.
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
        // The date and three slots of 28 columns make 85, the number of names in AerobicHeader.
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
            // The notes column goes in before index 3, directly after body fat. FoodHeader applies
            // the same test, and the two must change together or the names shift against the
            // values.
            if (i == kFoodNotesAfter)
                c.push_back({CsvFormat::Text, kIdNotes});
            const MeasureInfo& info = InfoOf(kFoodMeasures[i].first);
            // Measures stored as doubles get two decimals; the rest are read as 16-bit integers.
            c.push_back({info.kind == PropKind::Double ? CsvFormat::Fixed2 : CsvFormat::Decimal,
                         info.ident});
        }
        for (int m = 1; m <= kMaxMeals; ++m) {
            c.push_back({CsvFormat::MealTime, MealTimeIdent(m)});
            // The four items of a meal stand in the order of the header's Pro, Carb, Veg and
            // Suppl.
            for (int item = 0; item < 4; ++item)
                c.push_back({CsvFormat::Text, MealItemIdent(m, item)});
        }
        return c;
    }();
    return columns;
}

QString FormatCsvField(const StoreRecord& r, const CsvColumn& c) {
    QString text;
    // Quotes are left as they are, because CsvLine doubles them when it builds the line; doing it
    // here as well would double them twice.
    AppendField(text, r, c, false);
    return text;
}

QStringList StrengthFields(const StoreRecord* a, const StoreRecord* b, bool secondFile) {
    QStringList f;
    const std::vector<CsvColumn>& columns = StrengthColumns(secondFile);
    f.reserve(static_cast<qsizetype>(columns.size()));
    for (const CsvColumn& c : columns) {
        // A missing record still yields an empty string for each of its columns, so the later
        // fields stay under their headers.
        const StoreRecord* r = StrengthSource(a, b, c.source);
        f << (r ? FormatCsvField(*r, c) : QString());
    }
    return f;
}

QStringList AerobicHeader() {
    // The names that the three slots share. Only the start time differs between slots, so names
    // such as "Distance" occur three times and a column can be told by its position alone.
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
    // The result has one entry per column, used or not.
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
        // Time first and then the four items, as FoodColumns lays out each meal.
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

// Every field is quoted, even an empty one, so commas within notes do not split it. The fields a
// and b"c become "a","b""c" and the line end.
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
    // The extra comma opens one more, unquoted and empty field at the end of the line.
    if (extraField)
        line += QLatin1Char(',');
    // The text leaves Unicode here, so characters that the system's 8-bit encoding lacks do not
    // survive.
    QByteArray bytes = line.toLocal8Bit();
    bytes += kLineEnd;
    return bytes;
}

void CsvLineWriter::Field(const StoreRecord* record, const CsvColumn& column) {
    // An empty line marks the first field. This works because even an empty field leaves its two
    // quotes behind, and because End empties the line again.
    if (!line_.isEmpty())
        line_ += QLatin1Char(',');
    line_ += QLatin1Char('"');
    if (record)
        AppendField(line_, *record, column, true);
    line_ += QLatin1Char('"');
}

QByteArray CsvLineWriter::End(bool extraField) {
    if (extraField)
        line_ += QLatin1Char(',');
    line_ += QLatin1Char(kLineEnd);
    QByteArray bytes = line_.toLocal8Bit();
    // Without this the next line would start with a comma and repeat the fields of the one before.
    line_.truncate(0);  // keeps the capacity for the next line
    return bytes;
}

// Writes straight into the line buffer what StrengthFields and CsvLine would produce through a
// list of strings.
QByteArray CsvLineWriter::Strength(const StoreRecord* a, const StoreRecord* b, bool secondFile) {
    for (const CsvColumn& c : StrengthColumns(secondFile))
        Field(StrengthSource(a, b, c.source), c);
    return End(false);
}

QByteArray CsvLineWriter::Aerobic(const StoreRecord& record) {
    // Indexed by slot number, with slots 0 and 1 written unconditionally. HasSlot is asked once
    // per later slot here, not again for each of its 28 columns.
    std::array<bool, kAerobicSlots + 1> used{};
    for (int slot = 0; slot <= kAerobicSlots; ++slot)
        used[slot] = slot < 2 || HasSlot(record, slot);
    for (const CsvColumn& c : AerobicColumns())
        Field(used[c.slot] ? &record : nullptr, c);
    // Aerobic and food lines end with the extra comma, strength lines without it.
    return End(true);
}

QByteArray CsvLineWriter::Food(const StoreRecord& record) {
    for (const CsvColumn& c : FoodColumns())
        Field(&record, c);
    return End(true);
}

}  // namespace zel
