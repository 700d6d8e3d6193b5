// What the today page and the calendar read of the current user's day databases: today's
// workout summary, and a month of calendar cells with the completed workouts and their minutes.
// Both open the databases they need and close them before they return; a missing database,
// record or property counts as nothing done.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace zel {

class CurrentUser;
class RecordStore;

inline const QString kNoWorkoutScheduled = QStringLiteral("No workout scheduled");
inline constexpr int kSummaryCut = 25;

// The day's aerobic exercise names, then "Upper Body" and "Lower Body" for a strength record
// whose first set of its first body part names an exercise, joined by ", ";
// "No workout scheduled" when there is none.
QString WorkoutSummary(RecordStore& store, const CurrentUser& user, const QDate& day);
// Longer than 25 characters: the first 25 followed by "...". A character is what a reader sees
// as one (a letter with its accents, a pair of UTF-16 halves), never cut through.
QString CutSummary(const QString& summary);
// The tab a tap on the summary opens: 0 for none ("No workout scheduled" or empty), 1 upper
// body for a first character "U", 2 lower body for "L", else 3 aerobic.
int TabOfSummary(const QString& summary);

inline constexpr int kCalendarCells = 42;

struct CalendarCell {
    QDate date;
    bool upper = false;
    bool lower = false;
    bool aerobic = false;
    int count = 0;    // kinds of workout done, 0..3
    int minutes = 0;  // elapsed minutes of the completed workouts

    bool operator==(const CalendarCell&) const = default;
};
using CalendarMonth = std::array<CalendarCell, kCalendarCells>;

// The Sunday on or before the 1st of the month. Cells are consecutive calendar days from there,
// whatever the time zone does in between.
QDate FirstCellDate(int year, int month);
// separateStrength is the AsOne setting at 1: the lower-body minutes count even on a day with
// an upper-body workout; otherwise the two are one workout and its minutes count once.
CalendarMonth ReadCalendarMonth(RecordStore& store, const CurrentUser& user, int year, int month,
                                bool separateStrength);

// The shown month after the previous / next month button.
void StepMonth(int& year, int& month, int delta);

inline const QString kOptionUpperBody = QStringLiteral("Upper Body");
inline const QString kOptionLowerBody = QStringLiteral("Lower Body");
inline const QString kOptionAerobic = QStringLiteral("Aerobic");

// The choose-workout options of a cell: "Upper Body", "Lower Body", "Aerobic" for its flags,
// empty texts for the others.
std::array<QString, 3> WorkoutOptions(const CalendarCell& cell);
// The tab of a cell with one kind: upper body if set, else lower body, else aerobic; 0 for a
// cell without a workout.
int TabOfSingleKind(const CalendarCell& cell);
// The tab of a chosen option text; 0 for an empty or unknown text.
int TabOfOption(const QString& option);

}  // namespace zel
