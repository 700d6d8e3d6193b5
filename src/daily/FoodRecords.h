// The food and daily log's records: per user one database (Zel2Food + the user's name) with one
// day record per day. A day record holds the fifteen measurement properties, the notes (1132)
// and up to fifteen meals in slots 1..15 (time at 1004 + 6n, items at 1006 + 6n .. 1009 + 6n).
// The meal operations keep the present meals in slots 1..m, without gaps and in time order, by
// sorting them through the database "temp"; each runs in one store transaction, so that a crash
// never leaves a day with half its meals rewritten or a "temp" behind.
//
// Every operation opens the database and closes it before it returns. The messages an operation
// has for the user (the program's fixed texts, or a store error) are in Messages(), in order;
// the caller shows them.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <cstdint>
#include <vector>

#include "store/StoreProperty.h"
#include "workout/WorkoutTime.h"

namespace zel {

class CurrentUser;
class RecordStore;
class StoreDatabase;
class StoreRecord;

inline const QString kTempDatabase = QStringLiteral("temp");
inline constexpr std::uint16_t kIdTempSort = 1010;  // slot 1's time: the sort of "temp"
inline constexpr int kMaxMeals = 15;

inline const QString kMsgRecordNotFound = QStringLiteral("Record not found");
inline const QString kMsgTempError = QStringLiteral("Temporary database error");
inline const QString kMsgErrorWriting = QStringLiteral("Error writing new record");
inline const QString kMsgMaxMeals = QStringLiteral("Max meals exceeded for this day");
inline const QString kMsgDeleteAccess = QStringLiteral("Error accessing food db on item delete");

// The numeric measurements, in the order of kMeasures.
enum class Measure {
    Water,
    Weight,
    BodyFat,
    Waist,
    Sleep,
    Quads,
    Calves,
    Biceps,
    Chest,
    Feeling,
    SleepQuality,
    Systolic,
    Diastolic,
    RestingHeartRate,
};
inline constexpr int kMeasureCount = 14;

struct MeasureInfo {
    Measure measure;
    std::uint16_t ident;
    PropKind kind;      // UInt16 or Double; absent reads as 0
    const char* label;  // as the page names the field
    double lower, upper;
    int decimals;  // 0: a whole number
};
// With the notes (1132), the fifteen properties that a save writes at once.
extern const std::array<MeasureInfo, kMeasureCount> kMeasures;
const MeasureInfo& InfoOf(Measure m);

struct DayMeasurements {
    std::array<double, kMeasureCount> values{};
    QString notes = kNotesPlaceholder;

    double& operator[](Measure m) { return values[static_cast<int>(m)]; }
    double operator[](Measure m) const { return values[static_cast<int>(m)]; }
    bool operator==(const DayMeasurements&) const = default;
};

struct Meal {
    QTime time;  // hour and minute
    QString protein;
    QString carbohydrate;
    QString vegetable;
    QString other;

    bool AllEmpty() const {
        return protein.isEmpty() && carbohydrate.isEmpty() && vegetable.isEmpty() &&
               other.isEmpty();
    }
    bool operator==(const Meal&) const = default;
};

struct FoodDay {
    DayMeasurements measurements;
    std::vector<Meal> meals;  // slots 1..m
};

// Slot n = 1..15.
inline std::uint16_t MealTimeIdent(int slot) {
    return static_cast<std::uint16_t>(1004 + 6 * slot);
}
// item 0 protein, 1 carbohydrate, 2 vegetable, 3 other.
inline std::uint16_t MealItemIdent(int slot, int item) {
    return static_cast<std::uint16_t>(1006 + 6 * slot + item);
}

// The meals of slots 1, 2 ... up to the first slot without a time.
std::vector<Meal> ReadMeals(const StoreRecord& record);
void ReadMeasurements(const StoreRecord& record, DayMeasurements& m);

enum class FoodOutcome {
    Done,
    NoDatabase,
    NoDayRecord,
    Refused,      // a fixed message says why (slot out of range, fifteen meals ...)
    StoreFailed,  // the store refused; the message names the file
};

class FoodRecords {
public:
    FoodRecords(RecordStore& store, QString databaseName);
    FoodRecords(RecordStore& store, const CurrentUser& user);

    const QString& DatabaseName() const { return dbName_; }
    // The messages of the last operation, in the order they arose.
    const QStringList& Messages() const { return messages_; }

    // Creates the database with its seed record when it is missing.
    bool EnsureDatabase();
    FoodOutcome HasDayRecord(const QDate& day);
    // Adds the day record with exactly the day key and the notes placeholder.
    FoodOutcome CreateDayRecord(const QDate& day);

    // Writes the fifteen properties into the day record; the meals stay. Without the database
    // or the day record nothing is written and there is no message.
    FoodOutcome SaveMeasurements(const QDate& day, const DayMeasurements& m);
    // Absent measurements read as 0, absent notes as the placeholder.
    FoodOutcome ReadDay(const QDate& day, FoodDay& out);

    // Each rewrites the day's meals through "temp" in one transaction. A "temp" already there
    // (left from elsewhere) is reported with "Temporary database error", then emptied: its
    // records never reach the day, and the operation goes on. Equal times keep their order.
    FoodOutcome AddMeal(const QDate& day, const Meal& meal);
    FoodOutcome EditMeal(const QDate& day, int slot, const Meal& meal);
    FoodOutcome DeleteMeal(const QDate& day, int slot);
    FoodOutcome ResortMeals(const QDate& day);

private:
    FoodOutcome Refuse(const QString& message);
    FoodOutcome Failed(const StoreDatabase& db);
    FoodOutcome OpenDay(StoreDatabase& db, const QDate& day, const QString& notFound);
    // With the day database on the day record: sorts slots 1..15 (and `extra`) through "temp"
    // into slots 1..k. `clearFirst` removes all 75 meal properties before the sorted ones go in.
    FoodOutcome SortThroughTemp(StoreDatabase& db, const Meal* extra, bool clearFirst);
    FoodOutcome Commit(class StoreTransaction& transaction);

    RecordStore& store_;
    QString dbName_;
    QStringList messages_;
};

// For the today page: the items of the first meal of the day later than now, joined by ", ";
// "No meals planned today" without a day record (or database), "No remaining meals scheduled"
// when no later meal has an item.
QString NextMealText(RecordStore& store, const CurrentUser& user, const QDate& today,
                     const QTime& now);

}  // namespace zel
