/*
 * Checks the conversion between calendar dates and 64-bit time values counted in 100 ns ticks from
 * 1601-01-01. A day's key is the value of 12:12:12.012 on that date, so equal dates give equal
 * keys and neighbouring days lie one day of ticks apart. The seed record and the time-of-day
 * values are tied to the same scheme through the date 1968-11-29.
 */
#include "store/DayKey.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

// 86,400 seconds of 10,000,000 ticks each.
constexpr FileTime kDay = 864'000'000'000;

TEST(DayKeyTest, KnownValuesAndOneKeyPerDay) {
    // 1601-01-01 12:12:12.012 and the well-known 1970-01-01 00:00 of the platform.
    EXPECT_EQ(DayKey(1601, 1, 1), 439'320'120'000ULL);
    EXPECT_EQ(ToFileTime({1970, 1, 1, 0, 0, 0, 0}), 116'444'736'000'000'000ULL);
    EXPECT_EQ(DayKey(1970, 1, 1), 116'444'736'000'000'000ULL + 439'320'120'000ULL);
    // Whatever time of the day a caller starts from, the key is that of the date alone.
    const QDate date(2024, 3, 9);
    EXPECT_EQ(DayKey(QDateTime(date, QTime(0, 0, 1)).date()),
              DayKey(QDateTime(date, QTime(23, 59, 59, 999)).date()));
    EXPECT_EQ(DayKey(date), DayKey(2024, 3, 9));
    EXPECT_EQ(DayKeyProp(date), StoreProperty::MakeFileTime(64, DayKey(2024, 3, 9)));
    EXPECT_EQ(DateOfDayKey(DayKey(date)), date);
}

TEST(DayKeyTest, ConsecutiveDaysDifferByOneDay) {
    // Month ends, year ends and leap days: 2000 has a 29 February, while 1900-02-28 is followed by
    // 1 March.
    const struct {
        int y, m, d;
    } kDays[] = {{1968, 11, 29}, {2023, 1, 31}, {2023, 2, 28}, {2024, 2, 28},  {2024, 2, 29},
                 {1999, 12, 31}, {2000, 2, 29}, {1900, 2, 28}, {2024, 12, 31}, {1601, 1, 1}};
    for (const auto& c : kDays) {
        const QDate date(c.y, c.m, c.d);
        const QDate next = date.addDays(1);
        EXPECT_EQ(DayKey(next) - DayKey(date), kDay) << date.toString(Qt::ISODate).toStdString();
    }
}

TEST(DayKeyTest, BrokenDownTimeRoundTripsAndRejectsBadFields) {
    const BrokenDownTime t{2004, 2, 29, 23, 59, 58, 999};
    ASSERT_TRUE(ToFileTime(t));
    EXPECT_EQ(FromFileTime(*ToFileTime(t)), t);
    const BrokenDownTime bad[] = {{1900, 2, 29, 0, 0, 0, 0},  {2023, 13, 1, 0, 0, 0, 0},
                                  {2023, 4, 31, 0, 0, 0, 0},  {2023, 1, 1, 24, 0, 0, 0},
                                  {2023, 1, 1, 0, 60, 0, 0},  {2023, 1, 1, 0, 0, 0, 1000},
                                  {1600, 12, 31, 0, 0, 0, 0}, {2023, 0, 1, 0, 0, 0, 0}};
    for (const auto& b : bad)
        EXPECT_FALSE(ToFileTime(b)) << b.year << "-" << b.month;
    // A value with the top bit set would be negative as a signed 64-bit number and has no
    // broken-down form.
    EXPECT_FALSE(FromFileTime(FileTime{1} << 63));
}

TEST(DayKeyTest, TimeOfDayAndSeed) {
    const FileTime v = TimeOfDayValue(7, 45);
    EXPECT_EQ(FromFileTime(v), (BrokenDownTime{1968, 11, 29, 7, 45, 12, 12}));
    EXPECT_EQ(TimeOfDayFromValue(v), QTime(7, 45));
    // Midnight keeps the 12.012 seconds of the key, so it lies 12 h 12 min, or 43,920 seconds,
    // before it.
    EXPECT_EQ(TimeOfDayValue(0, 0), SeedDayKey() - (12 * 3600 + 12 * 60) * 10'000'000ULL);
    StoreRecord seed = SeedRecord();
    ASSERT_EQ(seed.PropCount(), 1);
    EXPECT_EQ(seed.FileTimeAt(64), DayKey(1968, 11, 29));
    EXPECT_LT(SeedDayKey(), DayKey(1968, 11, 30));
}

}  // namespace
}  // namespace zel
