/*
 * Converts between calendar fields and a count of 100 ns ticks since the start of 1601, by date
 * arithmetic alone. ToFileTime and FromFileTime do the work; day keys and times of day are thin
 * wrappers that fill the unused fields with fixed values, so equal inputs give equal numbers. A
 * failure is nullopt when reading a value and 0 when making one.
 */
#include "store/DayKey.h"

#include <chrono>

namespace zel {

namespace {

using namespace std::chrono;
using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;  // FILETIME's 100 ns

constexpr sys_days kEpoch = sys_days{year{1601} / January / 1};
// The platform's SYSTEMTIME stops at year 30827.
constexpr int kLastYear = 30827;

}  // namespace

std::optional<FileTime> ToFileTime(const BrokenDownTime& t) {
    if (t.year < 1601 || t.year > kLastYear || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59 || t.millisecond < 0 || t.millisecond > 999)
        return std::nullopt;
    // Checked before the casts below, since a negative number would become a large unsigned one
    // and chrono's month and day hold only small values.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31)
        return std::nullopt;
    const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                             day{static_cast<unsigned>(t.day)}};
    // Catches days the month lacks: 30 February passes the 1 to 31 test but not this one.
    if (!ymd.ok())
        return std::nullopt;
    const Ticks ticks = duration_cast<Ticks>(sys_days{ymd} - kEpoch) + hours{t.hour} +
                        minutes{t.minute} + seconds{t.second} + milliseconds{t.millisecond};
    return static_cast<FileTime>(ticks.count());
}

std::optional<BrokenDownTime> FromFileTime(FileTime ft) {
    // From 2^63 on, the signed cast below would go negative.
    if (ft >= (FileTime{1} << 63))
        return std::nullopt;
    const Ticks ticks{static_cast<std::int64_t>(ft)};
    const days wholeDays = floor<days>(ticks);
    const year_month_day ymd{kEpoch + wholeDays};
    // The signed range runs on into year 30828, so the year needs its own limit.
    if (static_cast<int>(ymd.year()) > kLastYear)
        return std::nullopt;
    const hh_mm_ss<Ticks> tod{ticks - wholeDays};
    BrokenDownTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(tod.hours().count());
    t.minute = static_cast<int>(tod.minutes().count());
    t.second = static_cast<int>(tod.seconds().count());
    // Drops anything finer than a millisecond, so a value with such a remainder does not convert
    // back to itself.
    t.millisecond = static_cast<int>(duration_cast<milliseconds>(tod.subseconds()).count());
    return t;
}

FileTime DayKey(const QDate& date) {
    return DayKey(date.year(), date.month(), date.day());
}

FileTime DayKey(int year, int month, int day) {
    // For 1601-01-01 this is 43,932.012 s, or 439,320,120,000 ticks.
    return ToFileTime({year, month, day, 12, 12, 12, 12}).value_or(0);
}

std::optional<QDate> DateOfDayKey(FileTime key) {
    const auto t = FromFileTime(key);
    if (!t)
        return std::nullopt;
    return QDate(t->year, t->month, t->day);
}

StoreProperty DayKeyProp(const QDate& date) {
    return StoreProperty::MakeFileTime(kDayKeyIdent, DayKey(date));
}

FileTime TimeOfDayValue(int hour, int minute) {
    return ToFileTime({kSeedYear, kSeedMonth, kSeedDay, hour, minute, 12, 12}).value_or(0);
}

std::optional<QTime> TimeOfDayFromValue(FileTime value) {
    const auto t = FromFileTime(value);
    if (!t)
        return std::nullopt;
    return QTime(t->hour, t->minute);
}

FileTime SeedDayKey() {
    return DayKey(kSeedYear, kSeedMonth, kSeedDay);
}

StoreRecord SeedRecord() {
    StoreRecord record;
    record.AddProp(StoreProperty::MakeFileTime(kDayKeyIdent, SeedDayKey()));
    return record;
}

}  // namespace zel
