#include "utilities/CsvImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "aerobic/AerobicRecords.h"
#include "daily/FoodRecords.h"
#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthRecords.h"
#include "utilities/BackupRestore.h"
#include "utilities/CsvExport.h"
#include "utilities/CsvReader.h"
#include "utilities/UtilityHost.h"
#include "workout/DayDatabase.h"

namespace zel {

namespace {

struct Refusal {
    QString text;
};

QString Where(const QString& file, int line) {
    return QStringLiteral("%1, line %2").arg(file).arg(line);
}

enum class FileKind { Strength, Aerobic, Food };

// What the pages let a person enter.
struct Range {
    double lower;
    double upper;
};
constexpr double kMaxElapsedMinutes = 23 * 60 + 59;  // the elapsed field shows up to 23:59:59
constexpr double kMaxSetWeight = 999;                // the set grid's weight
constexpr double kMaxIntensity = 10;                 // the set grid's intensity list
constexpr double kMaxDistance = 999.9;               // the aerobic page's distance
constexpr double kMaxHeartRate = 999;                // and its average heart rate
// The date pickers' days; the seed's day is the store's own.
const QDate kFirstDay(1752, 9, 14);
const QDate kLastDay(9999, 12, 31);

// A strength field's set (the ident of its exercise) and which of the five it is.
std::optional<std::pair<std::uint16_t, SetField>> SetOf(std::uint16_t ident) {
    if (ident < SetGroupBase(1) || ident >= SetGroupBase(kSetGroupCount + 1))
        return std::nullopt;
    const int inGroup = (ident - SetGroupBase(1)) % 100;
    if (inGroup >= kSetsPerGroup * kFieldsPerSet)
        return std::nullopt;
    return std::pair{static_cast<std::uint16_t>(ident - inGroup % kFieldsPerSet),
                     static_cast<SetField>(inGroup % kFieldsPerSet)};
}

std::optional<Range> RangeOf(FileKind kind, const CsvColumn& c) {
    switch (kind) {
        case FileKind::Strength:
            if (c.ident == kIdElapsedMinutes)
                return Range{0, kMaxElapsedMinutes};
            if (const auto set = SetOf(c.ident)) {
                if (set->second == SetField::Weight)
                    return Range{0, kMaxSetWeight};
                if (set->second == SetField::Intensity)
                    return Range{0, kMaxIntensity};
            }
            return std::nullopt;
        case FileKind::Aerobic: {
            const SlotIdents* s = FindSlotIdents(c.slot);
            if (!s)
                return std::nullopt;
            if (c.ident == s->elapsedMinutes)
                return Range{0, kMaxElapsedMinutes};
            if (c.ident == s->distance)
                return Range{0, kMaxDistance};
            if (c.ident == s->heartRate)
                return Range{0, kMaxHeartRate};
            if (c.ident > s->ratingBase && c.ident <= s->Rating(kRatingMinutes))
                return Range{0, kEmptyRating};
            return std::nullopt;
        }
        case FileKind::Food:
            for (const MeasureInfo& m : kMeasures) {
                if (m.ident == c.ident)
                    return Range{m.lower, m.upper};
            }
            return std::nullopt;
    }
    return std::nullopt;
}

QString OutOfRange(const Range& r) {
    return QStringLiteral("is out of range: the page takes %1 to %2")
        .arg(QString::number(r.lower), QString::number(r.upper));
}

std::optional<QDate> ParseDateText(const QString& text, QString* why) {
    static const QRegularExpression date(
        QStringLiteral("\\A([0-9]{1,2})/([0-9]{1,2})/([0-9]{1,9})\\z"));
    const QRegularExpressionMatch m = date.match(text);
    const QDate d = m.hasMatch()
                        ? QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt())
                        : QDate();
    if (!d.isValid()) {
        *why = QStringLiteral("is not a date of month/day/year");
        return std::nullopt;
    }
    if (d < kFirstDay || d > kLastDay) {
        *why = QStringLiteral("is out of range: the pages take 9/14/1752 to 12/31/9999");
        return std::nullopt;
    }
    if (DayKey(d) == SeedDayKey()) {
        *why = QStringLiteral("is the day Zelmora keeps for its own first record in every log, "
                              "never a day of yours");
        return std::nullopt;
    }
    return d;
}

// A number as the export writes it or a spreadsheet saves it again: "80.00", "80", "7.5".
// A sign is read so that a negative value is refused for its range.
std::optional<double> ParseNumber(const QString& text, bool whole) {
    static const QRegularExpression wholeNumber(QStringLiteral("\\A-?[0-9]+\\z"));
    static const QRegularExpression decimal(
        QStringLiteral("\\A-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\z"));
    if (!(whole ? wholeNumber : decimal).match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<std::uint16_t> ParseTimePart(const QString& text, int upper) {
    const std::optional<double> v = ParseNumber(text, true);
    if (!v || *v < 0 || *v > upper)
        return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}

std::optional<QTime> ParseMealTime(const QString& text) {
    // A spreadsheet that took it for a time writes its seconds too.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const auto h = ParseTimePart(parts[0], 23);
    const auto m = ParseTimePart(parts[1], 59);
    if (!h || !m || (parts.size() == 3 && ParseTimePart(parts[2], 0) != 0))
        return std::nullopt;
    return QTime(*h, *m);
}

// One field into the record; an empty field writes nothing. The reason when it is refused.
std::optional<QString> ParseField(FileKind kind, const CsvColumn& c, const QString& text,
                                  StoreRecord& record) {
    if (text.isEmpty())
        return std::nullopt;
    switch (c.format) {
        case CsvFormat::Date:
            return QStringLiteral("was already read");  // not reached: taken apart
        case CsvFormat::StartTime: {
            const QStringList parts = text.split(QLatin1Char(':'));
            const QString why = QStringLiteral(
                "is not a time of hour:minute:seconds from 0:0:0 to 23:59:59, as the page takes");
            if (parts.size() != 3)
                return why;
            const auto h = ParseTimePart(parts[0], 23);
            const auto m = ParseTimePart(parts[1], 59);
            const auto s = ParseTimePart(parts[2], 59);
            if (!h || !m || !s)
                return why;
            record.AddProp(StoreProperty::MakeUInt16(c.ident, *h));
            record.AddProp(StoreProperty::MakeUInt16(c.minute, *m));
            record.AddProp(StoreProperty::MakeUInt16(c.seconds, *s));
            return std::nullopt;
        }
        case CsvFormat::Decimal:
        case CsvFormat::Fixed2: {
            const bool whole = c.format == CsvFormat::Decimal;
            const std::optional<double> v = ParseNumber(text, whole);
            if (!v)
                return whole ? QStringLiteral("is not a whole number")
                             : QStringLiteral("is not a number with a point before its decimals");
            const Range range = RangeOf(kind, c).value_or(Range{0, 65535});
            if (*v < range.lower || *v > range.upper)
                return OutOfRange(range);
            record.AddProp(whole ? StoreProperty::MakeUInt16(c.ident, static_cast<std::uint16_t>(*v))
                                 : StoreProperty::MakeDouble(c.ident, *v));
            return std::nullopt;
        }
        case CsvFormat::Text:
            record.AddProp(StoreProperty::MakeText(c.ident, text));
            return std::nullopt;
        case CsvFormat::Completed: {
            // A spreadsheet writes its own TRUE and FALSE.
            const bool yes = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            if (!yes && text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
                return QStringLiteral("is neither True nor False");
            record.AddProp(StoreProperty::MakeInt32(c.ident, yes ? 1 : 0));
            return std::nullopt;
        }
        case CsvFormat::MealTime:
            return QStringLiteral("was already read");  // not reached: a meal is read whole
    }
    return std::nullopt;
}

bool IsMealIdent(std::uint16_t ident) {
    return ident >= MealTimeIdent(1) && ident <= MealItemIdent(kMaxMeals, 3);
}

// What one line holds for one record of a day.
struct DayPatch {
    StoreRecord props;
    std::vector<std::uint16_t> sets;  // the sets the line holds, by their exercise's ident
    std::vector<Meal> meals;
};

// The columns of one line that go to `only`. A set the line holds gets its texts even when
// empty, and so does a used aerobic exercise, so that the pages find them.
std::optional<Refusal> ParseLine(FileKind kind, const QString& file, int line,
                                 const QStringList& header, const QStringList& fields,
                                 const std::vector<CsvColumn>& columns, CsvSource only,
                                 DayPatch& patch) {
    const auto refuse = [&](std::size_t i, const QString& why) {
        return Refusal{QStringLiteral("%1: %2 '%3' %4.")
                           .arg(Where(file, line), header[static_cast<qsizetype>(i)],
                                fields[static_cast<qsizetype>(i)], why)};
    };
    std::vector<int> usedSlots;
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const CsvColumn& c = columns[i];
        if (c.source != only)
            continue;
        const QString& text = fields[static_cast<qsizetype>(i)];
        if (c.format == CsvFormat::MealTime) {
            // The time and the four items that follow it.
            bool held = false;
            for (std::size_t k = i; k < i + 5; ++k)
                held = held || !fields[static_cast<qsizetype>(k)].isEmpty();
            if (!held)
                continue;
            if (text.isEmpty())
                return refuse(i, QStringLiteral("is empty where the meal has items: a meal needs "
                                                "its time"));
            const std::optional<QTime> time = ParseMealTime(text);
            if (!time)
                return refuse(i, QStringLiteral("is not a time of hour:minute from 0:0 to 23:59"));
            const auto item = [&](std::size_t k) { return fields[static_cast<qsizetype>(i + k)]; };
            patch.meals.push_back(Meal{*time, item(1), item(2), item(3), item(4)});
            continue;
        }
        if (IsMealIdent(c.ident))
            continue;  // an item: read with its time
        if (const std::optional<QString> why = ParseField(kind, c, text, patch.props))
            return refuse(i, *why);
        if (text.isEmpty())
            continue;
        if (kind == FileKind::Strength) {
            if (const auto set = SetOf(c.ident);
                set && std::find(patch.sets.begin(), patch.sets.end(), set->first) ==
                           patch.sets.end())
                patch.sets.push_back(set->first);
        } else if (c.slot > 0 && std::find(usedSlots.begin(), usedSlots.end(), c.slot) == usedSlots.end()) {
            usedSlots.push_back(c.slot);
        }
    }
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const CsvColumn& c = columns[i];
        if (c.source != only || c.format != CsvFormat::Text || patch.props.FindProp(c.ident))
            continue;
        const auto set = kind == FileKind::Strength ? SetOf(c.ident) : std::nullopt;
        const bool held =
            set ? std::find(patch.sets.begin(), patch.sets.end(), set->first) != patch.sets.end()
                : c.slot > 0 && std::find(usedSlots.begin(), usedSlots.end(), c.slot) != usedSlots.end();
        if (held)
            patch.props.AddProp(StoreProperty::MakeText(c.ident, QString()));
    }
    return std::nullopt;
}

std::optional<Meal> StoredMeal(const StoreRecord& day, int slot) {
    const std::optional<FileTime> time = day.FileTimeAt(MealTimeIdent(slot));
    if (!time)
        return std::nullopt;
    const auto item = [&](int k) { return day.TextAt(MealItemIdent(slot, k)).value_or(QString()); };
    return Meal{TimeOfDayFromValue(*time).value_or(QTime(0, 0)), item(0), item(1), item(2),
                item(3)};
}

// The stored day with the line in it. *mealsInOrder: false when the meals still need their sort.
// The refusal's text is only the reason: the caller names the line.
std::optional<Refusal> MergeDay(const DayPatch& patch, StoreRecord& day, bool* mealsInOrder) {
    *mealsInOrder = true;
    for (std::uint16_t set : patch.sets) {
        for (int f = 0; f < kFieldsPerSet; ++f)
            day.RemoveProp(static_cast<std::uint16_t>(set + f));
    }
    for (const StoreProperty& p : patch.props.Props())
        day.AddProp(p);
    if (patch.meals.empty())
        return std::nullopt;
    // Each meal of the line takes the place of the first stored one at its time not yet taken.
    std::vector<Meal> meals;
    std::vector<bool> taken(patch.meals.size(), false);
    for (int slot = 1; slot <= kMaxMeals; ++slot) {
        std::optional<Meal> stored = StoredMeal(day, slot);
        if (!stored)
            continue;  // a gap: the meals after it still count
        for (std::size_t k = 0; k < patch.meals.size(); ++k) {
            if (!taken[k] && patch.meals[k].time == stored->time) {
                taken[k] = true;
                stored = patch.meals[k];
                break;
            }
        }
        meals.push_back(*stored);
    }
    for (std::size_t k = 0; k < patch.meals.size(); ++k) {
        if (!taken[k])
            meals.push_back(patch.meals[k]);
    }
    if (meals.size() > static_cast<std::size_t>(kMaxMeals))
        return Refusal{QStringLiteral("would have %1 meals with those stored for that day, where "
                                      "a day holds at most %2")
                           .arg(meals.size())
                           .arg(kMaxMeals)};
    for (int slot = 1; slot <= kMaxMeals; ++slot) {
        day.RemoveProp(MealTimeIdent(slot));
        for (int item = 0; item < 4; ++item)
            day.RemoveProp(MealItemIdent(slot, item));
    }
    for (std::size_t k = 0; k < meals.size(); ++k) {
        const int slot = static_cast<int>(k) + 1;
        const Meal& m = meals[k];
        day.AddProp(StoreProperty::MakeFileTime(MealTimeIdent(slot),
                                                TimeOfDayValue(m.time.hour(), m.time.minute())));
        const QString* items[] = {&m.protein, &m.carbohydrate, &m.vegetable, &m.other};
        for (int item = 0; item < 4; ++item)
            day.AddProp(StoreProperty::MakeText(MealItemIdent(slot, item), *items[item]));
    }
    *mealsInOrder = std::is_sorted(meals.begin(), meals.end(),
                                   [](const Meal& a, const Meal& b) { return a.time < b.time; });
    return std::nullopt;
}

// One of the six files, read whole (at most kCsvMaxFileBytes).
struct CsvFile {
    QString name;
    QByteArray bytes;
};

std::optional<Refusal> LoadFile(const QString& dir, const QString& name, CsvFile& out) {
    out.name = name;
    const QString path = QDir(dir).filePath(name);
    const QFileInfo info(path);
    if (!info.exists())
        return Refusal{
            QStringLiteral("%1 was not found in %2.").arg(name, QDir::toNativeSeparators(dir))};
    // A device or a pipe could give bytes for ever, or none while it blocks.
    if (!info.isFile())
        return Refusal{
            QStringLiteral("%1 is not a file (a folder, a device or a pipe has its name).")
                .arg(name)};
    const auto tooLarge = [&name] {
        return Refusal{QStringLiteral("%1 is larger than %2 MB, the most Zelmora reads from one "
                                      "file: it is not one of an export.")
                           .arg(name)
                           .arg(kCsvMaxFileBytes / (1024 * 1024))};
    };
    if (info.size() > kCsvMaxFileBytes)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refusal{QStringLiteral("%1 could not be read: %2").arg(name, file.errorString())};
    // It may grow after the look at its size: no more is read than the limit allows.
    out.bytes = file.read(kCsvMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Refusal{QStringLiteral("%1 could not be read: %2").arg(name, file.errorString())};
    if (out.bytes.size() > kCsvMaxFileBytes) {
        out.bytes.clear();
        return tooLarge();
    }
    return std::nullopt;
}

// The data lines of one file after its header, each with the columns of the header. A
// spreadsheet may leave out the extra empty field or add empty ones up to its widest line.
class DataLines {
public:
    DataLines(const CsvFile& file, const QStringList& header)
        : file_(file), header_(header), reader_(file.bytes) {}

    std::optional<Refusal> ReadHeader() {
        bool got = false;
        if (auto r = Read(&got))
            return r;
        if (!got || fields_.mid(0, header_.size()) != header_)
            return Refusal{QStringLiteral("%1: the header is not the one Zelmora writes.")
                               .arg(Where(file_.name, reader_.Line()))};
        return std::nullopt;
    }

    // The next data line into Fields(); *got false at the end.
    std::optional<Refusal> Next(bool* got) { return Read(got); }

    const QStringList& Fields() const { return fields_; }
    int Line() const { return reader_.Line(); }
    const QString& Name() const { return file_.name; }

private:
    std::optional<Refusal> Read(bool* got) {
        *got = reader_.Next(fields_);
        if (reader_.Failed())
            return Refusal{QStringLiteral("%1: %2.").arg(Where(file_.name, Line()), reader_.Why())};
        if (!*got)
            return std::nullopt;
        if (fields_.size() < header_.size())
            return Refusal{QStringLiteral("%1: %2 fields where the header has %3.")
                               .arg(Where(file_.name, Line()))
                               .arg(fields_.size())
                               .arg(header_.size())};
        for (qsizetype i = header_.size(); i < fields_.size(); ++i) {
            if (!fields_[i].isEmpty())
                return Refusal{QStringLiteral("%1: field %2 holds '%3' after the last column, "
                                              "%4, where Zelmora writes nothing.")
                                   .arg(Where(file_.name, Line()))
                                   .arg(i + 1)
                                   .arg(fields_[i], header_.last())};
        }
        fields_.resize(header_.size());
        return std::nullopt;
    }

    const CsvFile& file_;
    const QStringList& header_;
    CsvReader reader_;
    QStringList fields_;
};

// One day of one user database, as a line gives it.
struct DayVisit {
    UserDb db;
    QDate date;
    const DayPatch* patch;
    QString file;
    int line;
};
using Visitor = std::function<std::optional<Refusal>(const DayVisit&)>;

// Reads the date of a line; nullopt with no refusal for a line without a date.
std::optional<Refusal> LineDate(const DataLines& lines, std::optional<QDate>* date,
                                std::map<QDate, int>& seen) {
    const QString& text = lines.Fields().front();
    *date = std::nullopt;
    if (text.isEmpty())
        return std::nullopt;
    QString why;
    const std::optional<QDate> d = ParseDateText(text, &why);
    if (!d)
        return Refusal{
            QStringLiteral("%1: Date '%2' %3.").arg(Where(lines.Name(), lines.Line()), text, why)};
    const auto [at, added] = seen.emplace(*d, lines.Line());
    if (!added)
        return Refusal{QStringLiteral("%1: Date '%2' is on line %3 already; Zelmora writes each "
                                      "day once.")
                           .arg(Where(lines.Name(), lines.Line()), text)
                           .arg(at->second)};
    *date = d;
    return std::nullopt;
}

struct Files {
    CsvFile upper, upper2, lower, lower2, aerobic, food;
};

std::optional<Refusal> WalkStrength(const CsvFile& first, const CsvFile& second, bool upper,
                                    const Visitor& visit, int* skipped) {
    if (first.bytes.isEmpty())
        return std::nullopt;
    const QStringList header = StrengthHeader();
    DataLines a(first, header);
    DataLines b(second, header);
    if (second.bytes.isEmpty())
        return Refusal{QStringLiteral("%1 is empty where %2 has days: they are not of one export.")
                           .arg(second.name, first.name)};
    if (auto r = a.ReadHeader())
        return r;
    if (auto r = b.ReadHeader())
        return r;
    std::map<QDate, int> seen;
    for (;;) {
        bool gotA = false;
        bool gotB = false;
        if (auto r = a.Next(&gotA))
            return r;
        if (auto r = b.Next(&gotB))
            return r;
        if (gotA != gotB) {
            const DataLines& longer = gotA ? a : b;
            const DataLines& shorter = gotA ? b : a;
            return Refusal{QStringLiteral("%1: %2 has no line for this day: they are not of one "
                                          "export.")
                               .arg(Where(longer.Name(), longer.Line()), shorter.Name())};
        }
        if (!gotA)
            return std::nullopt;
        // The date and the workout come in both files.
        for (int f = 0; f < 5; ++f) {
            if (a.Fields()[f] != b.Fields()[f])
                return Refusal{QStringLiteral("%1: the %2 is not the one of %3, line %4.")
                                   .arg(Where(b.Name(), b.Line()), header[f], a.Name())
                                   .arg(a.Line())};
        }
        std::optional<QDate> date;
        if (auto r = LineDate(a, &date, seen))
            return r;
        if (!date) {
            ++*skipped;
            continue;
        }
        DayPatch pa;
        DayPatch pb;
        for (const DataLines* lines : {&a, &b}) {
            const std::vector<CsvColumn>& columns = StrengthColumns(lines == &b);
            for (auto [source, patch] : {std::pair{CsvSource::StrengthA, &pa},
                                         std::pair{CsvSource::StrengthB, &pb}}) {
                if (auto r = ParseLine(FileKind::Strength, lines->Name(), lines->Line(), header,
                                       lines->Fields(), columns, source, *patch))
                    return r;
            }
        }
        // Both records of the day, as the pages make them, even when one has nothing.
        if (auto r = visit({upper ? UserDb::UpperA : UserDb::LowerA, *date, &pa, a.Name(),
                            a.Line()}))
            return r;
        if (auto r = visit({upper ? UserDb::UpperB : UserDb::LowerB, *date, &pb, a.Name(),
                            a.Line()}))
            return r;
    }
}

std::optional<Refusal> WalkSingle(const CsvFile& file, FileKind kind, const Visitor& visit,
                                  int* skipped) {
    const bool food = kind == FileKind::Food;
    const QStringList header = food ? FoodHeader() : AerobicHeader();
    const std::vector<CsvColumn>& columns = food ? FoodColumns() : AerobicColumns();
    DataLines lines(file, header);
    if (auto r = lines.ReadHeader())
        return r;
    std::map<QDate, int> seen;
    for (;;) {
        bool got = false;
        if (auto r = lines.Next(&got))
            return r;
        if (!got)
            return std::nullopt;
        std::optional<QDate> date;
        if (auto r = LineDate(lines, &date, seen))
            return r;
        if (!date) {
            ++*skipped;
            continue;
        }
        DayPatch patch;
        if (auto r = ParseLine(kind, file.name, lines.Line(), header, lines.Fields(), columns,
                               CsvSource::Record, patch))
            return r;
        if (auto r = visit({food ? UserDb::Food : UserDb::Aerobic, *date, &patch, file.name,
                            lines.Line()}))
            return r;
    }
}

std::optional<Refusal> LoadAll(const QString& dir, Files& files) {
    const std::pair<const QString*, CsvFile*> firsts[] = {{&kCsvUpper, &files.upper},
                                                          {&kCsvLower, &files.lower},
                                                          {&kCsvAerobic, &files.aerobic},
                                                          {&kCsvFood, &files.food}};
    for (const auto& [name, file] : firsts) {
        if (auto r = LoadFile(dir, *name, *file))
            return r;
    }
    // The second file of a body part without days is left from an earlier export.
    if (!files.upper.bytes.isEmpty())
        if (auto r = LoadFile(dir, kCsvUpper2, files.upper2))
            return r;
    if (!files.lower.bytes.isEmpty())
        if (auto r = LoadFile(dir, kCsvLower2, files.lower2))
            return r;
    return std::nullopt;
}

std::optional<Refusal> WalkAll(const Files& files, const Visitor& visit, int* skipped) {
    *skipped = 0;
    if (auto r = WalkStrength(files.upper, files.upper2, true, visit, skipped))
        return r;
    if (auto r = WalkStrength(files.lower, files.lower2, false, visit, skipped))
        return r;
    if (!files.aerobic.bytes.isEmpty())
        if (auto r = WalkSingle(files.aerobic, FileKind::Aerobic, visit, skipped))
            return r;
    if (!files.food.bytes.isEmpty())
        if (auto r = WalkSingle(files.food, FileKind::Food, visit, skipped))
            return r;
    return std::nullopt;
}

// The user's day databases, each opened once when a day first needs it.
class UserDays {
public:
    UserDays(RecordStore& store, const CurrentUser& user) : store_(store), user_(user) {}

    // The stored day into *day (only the day key when there is none). *found: it is stored.
    bool Read(UserDb which, const QDate& date, StoreRecord* day, bool* found, bool create,
              QString* error) {
        StoreDatabase* db = Open(which, create, error);
        if (!error->isEmpty())
            return false;
        const StoreProperty key = DayKeyProp(date);
        *found = db && db->SeekEqual(key);
        if (*found && !db->ReadCurrent(*day)) {
            *error = db->LastError();
            return false;
        }
        if (db && !*found && !db->LastError().isEmpty()) {
            *error = db->LastError();
            return false;
        }
        if (!*found) {
            day->Clear();
            day->AddProp(key);
        }
        return true;
    }

    // After Read with create: the day written back, or added.
    bool Write(UserDb which, const StoreRecord& day, bool found, QString* error) {
        StoreDatabase* db = dbs_[static_cast<int>(which)].get();
        if (found ? db->ReplaceCurrent(day) : db->AddRecord(day))
            return true;
        *error = db->LastError();
        return false;
    }

    const QString& Name(UserDb which) const { return user_.DbName(which); }

private:
    // Null without error when the database is not there and create is false.
    StoreDatabase* Open(UserDb which, bool create, QString* error) {
        std::unique_ptr<StoreDatabase>& db = dbs_[static_cast<int>(which)];
        if (db)
            return db.get();
        const QString& name = user_.DbName(which);
        if (!create && !StoreDatabase::Exists(store_, name))
            return nullptr;
        if (create && !EnsureDayDatabase(store_, name, SeedRecord(), error))
            return nullptr;
        db = std::make_unique<StoreDatabase>(store_);
        if (!db->Open(name, PropKind::FileTime, kDayKeyIdent)) {
            *error = db->LastError();
            db.reset();
            return nullptr;
        }
        return db.get();
    }

    RecordStore& store_;
    const CurrentUser& user_;
    std::array<std::unique_ptr<StoreDatabase>, 6> dbs_;
};

Refusal MealsRefusal(const DayVisit& v, const Refusal& why) {
    return Refusal{QStringLiteral("%1: Date '%2' %3.")
                       .arg(Where(v.file, v.line), v.date.toString(QStringLiteral("M/d/yyyy")),
                            why.text)};
}

}  // namespace

CsvImportResult ImportCsv(RecordStore& store, const CurrentUser& user, const QString& dir,
                          const QString& documentsDir, UtilityHost& host) {
    CsvImportResult result;
    host.SetPos(0);
    host.SetStep(1);
    host.SetStatus(QStringLiteral("Reading the csv files..."));
    const auto refused = [&](const QString& text) {
        result.outcome = CsvImportOutcome::Refused;
        result.message = text + QStringLiteral("  Nothing was imported.");
        host.SetStatus(QStringLiteral("Import refused."));
        host.Message(result.message);
        return result;
    };
    const auto failed = [&](const QString& message) {
        result.outcome = CsvImportOutcome::StoreFailed;
        result.message = message;
        host.SetStatus(QStringLiteral("Data access error"));
        host.Message(result.message);
        return result;
    };

    Files files;
    if (auto r = LoadAll(dir, files))
        return refused(r->text);

    // All of it is checked before anything is written; a food day against the stored one, whose
    // meals it joins.
    int total = 0;
    int skipped = 0;
    QString error;
    {
        UserDays days(store, user);
        const Visitor check = [&](const DayVisit& v) -> std::optional<Refusal> {
            ++total;
            if (v.patch->meals.empty())
                return std::nullopt;
            StoreRecord day;
            bool found = false;
            if (!days.Read(v.db, v.date, &day, &found, false, &error))
                return Refusal{};
            bool inOrder = true;
            if (auto r = MergeDay(*v.patch, day, &inOrder))
                return MealsRefusal(v, *r);
            return std::nullopt;
        };
        if (auto r = WalkAll(files, check, &skipped)) {
            if (!error.isEmpty())
                return failed(QStringLiteral("Nothing was imported.  ") + error);
            return refused(r->text);
        }
    }

    // The data as it was, so that an import of the wrong files can be undone.
    QString safetyPath;
    if (!TakeSafetyCopy(store, user.UserName(), documentsDir, kBeforeImport, host.Now(),
                        &safetyPath, &error))
        return failed(QStringLiteral("Nothing was imported: your current data could not be "
                                     "saved first.  ") +
                      error);

    host.SetStatus(QStringLiteral("Importing..."));
    host.SetRange(0, total);
    {
        StoreTransaction transaction(store);
        UserDays days(store, user);
        const Visitor write = [&](const DayVisit& v) -> std::optional<Refusal> {
            StoreRecord day;
            bool found = false;
            if (!days.Read(v.db, v.date, &day, &found, true, &error))
                return Refusal{};
            bool inOrder = true;
            if (auto r = MergeDay(*v.patch, day, &inOrder))
                return MealsRefusal(v, *r);  // not reached: the check saw the same day
            if (!days.Write(v.db, day, found, &error))
                return Refusal{};
            if (!inOrder) {
                FoodRecords food(store, days.Name(v.db));
                if (food.ResortMeals(v.date) != FoodOutcome::Done) {
                    error = food.Messages().join(QLatin1Char(' '));
                    return Refusal{};
                }
            }
            host.StepIt();
            return std::nullopt;
        };
        int skippedAgain = 0;
        std::optional<Refusal> r = WalkAll(files, write, &skippedAgain);
        if (r && error.isEmpty())
            return refused(r->text);
        if (r || !transaction.Commit())
            return failed(QStringLiteral("Nothing was imported.  ") +
                          (error.isEmpty() ? store.LastError() : error));
    }
    result.outcome = CsvImportOutcome::Imported;
    result.days = total;
    host.ReloadPages();
    host.SetRange(0, 100);
    host.SetPos(100);
    host.SetStatus(QStringLiteral("Import successful.  Previous data saved in ") +
                   QFileInfo(safetyPath).fileName());
    result.message = QStringLiteral("Import successful!");
    if (skipped > 0)
        result.message += QStringLiteral(
                              "  %1 line(s) without a date were left out: a day's "
                              "data needs its date.")
                              .arg(skipped);
    host.Message(result.message);
    return result;
}

}  // namespace zel
