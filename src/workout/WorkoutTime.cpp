/*
 * Computes the dependent time of a workout from the other two and converts between clock times and
 * the stored minutes. All of it is integer arithmetic on seconds or minutes, where whole days are
 * subtracted and the order of start and end does not matter.
 */
#include "workout/WorkoutTime.h"

namespace zel {

namespace {

std::int64_t AbsSeconds(const QDateTime& start, const QDateTime& end) {
    const std::int64_t s = start.secsTo(end);
    return s < 0 ? -s : s;
}

}  // namespace

QDateTime WallClock(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

// Copies the clock's local fields as they read, without a zone conversion: 9:30:41 local becomes
// 9:30 in UTC terms.
QDateTime WallClock(const QDateTime& localNow) {
    const QTime t = localNow.time();
    return WallClock(localNow.date(), QTime(t.hour(), t.minute()));
}

QTime ElapsedBetween(const QDateTime& start, const QDateTime& end) {
    // For 25 h 30 min 40 s, s is 91840: the hours are 25 - 24 = 1 and the minutes 1530 - 1500 =
    // 30, so the result is 1:30:00.
    const std::int64_t s = AbsSeconds(start, end);
    return QTime(static_cast<int>(s / 3600 - 24 * (s / 86400)),
                 static_cast<int>(s / 60 - 60 * (s / 3600)), 0);
}

std::uint16_t ElapsedMinutesBetween(const QDateTime& start, const QDateTime& end) {
    const std::int64_t s = AbsSeconds(start, end);
    // The remainder is below 1440, so the cast cannot overflow.
    return static_cast<std::uint16_t>(s / 60 - 1440 * (s / 86400));
}

QTime StoredElapsed(int minutes, int seconds) {
    const std::int64_t m = minutes;
    const int hours = static_cast<int>(m * 60 / 3600 - 24 * (m * 60 / 86400));
    const int mins = static_cast<int>(m * 60 / 60 - 60 * (m * 60 / 3600));
    return QTime(hours, mins, seconds >= 0 && seconds < 60 ? seconds : 0);
}

void ApplyTimeChange(TimeChange change, const QDateTime& localNow, QDateTime& start, QDateTime& end,
                     QTime& elapsed) {
    switch (change) {
        case TimeChange::StartNow:
            start = WallClock(localNow);
            elapsed = ElapsedBetween(start, end);
            break;
        case TimeChange::EndNow:
            end = WallClock(localNow);
            elapsed = ElapsedBetween(start, end);
            break;
        case TimeChange::Start:
        case TimeChange::End:
            elapsed = ElapsedBetween(start, end);
            break;
        case TimeChange::Elapsed:
            // The elapsed seconds are kept here, and an end past midnight moves on to the next
            // date.
            end = start.addSecs(QTime(0, 0).secsTo(elapsed));
            break;
    }
}

}  // namespace zel
