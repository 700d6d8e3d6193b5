/*
 * Runs the food log's records against a store on disk: creating a day, saving its measurements,
 * adding, editing, deleting and re-sorting its meals, and wording the next meal. The fixture makes
 * the database and one day record before a test body runs. The tests then act through the records
 * object and mostly read the raw day record back, so property identifiers and types are checked
 * along with values. Several also check that the temporary database is gone after a success, a
 * refusal or a kill. The last test closes the store so that a child process can write to the same
 * path, and reopens it before looking.
 */
#include "daily/FoodRecords.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "store/RegistryValues.h"

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthTestData.h"
#include "support/KilledWriter.h"
#include "support/TempStore.h"

namespace zel {
namespace {

using test::IdentRange;
using test::Idents;
using test::ReadDayRecord;

// The one day the fixture creates. Days reached from it with addDays have no record, which the
// refusal checks rely on.
const QDate kDay(2026, 3, 14);
const QString kDb = QStringLiteral("Zel2Food");

// Texts left out become empty strings, not missing ones, and an empty text is still written as a
// property of the meal.
Meal At(int h, int m, const char* protein, const char* carb = "", const char* veg = "",
        const char* other = "") {
    return {QTime(h, m), QString::fromLatin1(protein), QString::fromLatin1(carb),
            QString::fromLatin1(veg), QString::fromLatin1(other)};
}

std::vector<QTime> Times(const std::vector<Meal>& meals) {
    std::vector<QTime> out;
    for (const Meal& m : meals)
        out.push_back(m.time);
    return out;
}

class FoodRecordsTest : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT macros return from the function, which a constructor
    // cannot do. A failed setup is therefore reported while the test body still runs.
    FoodRecordsTest() {
        EXPECT_TRUE(records.EnsureDatabase());
        EXPECT_EQ(records.CreateDayRecord(kDay), FoodOutcome::Done);
    }
    RecordStore& store() { return temp_.store(); }
    // Reads the record afresh on every call, so a copy taken before an operation can be compared
    // with the state after it. A day without a record fails the test but yields an empty record,
    // so the caller goes on without touching an empty optional.
    StoreRecord Stored(const QDate& day = kDay) {
        auto r = ReadDayRecord(store(), kDb, day);
        EXPECT_TRUE(r.has_value());
        return r.value_or(StoreRecord{});
    }
    std::vector<Meal> Meals() { return ReadMeals(Stored()); }
    // Demands silence as well as success. A test that expects Done together with a message has to
    // call AddMeal itself, as the left-over "temp" test does.
    void Add(const Meal& m) {
        EXPECT_EQ(records.AddMeal(kDay, m), FoodOutcome::Done);
        EXPECT_TRUE(records.Messages().isEmpty()) << records.Messages().join("|").toStdString();
    }
    bool TempExists() { return StoreDatabase::Exists(store(), kTempDatabase); }

