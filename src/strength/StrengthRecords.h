// The strength log's records: per user two databases per body region. The day record of
// database A holds the workout header and set groups 1 and 2, the day record of database B set
// groups 3 to 6. A set group is one body part's twelve sets of five fields at
// base + 5 x (set - 1) + field, base = 6 + 100 x group; it is always written whole (60 properties).
//
// Every operation opens the databases it needs and closes them before it returns. Times are
// wall-clock values (see workout/WorkoutTime.h).
#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "store/StoreRecord.h"
#include "workout/WorkoutTime.h"

namespace zel {

class CurrentUser;
class RecordStore;
class StoreDatabase;

enum class BodyRegion { Upper, Lower };

inline constexpr std::uint16_t kIdStartHour = 102;
inline constexpr std::uint16_t kIdStartMinute = 103;
inline constexpr std::uint16_t kIdElapsedMinutes = 104;
inline constexpr std::uint16_t kIdCompleted = 105;
inline constexpr std::uint16_t kIdElapsedSeconds = 1133;

inline constexpr int kSetGroupCount = 6;
inline constexpr int kSetsPerGroup = 12;
inline constexpr int kFieldsPerSet = 5;

enum class SetField { Exercise = 0, Reps = 1, Weight = 2, Rest = 3, Intensity = 4 };

struct StrengthSet {
    QString exercise;  // empty: no set
    QString reps;
    double weight = 0.0;
    QString rest;
    std::uint16_t intensity = 0;

    bool operator==(const StrengthSet&) const = default;
};
using SetGroup = std::array<StrengthSet, kSetsPerGroup>;

struct BodyPart {
    int exerciseType;  // 1101..1106, 1201..1206
    BodyRegion region;
    int group;         // 1..6
    const char* name;  // "Chest" ...
};

// The body part of an exercise type, or nullptr when the type is none of the twelve.
const BodyPart* FindBodyPart(int exerciseType);
// Below 1200 is the upper body, whatever the number.
inline BodyRegion RegionOfExerciseType(int exerciseType) {
    return exerciseType < 1200 ? BodyRegion::Upper : BodyRegion::Lower;
}
inline int ExerciseTypeOf(BodyRegion region, int group) {
    return (region == BodyRegion::Upper ? 1100 : 1200) + group;
}
inline bool GroupInDatabaseA(int group) {
    return group <= 2;
}
inline std::uint16_t SetGroupBase(int group) {
    return static_cast<std::uint16_t>(6 + 100 * group);
}
// set 1..12
inline std::uint16_t SetFieldIdent(int group, int set, SetField field) {
    return static_cast<std::uint16_t>(SetGroupBase(group) + 5 * (set - 1) +
                                      static_cast<int>(field));
}

// Each of the group's 60 properties present in record replaces the value in sets; absent ones
// leave it as it was.
void ReadSetGroup(const StoreRecord& record, int group, SetGroup& sets);
// Adds all 60 properties of the group, empty sets included.
void AddSetGroup(StoreRecord& record, int group, const SetGroup& sets);
// Set 1's exercise property of the group is present (it may be empty).
bool HasBodyPart(const StoreRecord& record, int group);
// ... and not empty: the body part was trained that day.
bool HasTrainedBodyPart(const StoreRecord& record, int group);

struct WorkoutHeader {
    QDateTime start;  // wall clock
    QDateTime end;    // wall clock
    QTime elapsed;    // 0:00:00 is no elapsed time
    int completed = 0;
    QString notes;

    bool operator==(const WorkoutHeader&) const = default;
};

struct RecordedSet {
    int group;  // 1..6
    int set;    // 1..12
    StrengthSet values;
};

// A day's recorded sets in the order group 1 to 6, set 1 to 12, with the count of each group.
struct RecordedSets {
    std::vector<RecordedSet> rows;
    std::array<int, kSetGroupCount> counts{};

    // The group of list row p (1-based): the first g with p <= count1 + ... + countg, else 6.
    int GroupOfRow(int row) const;
};

enum class RecordOutcome {
    Done,
    NoDayRecord,  // the day record the operation needs is not there
    StoreFailed,  // the store refused; LastError() says why
};

// Finds the record of the day in an open database (SeekEqual on its day key).
RecordOutcome SeekDayRecord(StoreDatabase& db, const QDate& day);

class StrengthRecords {
public:
    StrengthRecords(RecordStore& store, const CurrentUser& user, BodyRegion region);

    BodyRegion Region() const { return region_; }
    const QString& DatabaseA() const { return dbA_; }
    const QString& DatabaseB() const { return dbB_; }
    const QString& DatabaseOfGroup(int group) const {
        return GroupInDatabaseA(group) ? dbA_ : dbB_;
    }

    // Creates A and B where missing, each with its seed record.
    bool EnsureDatabases();
    // Adds the day's A record (start at now's hour and minute, elapsed 0, not completed,
    // the notes placeholder) and B record (day key only) where missing.
    bool EnsureDayRecords(const QDate& day, const QDateTime& now);

    // Absent properties read as: notes the placeholder, completed 0, elapsed seconds 0; without
    // a start hour, start and end are now (seconds 0) and elapsed 0:00:00.
    RecordOutcome ReadHeader(const QDate& day, const QDateTime& now, WorkoutHeader& header);
    // Writes 102 to 105, 1132 and 1133 into the day's A record; every other property stays.
    RecordOutcome WriteHeader(const QDate& day, const WorkoutHeader& header);

    // All 60 properties of the group into the day record of the group's database.
    RecordOutcome WriteSetGroup(const QDate& day, int group, const SetGroup& sets);
    // Removes the group's 60 properties from that day record; every other property stays.
    RecordOutcome DeleteSetGroup(const QDate& day, int group);
    // NoDayRecord when A has no record of the day; a missing B record only shortens the list.
    RecordOutcome ReadRecordedSets(const QDate& day, RecordedSets& sets);

    QString LastError() const { return lastError_; }

private:
    bool EnsureDatabase(const QString& name);
    RecordOutcome Failed(const StoreDatabase& db);
    // Opens a day database and positions it on the day's record.
    RecordOutcome OpenDayRecord(StoreDatabase& db, const QString& name, const QDate& day);

    RecordStore& store_;
    BodyRegion region_;
    QString dbA_;
    QString dbB_;
    QString lastError_;
};

}  // namespace zel
