// The aerobic log's records: per user one database, Zel2Aerobic + the user's name, with one day
// record per day. A day record holds up to three exercises in fixed slots; a slot is used while
// its exercise-name property is present, and is always written whole (its thirty properties).
// Slot 1 shares its time and notes identifiers with the strength workout header.
//
// Every operation opens the database and closes it before it returns. Times are wall-clock
// values (see workout/WorkoutTime.h). The today page, the calendar and the reports read a day
// with FindDayRecord and then CountExercises / HasSlot / ReadSlot on the record.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

#include "store/StoreRecord.h"
#include "workout/WorkoutTime.h"

namespace zel {

class CurrentUser;
class RecordStore;
class StoreDatabase;

inline constexpr int kAerobicSlots = 3;
inline constexpr int kRatingMinutes = 20;
// The rating of the rating boxes' empty item.
inline constexpr std::uint16_t kEmptyRating = 11;

using Ratings = std::array<std::uint16_t, kRatingMinutes>;
// Minutes 1 to 20 of a new exercise.
inline constexpr Ratings kDefaultRatings = {5, 5, 6, 7, 8, 9, 6, 7, 8,  9,
                                            6, 7, 8, 9, 6, 7, 8, 9, 10, 5};

// The identifiers of one slot. Rating of minute n (1..20) is ratingBase + n.
struct SlotIdents {
    std::uint16_t name;  // string; present = the slot is used
    std::uint16_t ratingBase;
    std::uint16_t distance;        // double
    std::uint16_t heartRate;       // uint16
    std::uint16_t course;          // string
    std::uint16_t startHour;       // uint16
    std::uint16_t startMinute;     // uint16
    std::uint16_t elapsedMinutes;  // uint16, whole days removed
    std::uint16_t elapsedSeconds;  // uint16
    std::uint16_t completed;       // int32
    std::uint16_t notes;           // string

    std::uint16_t Rating(int minute) const {
        return static_cast<std::uint16_t>(ratingBase + minute);
    }
};

// Slot 1..3; nullptr for any other number.
const SlotIdents* FindSlotIdents(int slot);
// The thirty identifiers of a slot, name first. Precondition: slot 1..3.
std::array<std::uint16_t, 30> SlotPropertyIdents(int slot);

// One exercise as the page shows it.
struct AerobicExercise {
    QString name;
    Ratings ratings = kDefaultRatings;
    double distance = 0.0;
    std::uint16_t heartRate = 0;
    QString course;
    QDateTime start;  // wall clock; seconds 0 when stored
    QDateTime end;    // wall clock
    QTime elapsed{0, 0, 0};
    int completed = 0;
    QString notes = kNotesPlaceholder;

    bool operator==(const AerobicExercise&) const = default;
};

// A new exercise: empty name and course, no distance or heart rate, default ratings, start =
// end = now (seconds 0), elapsed 0:00:00, not completed, the notes placeholder.
AerobicExercise NewExercise(const QDateTime& now);

// The slot's exercise-name property is present.
bool HasSlot(const StoreRecord& record, int slot);
// 3 with slot 3, else 2 with slot 2, else 1 (also for a record without slot 1).
int CountExercises(const StoreRecord& record);
// Reads slot (1..3) of a day record into exercise, which starts as NewExercise(now). Notes,
// times and completed are read always (absent: the placeholder; start = end = now, elapsed
// 0:00:00; 0); name, course, ratings, distance and heart rate only while the slot is used (a
// name of another kind reads as empty). day is the record's day: the start is that day at the
// stored hour and minute.
void ReadSlot(const StoreRecord& record, int slot, const QDate& day, const QDateTime& now,
              AerobicExercise& exercise);
// Adds all thirty properties of the slot to record. Precondition: slot 1..3.
void AddSlot(StoreRecord& record, int slot, const AerobicExercise& exercise);

enum class AerobicOutcome {
    Done,
    NoDayRecord,    // the day has no record
    NoPriorRecord,  // creating a day: no earlier record to begin from
    BadSlot,        // a slot number other than 1, 2 or 3
    StoreFailed,    // the store refused; LastError() says why
};

// How a new day record began, for the page's two buttons.
struct DayStart {
    bool fromDefaults = true;  // the prior record had no slot 1 (the seed record)
    int priorCount = 1;        // CountExercises of the prior record
    QString priorSlot2Name;    // empty when the prior record has no slot 2
    QString priorSlot3Name;
};

// What the page does after Remove slot.
enum class AfterRemove {
    EmptyOnlyExercise,  // slot 1 was the only one: nothing removed, the page empties its fields
    ReloadDay,          // slots moved: the page loads the day again (slot 1)
    ShowSlot2,          // slot 3 removed: the page shows slot 2
};

class AerobicRecords {
public:
    AerobicRecords(RecordStore& store, const CurrentUser& user);

    const QString& DatabaseName() const { return dbName_; }

    bool DatabaseExists() const;
    // Creates the database with its seed record when it does not exist.
    bool EnsureDatabase();

    // The day's record (property 64 equal to the day key). A missing database is NoDayRecord
    // here and in every operation that looks for a day, NoPriorRecord for the prior record.
    AerobicOutcome FindDayRecord(const QDate& day, StoreRecord& record);
    // The record with the greatest day key below the day's.
    AerobicOutcome FindPriorRecord(const QDate& day, StoreRecord& record);

    // Writes the slot's thirty properties into the day record; every other property stays.
    // NoDayRecord or BadSlot write nothing.
    AerobicOutcome WriteSlot(const QDate& day, int slot, const AerobicExercise& exercise);

    // For a day without a record: a new record begun from the defaults (the prior record has no
    // slot 1) or from the prior day's slot-1 ratings, in one transaction. *exercise is the new
    // slot 1, *start tells how the day began. NoPriorRecord creates nothing.
    AerobicOutcome CreateDayRecord(const QDate& day, const QDateTime& now, DayStart* start,
                                   AerobicExercise* exercise);

    // Removes the exercise of the slot (1..3) in one transaction: later slots move down as the
    // record's slots decide. NoDayRecord (slot 1 and 2) and, for slot 3, NoDayRecord from the
    // second look-up change nothing.
    AerobicOutcome RemoveSlot(const QDate& day, int slot, AfterRemove* after);

    QString LastError() const { return lastError_; }

private:
    AerobicOutcome Failed(const StoreDatabase& db);
    AerobicOutcome OpenDayRecord(StoreDatabase& db, const QDate& day);

    RecordStore& store_;
    QString dbName_;
    QString lastError_;
};

}  // namespace zel
