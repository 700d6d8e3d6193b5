// The times of a workout as both the strength and the aerobic records keep them: a start
// (hour and minute), an end, and an elapsed time stored as whole minutes with whole days removed
// plus the seconds the elapsed-time field showed.
//
// Times are wall-clock values: QDateTimes in Qt::UTC standing for local wall-clock fields, so
// that no daylight-saving rule ever shifts an elapsed time.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>

namespace zel {

// Stands for empty notes wherever a workout's or a day's notes are shown.
inline const QString kNotesPlaceholder = QStringLiteral("<Click to add Notes>");
// The notes property of the strength and the food day records.
inline constexpr std::uint16_t kIdNotes = 1132;

// Wall-clock date and time (see above).
QDateTime WallClock(const QDate& date, const QTime& time);
QDateTime WallClock(const QDateTime& localNow);  // seconds and milliseconds dropped

// |end - start| as hours and minutes of a day, seconds 0.
QTime ElapsedBetween(const QDateTime& start, const QDateTime& end);
// |end - start| in whole minutes with whole days removed: what the elapsed-minutes property holds.
std::uint16_t ElapsedMinutesBetween(const QDateTime& start, const QDateTime& end);
// The elapsed-time field for stored elapsed minutes and seconds. Seconds outside a minute (a
// damaged record) read as 0.
QTime StoredElapsed(int minutes, int seconds);

// A change to one of a workout page's three time fields, or a press of one of its Now buttons.
enum class TimeChange { Start, End, StartNow, EndNow, Elapsed };
// The fields after the change: a Now button sets its time to now; a new start or end gives a new
// elapsed time; a new elapsed time moves the end.
void ApplyTimeChange(TimeChange change, const QDateTime& localNow, QDateTime& start, QDateTime& end,
                     QTime& elapsed);

}  // namespace zel