    // Must stay above records: members are built in the order they are declared, and records takes
    // the store that temp_ owns.
    test::TempStore temp_;
    FoodRecords records{temp_.store(), kDb};
};

TEST_F(FoodRecordsTest, DatabaseHasSeedAndNewDayHoldsOnlyKeyAndPlaceholder) {
    StoreDatabase db(store());
    ASSERT_TRUE(db.Open(kDb));
    EXPECT_EQ(db.Type(), kDatabaseType);
    EXPECT_EQ(db.SortIdent(), kDayKeyIdent);
    StoreRecord seed;
    ASSERT_TRUE(db.ReadCurrent(seed));
    EXPECT_EQ(seed, SeedRecord());
    db.Close();

    // A new day carries no measurement or meal properties at all, only the key at 64 and the notes
    // at 1132.
    EXPECT_EQ(Idents(Stored()), (std::vector<int>{64, 1132}));
    EXPECT_EQ(Stored().TextAt(1132), kNotesPlaceholder);
    FoodDay day;
    ASSERT_EQ(records.ReadDay(kDay, day), FoodOutcome::Done);
    EXPECT_EQ(day.measurements, DayMeasurements{});
    EXPECT_EQ(day.measurements.notes, kNotesPlaceholder);
    EXPECT_TRUE(day.meals.empty());

    // Per user: the name is appended.
    CurrentUser ann;
    test::TempStore other;
    QString error;
    auto registry = RegistryValues::OpenIniFile(other.dir() + "/s.ini", &error);
    ann.SetCurrentUser("Ann", *registry);
    EXPECT_EQ(FoodRecords(other.store(), ann).DatabaseName(), "Zel2FoodAnn");
}

TEST_F(FoodRecordsTest, SaveWritesTheFifteenPropertiesWithTheirTypesAndLeavesMeals) {
    // A meal is stored first so that the property count below can show that saving the
    // measurements left it alone.
    Add(At(8, 0, "Eggs"));
    DayMeasurements m;
    m[Measure::Water] = 8;
    m[Measure::Weight] = 182;
    // The fractions used here (14.5, 7.5, 33.5, 15.25) have exact binary forms, so they can be
    // compared for equality after the round trip.
    m[Measure::BodyFat] = 14.5;
    m[Measure::Sleep] = 7.5;
    m[Measure::Waist] = 33.5;
    m[Measure::Quads] = 24;
    m[Measure::Calves] = 15;
    m[Measure::Biceps] = 15.25;
    m[Measure::Chest] = 42;
    m[Measure::Feeling] = 7;
    m[Measure::SleepQuality] = 6;
    m[Measure::Systolic] = 120;
    m[Measure::Diastolic] = 80;
    m[Measure::RestingHeartRate] = 58;
    m.notes = "Good day";
    ASSERT_EQ(records.SaveMeasurements(kDay, m), FoodOutcome::Done);
    const StoreRecord r = Stored();
    // These seven are stored as 16-bit whole numbers and the seven in the next loop as doubles.
    // With the notes they make the fifteen of the test's name.
    for (int id : {1001, 1002, 1152, 1153, 1154, 1155, 1156})
        EXPECT_TRUE(r.UInt16At(id)) << id;
    for (int id : {1003, 1146, 1147, 1148, 1149, 1150, 1151})
        EXPECT_TRUE(r.DoubleAt(id)) << id;
    EXPECT_EQ(r.UInt16At(1002), 182);
    EXPECT_EQ(r.DoubleAt(1150), 15.25);
    EXPECT_EQ(r.TextAt(1132), "Good day");
    // The meal counts five: its time and four texts, three of them empty. The total of 21 would be
    // lower if empty texts were skipped.
    EXPECT_EQ(r.PropCount(), 2 + 14 + 5);  // key, notes, measures, one meal
    FoodDay day;
    ASSERT_EQ(records.ReadDay(kDay, day), FoodOutcome::Done);
    EXPECT_EQ(day.measurements, m);
    EXPECT_EQ(day.meals.size(), 1u);

    // No day record, or no database: nothing written, nothing said.
    EXPECT_EQ(records.SaveMeasurements(kDay.addDays(1), m), FoodOutcome::NoDayRecord);
    EXPECT_TRUE(records.Messages().isEmpty());
    EXPECT_FALSE(ReadDayRecord(store(), kDb, kDay.addDays(1)));
    FoodRecords missing(store(), "Zel2FoodNobody");
    EXPECT_EQ(missing.SaveMeasurements(kDay, m), FoodOutcome::NoDatabase);
    EXPECT_TRUE(missing.Messages().isEmpty());
    EXPECT_FALSE(StoreDatabase::Exists(store(), "Zel2FoodNobody"));
}

TEST_F(FoodRecordsTest, MealsAreKeptInTimeOrderAtTheirSlots) {
    // Entered out of order on purpose: the second meal has to go in before the first, the third
    // after both.
    Add(At(12, 30, "Chicken", "Rice", "Salad", "Tea"));
    Add(At(8, 0, "Eggs"));
    Add(At(19, 15, "", "", "", "Vitamins"));
    EXPECT_EQ(Times(Meals()), (std::vector<QTime>{{8, 0}, {12, 30}, {19, 15}}));
    // A slot spans six identifiers, starting at 1010 for slot 1, so slot n starts at 1010 + 6 * (n
    // - 1): slot 2 at 1016, slot 3 at 1022. The time comes first, the second identifier stays
    // unused and the four texts follow.
    const StoreRecord r = Stored();
    // Slot 2 at 1016 .. 1021, 1017 unused; its time as 1968-11-29 12:30:12.012.
    EXPECT_EQ(r.FileTimeAt(1016), TimeOfDayValue(12, 30));
    EXPECT_EQ(r.TextAt(1018), "Chicken");
    EXPECT_EQ(r.TextAt(1019), "Rice");
    EXPECT_EQ(r.TextAt(1020), "Salad");
    EXPECT_EQ(r.TextAt(1021), "Tea");
    EXPECT_FALSE(r.FindProp(1017));
    EXPECT_EQ(r.TextAt(1024), "");  // slot 3's protein, empty
    EXPECT_EQ(r.TextAt(1027), "Vitamins");
    EXPECT_FALSE(TempExists());

    // Slot 1 from 08:00 to 20:00 moves last.
    ASSERT_EQ(records.EditMeal(kDay, 1, At(20, 0, "Steak")), FoodOutcome::Done);
    std::vector<Meal> meals = Meals();
    // The slot passed to EditMeal is the one held before the edit; the new time then decides where
    // the meal ends up. The two later meals each move up one slot.
    EXPECT_EQ(Times(meals), (std::vector<QTime>{{12, 30}, {19, 15}, {20, 0}}));
    EXPECT_EQ(meals[2].protein, "Steak");
    EXPECT_EQ(meals[0].protein, "Chicken");
    EXPECT_FALSE(TempExists());

    // Slot 2 of three deleted: no gap, slot 3's identifiers gone.
    ASSERT_EQ(records.DeleteMeal(kDay, 2), FoodOutcome::Done);
    // After the edit above the slots were 12:30 Chicken, 19:15 Vitamins and 20:00 Steak, so the
    // meal deleted is the one at 19:15.
    meals = Meals();
    ASSERT_EQ(meals.size(), 2u);
    EXPECT_EQ(meals[0].protein, "Chicken");
    EXPECT_EQ(meals[1].protein, "Steak");
    const StoreRecord after = Stored();
    for (int id = 1022; id <= 1027; ++id)
        EXPECT_FALSE(after.FindProp(static_cast<std::uint16_t>(id))) << id;
    EXPECT_FALSE(TempExists());
}

TEST_F(FoodRecordsTest, EqualTimesKeepTheOrderEntered) {
    Add(At(9, 0, "First"));
    Add(At(7, 0, "Early"));
    Add(At(9, 0, "Second"));
    Add(At(9, 0, "Third"));
    // Adding already put the meals in order; sorting them once more must leave the three at 9:00
    // as they are, which an unstable sort would not guarantee.
    ASSERT_EQ(records.ResortMeals(kDay), FoodOutcome::Done);
    std::vector<QString> order;
    for (const Meal& m : Meals())
        order.push_back(m.protein);
    EXPECT_EQ(order, (std::vector<QString>{"Early", "First", "Second", "Third"}));
}

TEST_F(FoodRecordsTest, RefusalsAndTheirMessagesChangeNothing) {
    // Fills the day to its limit of fifteen, from 6:05 to 20:05, so the hours stay valid.
    for (int i = 0; i < kMaxMeals; ++i)
        Add(At(6 + i, 5, "P"));
    const StoreRecord full = Stored();
    EXPECT_EQ(records.AddMeal(kDay, At(23, 0, "Sixteenth")), FoodOutcome::Refused);
    EXPECT_EQ(records.Messages(), QStringList{kMsgMaxMeals});
    EXPECT_EQ(Stored(), full);

    struct Case {
        std::function<FoodOutcome()> op;
        QString message;
    };
    const QDate none = kDay.addDays(3);
    // The operations run later, in the loop. A slot outside 1 to 15 gets the same message as a
    // full day, while deleting from a missing day has a message of its own.
    const Case cases[] = {
        {[&] { return records.AddMeal(none, At(8, 0, "X")); }, kMsgRecordNotFound},
        {[&] { return records.EditMeal(none, 1, At(8, 0, "X")); }, kMsgRecordNotFound},
        {[&] { return records.ResortMeals(none); }, kMsgRecordNotFound},
        {[&] { return records.DeleteMeal(none, 1); }, kMsgDeleteAccess},
        {[&] { return records.EditMeal(kDay, 0, At(8, 0, "X")); }, kMsgMaxMeals},
        {[&] { return records.EditMeal(kDay, 16, At(8, 0, "X")); }, kMsgMaxMeals},
        {[&] { return records.DeleteMeal(kDay, 0); }, kMsgMaxMeals},
        {[&] { return records.DeleteMeal(kDay, 16); }, kMsgMaxMeals},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.op(), FoodOutcome::Done);
        // Exactly one message is expected although the same records object serves the whole loop,
        // so an operation must drop the messages of the one before it.
        EXPECT_EQ(records.Messages(), QStringList{c.message});
        EXPECT_EQ(Stored(), full);
        EXPECT_FALSE(ReadDayRecord(store(), kDb, none));
        EXPECT_FALSE(TempExists());
    }
}

