// Compact: deletes the current user's day records that hold nothing worth keeping, as the
// emptiness tests of each record kind decide, then vacuums the store file so that the space
// comes back. Each routine runs in one transaction and never examines the seed record.
//
// Strength days are paired by day key: the A and B records of one day are judged together and
// deleted together, wherever they stand in their databases. A day with any recorded set (any of
// the twelve sets of any body part) is never empty.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "store/StoreRecord.h"

namespace zel {

class CurrentUser;
class RecordStore;
class UtilityHost;
enum class BodyRegion;

enum class EmptyKind {
    Text,      // absent or the empty text
    Notes,     // absent, the empty text or the notes placeholder
    UInt16,    // absent or 0
    Flag,      // absent or 0 (32-bit)
    Double,    // absent or 0.0
    Presence,  // absent
};

struct EmptinessTest {
    std::uint16_t ident;
    EmptyKind kind;
};

// The tests of each record kind. Strength: those of the A record and those of the B record.
std::span<const EmptinessTest> StrengthATests();
std::span<const EmptinessTest> StrengthBTests();
std::span<const EmptinessTest> AerobicTests();
std::span<const EmptinessTest> FoodTests();

// True when the property counts as empty by its test. A property of another kind than the test
// reads counts as content.
bool IsEmptyProp(const StoreRecord& record, const EmptinessTest& test);
bool PassesAll(const StoreRecord& record, std::span<const EmptinessTest> tests);
// A strength day: both records (either may be missing: pass an empty record) pass their tests
// and no set of any body part names an exercise.
bool IsEmptyStrengthDay(const StoreRecord& a, const StoreRecord& b);

// What a routine returns when the store refused a step: it rolled back, deleted nothing, and
// said "Data access error". A missing or empty database gives -1 and is no failure.
inline constexpr int kCompactFailed = -2;

// The three routines; each reports on the status line and returns the records deleted (a day
// of strength counts once), -1 when its databases were missing or empty, or kCompactFailed.
int CompactStrength(RecordStore& store, const CurrentUser& user, BodyRegion region,
                    UtilityHost& host);
int CompactAerobic(RecordStore& store, const CurrentUser& user, UtilityHost& host);
int CompactFood(RecordStore& store, const CurrentUser& user, UtilityHost& host);

// Gives the space of deleted records back to the file system. False and *error on failure.
bool VacuumStore(RecordStore& store, QString* error);

// The Compact button: the pages parked on 1 January 2000, the four routines, the vacuum, the
// pages back on the current day, then "Compact complete!", or, when the store refused a
// routine, a message naming what was not compacted. False in that case.
bool Compact(RecordStore& store, const CurrentUser& user, UtilityHost& host);

}  // namespace zel
