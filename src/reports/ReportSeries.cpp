/*
 * Turns a report request into the numbers that the painter draws. The entry function checks the
 * request, fixes the days and opens a read transaction, then hands over to one of two collectors:
 * one makes a point per day record, the other a total per seven-day window. Both read the
 * databases through ReadDays, whose visitor returns false to end the walk. On the way they add
 * exercise names to a list that the caller owns and that outlives the single request.
 */
#include "reports/ReportSeries.h"

#include <algorithm>
#include <cmath>

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/StoreDatabase.h"

namespace zel {

namespace {

// A day in FileTime's 100-nanosecond ticks: 86,400 seconds of 10,000,000 ticks.
constexpr FileTime kDayTicks = 864'000'000'000ULL;
constexpr std::uint16_t kIdCompleted = 105;

struct AerobicSlot {
    std::uint16_t name, distance, completed;
};
// The completed marks do not follow the step of 100 that names and distances have, hence a table
// and not a formula.
constexpr AerobicSlot kAerobicSlots[] = {{701, 722, 105}, {801, 822, 1144}, {901, 922, 1145}};

// A missing property counts as not completed, as does any value other than 1.
bool IsOne(const StoreRecord& r, std::uint16_t ident) {
    const auto v = r.Int32At(ident);
    return v && *v == 1;
}

// Reads one database in day-key order over [from, to): each record with its day key.
template <typename Visit>
void ReadDays(RecordStore& store, const QString& name, FileTime from, FileTime to, Visit visit) {
    StoreDatabase db(store);
    // A database that does not open reads as one without records, so the report comes out empty
    // and not as an error.
    if (!db.Open(name, PropKind::FileTime, kDayKeyIdent))
        return;
    // One statement steps over the period, however long the history before it.
    db.WalkFrom(StoreProperty::MakeFileTime(kDayKeyIdent, from), [&](const StoreRecord& r) {
        const FileTime key = r.FileTimeAt(kDayKeyIdent).value_or(0);
        return key < to && visit(r, key);  // sorted: everything after lies later still
    });
}

// Completed distances of an aerobic day record as kinds 26 and 27 count them.
double AerobicDistance(const StoreRecord& r, const QString& filter) {
    // Only completed slots with a distance count. With 3.1 completed, 2.0 not completed and 4.0
    // completed the sum is 7.1; a filter that names just the first slot's exercise makes it 3.1.
    // The filter compares the exact text, case included.
    double sum = 0.0;
    for (const AerobicSlot& s : kAerobicSlots) {
        const auto distance = r.DoubleAt(s.distance);
        if (!IsOne(r, s.completed) || !distance)
            continue;
        if (!filter.isEmpty() && r.TextAt(s.name).value_or(QString()) != filter)
            continue;
        sum += *distance;
    }
    return sum;
}

// Takes no filter on purpose of the list: the names of other exercises must stay on offer while
// one is selected. With needDistance a completed slot without a distance adds no name.
void AddAerobicNames(const StoreRecord& r, bool needDistance, ExerciseFilterNames& names) {
    for (const AerobicSlot& s : kAerobicSlots) {
        if (!IsOne(r, s.completed) || (needDistance && !r.DoubleAt(s.distance)))
            continue;
        const QString name = r.TextAt(s.name).value_or(QString());
        if (!name.isEmpty())
            names.Add(name);
    }
}

struct LineCollector {
    ReportSeries& series;
    FileTime firstKey;
    double minimum, maximum;
    double sum = 0.0;

