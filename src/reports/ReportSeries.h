// The report series: what a report kind reads from the current user's day databases over a
// period that ends today, collected, bounded and averaged (line series) or summed per week
// (weekly bars), returned as plain data for the graph painter.
//
// Days are calendar days: the period's first day is today - (N - 1) days, the weekly windows
// start on calendar days counted back from tomorrow. Records dated after today (planned
// workouts) lie outside every period and are left out of points, bounds, averages and windows.
// Every call opens the databases it needs and closes them before it returns.
#pragma once

#include <QDate>
#include <QStringList>
#include <vector>

#include "reports/ReportKinds.h"
#include "store/StoreProperty.h"

namespace zel {

class CurrentUser;
class RecordStore;

// The names of the exercise filter box: an empty first item, then every name gathered, in the
// order of a sorted list box. Names are only ever added; Reset when the report kind changes.
class ExerciseFilterNames {
public:
    ExerciseFilterNames() { Reset(); }
    void Reset() { names_ = QStringList{QString()}; }
    // Inserts the name at its sorted place; false when the list already holds it (exactly).
    bool Add(const QString& name);
    const QStringList& Names() const { return names_; }
    // Where a new name goes (sorted without regard to case, as the box sorts).
    static bool SortsBefore(const QString& a, const QString& b);

private:
    QStringList names_;
};

struct ReportRequest {
    int kind = -1;      // index into kReportKinds
    int period = 0;     // index into kReportPeriods; anything else is "Error"
    int set = 1;        // strength kinds: 1..12
    QString filter;     // strength and aerobic kinds; empty: no filter
    bool asOne = true;  // workouts per week: upper and lower body on one day count once
    QDate today;
};

struct ReportPoint {
    FileTime day;  // the record's day key
    int dayIndex;  // whole days from the period's first day, 0..N-1
    double value;
};

struct ReportSeries {
    enum class Outcome {
        NoKind,     // no valid kind: nothing is drawn
        Error,      // no valid period: "Error", nothing is drawn
        NoEntries,  // a line series without a point: "No entries found"
        Line,
        Bars,
    };
    Outcome outcome = Outcome::NoKind;
    int days = 0;   // N
    int weeks = 0;  // W
    QDate firstDay;
    QDate today;

    // Line series: points in day order, at most kMaxReportPoints.
    std::vector<ReportPoint> points;
    double low = 0, high = 0;  // the points' bounds: minimum - margin, maximum + margin
    double average = 0;

    // The value scale: whole-number labels (food, strength, bars) or double ones (aerobic
    // distance per day). Food's double kinds label their bounds truncated to whole numbers.
    bool wholeNumberLabels = true;
    double labelLow = 0, labelHigh = 0;

    // Weekly bars: window 1 (oldest) to W; the maximum is the largest value, or 10 when that
    // is below 11.
    std::vector<double> windows;
    double maximum = 0;
    bool sixPerWeekMark = false;  // workouts per week
};

// Runs the request's series over the user's databases. Names met along the way are added to
// filterNames as the exercise filter box gathers them. A database that is missing or cannot be
// read gives no records.
ReportSeries CollectReportSeries(RecordStore& store, const CurrentUser& user,
                                 const ReportRequest& request, ExerciseFilterNames& filterNames);

}  // namespace zel
