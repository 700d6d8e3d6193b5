/*
 * Turns the text fields of one CSV line into typed props, sets and meals of a DayPatch. ParseLine
 * drives it: it walks the columns of one source, reads a meal whole at its time column and sends
 * other fields through ParseField, which checks form and range before it stores a prop. A second
 * pass then adds empty texts for the sets and exercises found in use. The helpers return only a
 * reason, and ParseLine adds the file, line, column and value to it. ParseDateText stands apart,
 * because the caller needs the day before it parses the rest.
 */
#include "utilities/CsvImportFields.h"

#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <utility>

#include "aerobic/AerobicRecords.h"
#include "store/DayKey.h"
#include "strength/StrengthRecords.h"

namespace zel::csvimport {

namespace {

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
    // Groups lie 100 idents apart, and the sets fill only the start of each. Offset 7 in a group,
    // with five fields to a set, is field 2 of the set whose base is at offset 5. An ident past
    // the last set of its group is no set field, which is why that is checked before the division.
    if (ident < SetGroupBase(1) || ident >= SetGroupBase(kSetGroupCount + 1))
        return std::nullopt;
    const int inGroup = (ident - SetGroupBase(1)) % 100;
    if (inGroup >= kSetsPerGroup * kFieldsPerSet)
        return std::nullopt;
    return std::pair{static_cast<std::uint16_t>(ident - inGroup % kFieldsPerSet),
                     static_cast<SetField>(inGroup % kFieldsPerSet)};
}

// nullopt means that no limit is listed for the column, not that the value is wrong; ParseField
// then falls back to 0 to 65535.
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
            // The base itself is not a rating, so the test is open at the lower end. kEmptyRating
            // is a permitted value and closes the range.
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

// A number as the export writes it or a spreadsheet saves it again: "80.00", "80", "7.5".
// A sign is read so that a negative value is refused for its range.
std::optional<double> ParseNumber(const QString& text, bool whole) {
    // The anchors make the whole text count, so spaces, a plus sign, an exponent or a thousands
    // comma are refused. As a whole number "80" passes and "80.00" does not; as a decimal both
    // pass, and so do "80." and ".5".
    static const QRegularExpression wholeNumber(QStringLiteral("\\A-?[0-9]+\\z"));
    static const QRegularExpression decimal(
        QStringLiteral("\\A-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\z"));
    if (!(whole ? wholeNumber : decimal).match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The bounds are checked on the double, before the cast, so that a value such as 70000 cannot wrap
// into a valid hour or minute.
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
    // Seconds may be present but must be zero, as a meal keeps only hour and minute: "12:30:00"
    // gives 12:30, while "12:30:15" is refused. For any other seconds ParseTimePart returns
    // nullopt, which also compares unequal to 0.
    if (!h || !m || (parts.size() == 3 && ParseTimePart(parts[2], 0) != 0))
        return std::nullopt;
    return QTime(*h, *m);
}

// One field into the record; an empty field writes nothing. The reason when it is refused.
std::optional<QString> ParseField(FileKind kind, const CsvColumn& c, const QString& text,
                                  StoreRecord& record) {
    // An empty field is a success that stores nothing, so the day's stored value is not touched by
    // this prop. Here nullopt stands for "no objection", the reverse of the parse helpers above.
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
            // One column feeds three props, so all three parts are checked before the first is
            // added.
            if (!h || !m || !s)
                return why;
            record.AddProp(StoreProperty::MakeUInt16(c.ident, *h));
            record.AddProp(StoreProperty::MakeUInt16(c.minute, *m));
            record.AddProp(StoreProperty::MakeUInt16(c.seconds, *s));
            return std::nullopt;
        }
        case CsvFormat::Decimal:
        case CsvFormat::Fixed2: {
            // Despite its name, CsvFormat::Decimal is the whole-number format, stored as a UInt16;
            // Fixed2 takes decimals and is stored as a double.
            const bool whole = c.format == CsvFormat::Decimal;
            const std::optional<double> v = ParseNumber(text, whole);
            if (!v)
                return whole ? QStringLiteral("is not a whole number")
                             : QStringLiteral("is not a number with a point before its decimals");
            // The fallback is the span of a UInt16, so that without a listed range the cast below
            // still cannot overflow. A text of "-5" matches as a number and is turned away here,
            // with the range in the message.
            const Range range = RangeOf(kind, c).value_or(Range{0, 65535});
            if (*v < range.lower || *v > range.upper)
                return OutOfRange(range);
            record.AddProp(whole
                               ? StoreProperty::MakeUInt16(c.ident, static_cast<std::uint16_t>(*v))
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

// Relies on the meal idents forming one block, from the time of the first meal to the last item of
// the last one.
bool IsMealIdent(std::uint16_t ident) {
    return ident >= MealTimeIdent(1) && ident <= MealItemIdent(kMaxMeals, 3);
}

}  // namespace

QString Where(const QString& file, int line) {
    return QStringLiteral("%1, line %2").arg(file).arg(line);
}

std::optional<QDate> ParseDateText(const QString& text, QString* why) {
    // At most nine digits for the year keep toInt from overflowing, so a longer one fails as "not
    // a date" and not with a wrong number.
    static const QRegularExpression date(
        QStringLiteral("\\A([0-9]{1,2})/([0-9]{1,2})/([0-9]{1,9})\\z"));
    const QRegularExpressionMatch m = date.match(text);
    // The text has the month first, QDate takes the year first. QDate also weeds out days that do
    // not exist, such as 2/30/2024. A short year is taken literally: 3/4/99 is the year 99 and
    // fails the range check below, it does not become 1999.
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
    // Compared as store keys, since the key is what would make an imported day collide with the
    // seed record.
    if (DayKey(d) == SeedDayKey()) {
        *why = QStringLiteral(
            "is the day Zelmora keeps for its own first record in every log, "
            "never a day of yours");
        return std::nullopt;
    }
    return d;
}

// header, fields and columns run in parallel, and fields must be at least as long as columns,
// because nothing here checks an index. The patch is added to, not reset, so several calls can
// fill one patch. After a refusal it may hold part of the line.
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
    // Column 0 is the date, which the caller has already read.
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const CsvColumn& c = columns[i];
        if (c.source != only)
            continue;
        const QString& text = fields[static_cast<qsizetype>(i)];
        if (c.format == CsvFormat::MealTime) {
            // The time and the four items that follow it.
            bool held = false;
            // Any one of the five fields makes it a meal, so an item without a time is refused and
            // not silently lost. The four items must directly follow their time in the column
            // table.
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
        // A set is listed once, by its base ident, however many of its fields are filled; MergeDay
        // clears the stored set from that list. Other kinds note the slot instead, and a slot of 0
        // belongs to no exercise.
        if (kind == FileKind::Strength) {
            if (const auto set = SetOf(c.ident);
                set &&
                std::find(patch.sets.begin(), patch.sets.end(), set->first) == patch.sets.end())
                patch.sets.push_back(set->first);
        } else if (c.slot > 0 &&
                   std::find(usedSlots.begin(), usedSlots.end(), c.slot) == usedSlots.end()) {
            usedSlots.push_back(c.slot);
        }
    }
    // Needs its own pass: an empty text column may stand before the field that shows its set or
    // exercise to be in use, so this is known only once the whole line has been read. The FindProp
    // test keeps a text that was read from being overwritten with an empty one.
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const CsvColumn& c = columns[i];
        if (c.source != only || c.format != CsvFormat::Text || patch.props.FindProp(c.ident))
            continue;
        const auto set = kind == FileKind::Strength ? SetOf(c.ident) : std::nullopt;
        const bool held =
            set ? std::find(patch.sets.begin(), patch.sets.end(), set->first) != patch.sets.end()
                : c.slot > 0 &&
                      std::find(usedSlots.begin(), usedSlots.end(), c.slot) != usedSlots.end();
        if (held)
            patch.props.AddProp(StoreProperty::MakeText(c.ident, QString()));
    }
    return std::nullopt;
}

}  // namespace zel::csvimport
