// The shared encodings of calendar days and times of day, and the seed record of day databases.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "store/StoreRecord.h"

namespace zel {

inline constexpr std::uint16_t kDayKeyIdent = 64;

struct BrokenDownTime {
    int year = 1601, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const BrokenDownTime&) const = default;
};

// Plain calendar arithmetic, no time zone, as the platform converts system time to file time.
// Returns nullopt for a field out of range (month 13, hour 24, a date before 1601 ...).
std::optional<FileTime> ToFileTime(const BrokenDownTime& t);
std::optional<BrokenDownTime> FromFileTime(FileTime ft);

// The day D at 12:12:12.012; two keys of one day are bit-identical, consecutive days differ
// by 864,000,000,000. Precondition: a valid date from 1601 on.
FileTime DayKey(const QDate& date);
FileTime DayKey(int year, int month, int day);
std::optional<QDate> DateOfDayKey(FileTime key);
StoreProperty DayKeyProp(const QDate& date);

// h:m as 1968-11-29 h:m:12.012. Reading back keeps only hour and minute.
FileTime TimeOfDayValue(int hour, int minute);
std::optional<QTime> TimeOfDayFromValue(FileTime value);  // hour and minute only

inline constexpr int kSeedYear = 1968, kSeedMonth = 11, kSeedDay = 29;
FileTime SeedDayKey();
// The record holding only property 64 = the seed day key.
StoreRecord SeedRecord();

}  // namespace zel