TEST_F(FoodRecordsTest, LeftOverTempIsReportedAndNeverBringsItsMealsIn) {
    Add(At(12, 0, "Lunch"));
    // A "temp" from elsewhere, holding a meal of its own.
    ASSERT_TRUE(StoreDatabase::Create(store(), kTempDatabase, kDatabaseType, PropKind::FileTime,
                                      kIdTempSort));
    {
        // The block ends the life of t before AddMeal needs a database of this name for itself.
        StoreDatabase t(store());
        ASSERT_TRUE(t.Open(kTempDatabase));
        StoreRecord foreign;
        // Uses slot 1's identifiers and a time earlier than both real meals, so if it leaked in it
        // would head the list below.
        foreign.AddProp(StoreProperty::MakeFileTime(1010, TimeOfDayValue(6, 0)));
        foreign.AddProp(StoreProperty::MakeText(1012, "Foreign"));
        ASSERT_TRUE(t.AddRecord(foreign));
    }
    EXPECT_EQ(records.AddMeal(kDay, At(8, 0, "Breakfast")), FoodOutcome::Done);
    // The left-over database is reported, yet the meal is still added: the message does not mean
    // failure here.
    EXPECT_EQ(records.Messages(), QStringList{kMsgTempError});
    std::vector<QString> order;
    for (const Meal& m : Meals())
        order.push_back(m.protein);
    EXPECT_EQ(order, (std::vector<QString>{"Breakfast", "Lunch"}));
    EXPECT_FALSE(TempExists());
}