    // False once the cap is reached.
    bool Add(FileTime key, double value) {
        if (series.points.size() >= static_cast<std::size_t>(kMaxReportPoints))
            return false;
        // Days since the first one, so that gaps keep their width on the graph: a key two days
        // after firstKey gives 2, whatever number of points lies between.
        series.points.push_back({key, static_cast<int>((key - firstKey) / kDayTicks), value});
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
        sum += value;
        return true;
    }
};

void CollectLine(RecordStore& store, const CurrentUser& user, const ReportKind& kind,
                 const ReportRequest& request, ExerciseFilterNames& names, ReportSeries& series) {
    const FileTime firstKey = DayKey(series.firstDay);
    // The end is exclusive, so it is tomorrow's key that lets today's record in.
    const FileTime endKey = DayKey(series.today.addDays(1));
    const bool doubles = kind.series == ReportSeriesKind::AerobicPerDay ||
                         (kind.series == ReportSeriesKind::Food && kind.type == PropKind::Double);
    LineCollector line{series, firstKey, doubles ? 999.9 : 999.0, 0.0};
    const QString db = user.DbName(kind.source);

    switch (kind.series) {
        case ReportSeriesKind::Food:
            ReadDays(store, db, firstKey, endKey, [&](const StoreRecord& r, FileTime key) {
                const double v = kind.type == PropKind::UInt16
                                     ? r.UInt16At(kind.property).value_or(0)
                                     : r.DoubleAt(kind.property).value_or(0.0);
                // A missing value reads as 0 and 0 means no entry: the day is passed over and the
                // walk goes on. Otherwise Add decides, and its false at the cap ends the walk.
                return v == 0 || line.Add(key, v);
            });
            break;
        case ReportSeriesKind::Strength: {
            // A set takes five properties, with the weight two after the exercise: for base 106,
            // set 3 reads the exercise at 116 and the weight at 118.
            const auto exerciseId =
                static_cast<std::uint16_t>(kind.property + 5 * (request.set - 1));
            const auto weightId = static_cast<std::uint16_t>(exerciseId + 2);
            ReadDays(store, db, firstKey, endKey, [&](const StoreRecord& r, FileTime key) {
                const auto weight = r.DoubleAt(weightId);
                if (!weight)
                    return true;
                // Whole numbers only; trunc keeps huge stored values defined.
                const double v = std::trunc(*weight);
                const QString exercise = r.TextAt(exerciseId).value_or(QString());
                // The test is on the truncated weight, so 0.5 is passed over like 0, while 162.5
                // is drawn as 162.
                if (v == 0 || (!request.filter.isEmpty() && exercise != request.filter))
                    return true;
                if (!line.Add(key, v))
                    return false;
                // Reached for drawn points alone. Under a filter this adds no other names; those
                // gathered by earlier paints are still in the list.
                names.Add(exercise);
                return true;
            });
            break;
        }
        case ReportSeriesKind::AerobicPerDay:
            ReadDays(store, db, firstKey, endKey, [&](const StoreRecord& r, FileTime key) {
                const double v = AerobicDistance(r, request.filter);
                if (v == 0.0)
                    return true;
                if (!line.Add(key, v))
                    return false;
                // The day is drawn if its filtered distance is not 0, but then the names of its
                // other completed slots are added too.
                AddAerobicNames(r, false, names);
                return true;
            });
            break;
        default:
            break;
    }

    // Leaves before the average below, which would divide by zero, and before the untouched start
    // values could become bounds.
    if (series.points.empty()) {
        series.outcome = ReportSeries::Outcome::NoEntries;
        return;
    }
    series.outcome = ReportSeries::Outcome::Line;
    // Weights from 175 to 184 with a margin of 10 give bounds of 165 and 194.
    series.low = line.minimum - kind.margin;
    series.high = line.maximum + kind.margin;
    series.average = line.sum / static_cast<double>(series.points.size());
    series.wholeNumberLabels = kind.series != ReportSeriesKind::AerobicPerDay;
    // Just the labels lose their fraction; the bounds keep it. A low of 13.4 is labelled from 13.
    series.labelLow = series.wholeNumberLabels ? std::trunc(series.low) : series.low;
    series.labelHigh = series.wholeNumberLabels ? std::trunc(series.high) : series.high;
}

void CollectWeeks(RecordStore& store, const CurrentUser& user, const ReportKind& kind,
                  const ReportRequest& request, ExerciseFilterNames& names, ReportSeries& series) {
    // Windows are counted back from tomorrow, so the last one ends with today.
    const QDate reference = series.today.addDays(1);
    series.windows.assign(static_cast<std::size_t>(series.weeks), 0.0);
    for (int k = 1; k <= series.weeks; ++k) {
        // Oldest window first: with four weeks, k = 1 starts 28 days before tomorrow and k = 4
        // starts 7 days before it.
        const QDate start = reference.addDays(-7 * (series.weeks - k + 1));
        const FileTime from = DayKey(start), to = DayKey(start.addDays(7));
        // The vector has its full size already, so this reference stays valid while the visitors
        // below add to it.
        double& value = series.windows[static_cast<std::size_t>(k - 1)];
        if (kind.series == ReportSeriesKind::AerobicPerWeek) {
            ReadDays(store, user.DbName(UserDb::Aerobic), from, to,
                     [&](const StoreRecord& r, FileTime) {
                         value += AerobicDistance(r, request.filter);
                         AddAerobicNames(r, true, names);
                         return true;
                     });
            continue;
        }
        // Each completed slot is a workout of its own, so one day can add up to three.
        ReadDays(store, user.DbName(UserDb::Aerobic), from, to,
                 [&](const StoreRecord& r, FileTime) {
                     for (const AerobicSlot& s : kAerobicSlots)
                         value += IsOne(r, s.completed) ? 1 : 0;
                     return true;
                 });
        ReadDays(store, user.DbName(UserDb::UpperA), from, to, [&](const StoreRecord& r, FileTime) {
            value += IsOne(r, kIdCompleted) ? 1 : 0;
            return true;
        });
        // A second handle on the upper-body database, for seeks by day during the walk over the
        // lower-body one. If it is not wanted or does not open, lower-body days count for
        // themselves.
        StoreDatabase upper(store);
        const bool upperOpen = request.asOne && upper.Open(user.DbName(UserDb::UpperA),
                                                           PropKind::FileTime, kDayKeyIdent);
        ReadDays(
            store, user.DbName(UserDb::LowerA), from, to, [&](const StoreRecord& r, FileTime key) {
                if (!IsOne(r, kIdCompleted))
                    return true;
                // With both halves completed on one day, the upper-body walk has added 1 already
                // and this day adds nothing; without asOne the day would come to 2.
                if (upperOpen && upper.SeekEqual(StoreProperty::MakeFileTime(kDayKeyIdent, key))) {
                    StoreRecord u;
                    if (upper.ReadCurrent(u) && u.Int32At(kIdCompleted).value_or(0) != 0)
                        return true;  // the upper-body workout of the day counted it
                }
                value += 1;
                return true;
            });
    }
    // Needs at least one window, which holds because the period table has no row with fewer than
    // one week.
    const double largest = *std::max_element(series.windows.begin(), series.windows.end());
    // A largest value of 7 gives a scale up to 10, one of 14 a scale up to 14. A period without
    // any workouts is still drawn as bars on the scale of 10, not as "No entries found".
    series.maximum = largest < 11 ? 10 : largest;
    series.outcome = ReportSeries::Outcome::Bars;
    series.wholeNumberLabels = true;
    series.labelLow = 0;
    series.labelHigh = std::trunc(series.maximum);
    series.sixPerWeekMark = kind.series == ReportSeriesKind::WorkoutsPerWeek;
}

}  // namespace

// Names that differ just in case are put in a fixed order by the second comparison, so the sort
// has no ties between different names.
bool ExerciseFilterNames::SortsBefore(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

bool ExerciseFilterNames::Add(const QString& name) {
    // The check is case-sensitive: "Running" and "running" are two entries, next to each other in
    // the list.
    if (names_.contains(name))
        return false;
    // The binary search relies on the list being sorted, so names must enter through here.
    const auto at = std::upper_bound(names_.begin(), names_.end(), name, SortsBefore);
    names_.insert(at, name);
    return true;
}

ReportSeries CollectReportSeries(RecordStore& store, const CurrentUser& user,
                                 const ReportRequest& request, ExerciseFilterNames& names) {
    ReportSeries series;
    const ReportKind* kind = ReportKindAt(request.kind);
    if (!kind)
        return series;
    const ReportPeriod* period = ReportPeriodAt(request.period);
    // The set is checked for strength kinds alone, the others do not use it. A set outside 1 to 12
    // would lead to properties beyond the group's sets.
    if (!period || !request.today.isValid() ||
        (kind->series == ReportSeriesKind::Strength &&
         (request.set < 1 || request.set > kReportSetCount))) {
        series.outcome = ReportSeries::Outcome::Error;
        return series;
    }
    series.days = period->days;
    series.weeks = period->weeks;
    series.today = request.today;
    // The series' seeks share one lock and one snapshot of the file.
    const StoreReadTransaction snapshot(store);
    // Today is one of the days, hence the -1: "Past Week" starts six days ago.
    series.firstDay = request.today.addDays(-(period->days - 1));
    if (kind->form == ReportForm::Line)
        CollectLine(store, user, *kind, request, names, series);
    else
        CollectWeeks(store, user, *kind, request, names, series);
    return series;
}

}  // namespace zel