TEST_F(FoodRecordsTest, NextMealTextForTheTodayPage) {
    CurrentUser user;  // the default user: Zel2Food
    EXPECT_EQ(NextMealText(store(), user, kDay.addDays(1), QTime(9, 0)), "No meals planned today");
    Add(At(8, 0, "Eggs"));
    Add(At(12, 30, "Chicken", "", "Salad", "Tea"));
    // At 9:00 the 8:00 meal is past, so the 12:30 one is next. Its empty second text is left out
    // together with its comma.
    EXPECT_EQ(NextMealText(store(), user, kDay, QTime(9, 0)), "Chicken, Salad, Tea");
    EXPECT_EQ(NextMealText(store(), user, kDay, QTime(12, 29)), "Chicken, Salad, Tea");
    // A meal is next only while its time is still ahead: 12:29 shows it, 12:30 no longer does.
    EXPECT_EQ(NextMealText(store(), user, kDay, QTime(12, 30)), "No remaining meals scheduled");
}

// The child re-sorts one day's meals over and over until it is killed; whenever it dies, the
// day holds its meals whole, in order, and no "temp".
TEST_F(FoodRecordsTest, KilledDuringResortsLeavesTheDayBeforeOrAfter) {
    const QString path = temp_.path();
    // Each meal's protein names its minute of the day.
    auto minuteOf = [](const QTime& t) { return t.hour() * 60 + t.minute(); };
    // Ten meals from 6:00 to 15:00, named P360 to P900.
    for (int i = 0; i < 10; ++i)
        Add(At(6 + i, 0, qPrintable(QStringLiteral("P%1").arg((6 + i) * 60))));
    temp_.Close();

    // The writer returns 0 after a completed edit, 3 if the day could not be read and 4 if the
    // edit was not done, so a failing child can be told from a killed one.
    ASSERT_NO_FATAL_FAILURE(test::KillWriterAfter(path, 40, [&](RecordStore& store) {
        // Slot 1 (the earliest) moves a minute past the last.
        StoreRecord day;
        {
            StoreDatabase db(store);
            if (!db.Open(kDb) || !db.SeekEqual(DayKeyProp(kDay)) || !db.ReadCurrent(day))
                return 3;
        }
        std::vector<Meal> meals = ReadMeals(day);
        Meal m = meals.front();
        // On the first pass the 6:00 meal moves to minute 901, which is 15:01, and is renamed
        // P901. Going one past the last keeps the times distinct, which the strict comparison
        // below needs.
        const int minute = minuteOf(meals.back().time) + 1;
        m.time = QTime(minute / 60, minute % 60);
        m.protein = QStringLiteral("P%1").arg(minute);
        return FoodRecords(store, kDb).EditMeal(kDay, 1, m) == FoodOutcome::Done ? 0 : 4;
    }));

    temp_.Reopen();
    EXPECT_TRUE(store().IntegrityCheck());
    EXPECT_FALSE(TempExists());
    const std::vector<Meal> meals = Meals();
    ASSERT_EQ(meals.size(), 10u);
    for (size_t k = 0; k < meals.size(); ++k) {
        // A name that does not match its time would mean that a meal was written only in part or
        // mixed with another.
        EXPECT_EQ(meals[k].protein, QStringLiteral("P%1").arg(minuteOf(meals[k].time)));
        if (k > 0) {
            EXPECT_LT(meals[k - 1].time, meals[k].time);
        }
    }
    const StoreRecord r = Stored();
    // The slots past the tenth must hold no time, or a half-finished move has left a meal behind.
    for (int slot = 11; slot <= kMaxMeals; ++slot)
        EXPECT_FALSE(r.FindProp(MealTimeIdent(slot))) << slot;
}

}  // namespace
}  // namespace zel
