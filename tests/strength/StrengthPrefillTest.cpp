#include "strength/StrengthPrefill.h"

#include <gtest/gtest.h>

#include "store/CurrentUser.h"
#include "store/RegistryValues.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthTestData.h"
#include "support/TempStore.h"

namespace zel {
namespace {

using test::Sets;

// A week of March 2026.
const QDate kMon(2026, 3, 9), kTue(2026, 3, 10), kWed(2026, 3, 11), kThu(2026, 3, 12),
    kFri(2026, 3, 13);

const SetGroup kMondayChest = Sets({{"Barbell Bench Press", "8", 95, "2", 6}});
const SetGroup kWednesdayChest = Sets({{"Dumbbell Flyes", "12", 30, "1", 7},
                                       {"Dumbbell Flyes", "10", 32.5, "1", 8},
                                       {"Barbell Bench Press", "6", 100, "3", 10}});

class StrengthPrefillTest : public ::testing::Test {
protected:
    StrengthPrefillTest() : upper_(temp_.store(), user_, BodyRegion::Upper) {
        EXPECT_TRUE(upper_.EnsureDatabases());
    }
    // A day the page has shown, with the chest sets given (nullptr: chest never saved).
    void Day(const QDate& day, const SetGroup* chest) {
        ASSERT_TRUE(upper_.EnsureDayRecords(day, QDateTime(day, QTime(7, 0))));
        if (chest) {
            ASSERT_EQ(upper_.WriteSetGroup(day, 1, *chest), RecordOutcome::Done);
        }
    }
    // The grid's database, open as the grid keeps it.
    StoreDatabase& Grid() {
        if (!db_.IsOpen()) {
            EXPECT_TRUE(db_.Open(upper_.DatabaseA(), PropKind::FileTime, 64));
        }
        return db_;
    }

    test::TempStore temp_;
    CurrentUser user_;
    StrengthRecords upper_;
    StoreDatabase db_{temp_.store()};
};

TEST(PrefillSettingsTest, ReadsTheStoredValuesAtTheMomentOfUse) {
    test::TempStore temp;
    QString error;
    auto registry = RegistryValues::OpenIniFile(temp.dir() + "/settings.ini", &error);
    ASSERT_TRUE(registry);
    // PullLast is on unless stored as 1; the other two only when stored as 1.
    EXPECT_TRUE(PrefillSettings::Read(*registry).pullLast);
    EXPECT_FALSE(PrefillSettings::Read(*registry).pullWt);
    EXPECT_FALSE(PrefillSettings::Read(*registry).fillIn);
    struct Case {
        std::uint32_t stored;
        bool pullLast, other;
    };
    for (Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, false}}) {
        for (const char* name : {"PullLast", "PullWt", "FillIn"})
            registry->SetDword(QString::fromLatin1(name), c.stored);
        const PrefillSettings s = PrefillSettings::Read(*registry);
        EXPECT_EQ(s.pullLast, c.pullLast) << c.stored;
        EXPECT_EQ(s.pullWt, c.other) << c.stored;
        EXPECT_EQ(s.fillIn, c.other) << c.stored;
    }
}

TEST_F(StrengthPrefillTest, PullLastTakesTheLastEarlierTrainedDayOnly) {
    Day(kMon, &kMondayChest);
    Day(kWed, &kWednesdayChest);
    Day(kThu, nullptr);
    Day(kFri, nullptr);
    for (const QDate& opened : {kFri, kThu}) {
        SetGroup sets;
        EXPECT_EQ(PullLast(Grid(), opened, 1, PrefillSettings{}, sets), PrefillOutcome::Copied);
        EXPECT_EQ(sets, kWednesdayChest) << opened.toString().toStdString();
    }
    // Wednesday itself looks only at Monday; Monday finds only the seed record.
    SetGroup sets;
    EXPECT_EQ(PullLast(Grid(), kWed, 1, PrefillSettings{}, sets), PrefillOutcome::Copied);
    EXPECT_EQ(sets, kMondayChest);
    sets = SetGroup{};
    EXPECT_EQ(PullLast(Grid(), kMon, 1, PrefillSettings{}, sets), PrefillOutcome::Unchanged);
    EXPECT_EQ(sets, SetGroup{});
    // Another body part of the same database was never trained.
    EXPECT_EQ(PullLast(Grid(), kFri, 2, PrefillSettings{}, sets), PrefillOutcome::Unchanged);
    EXPECT_EQ(sets, SetGroup{});
}

TEST_F(StrengthPrefillTest, PullLastSkipsASavedEmptyGridAndStopsWhenOff) {
    Day(kMon, &kMondayChest);
    const SetGroup empty{};
    Day(kWed, &empty);
    Day(kFri, nullptr);
    SetGroup sets;
    EXPECT_EQ(PullLast(Grid(), kFri, 1, PrefillSettings{}, sets), PrefillOutcome::Copied);
    EXPECT_EQ(sets, kMondayChest);

    PrefillSettings off;
    off.pullLast = false;
    sets = SetGroup{};
    EXPECT_EQ(PullLast(Grid(), kFri, 1, off, sets), PrefillOutcome::Unchanged);
    EXPECT_EQ(sets, SetGroup{});
    EXPECT_EQ(PullLast(Grid(), kTue, 1, PrefillSettings{}, sets), PrefillOutcome::NoDayRecord);
}

TEST_F(StrengthPrefillTest, PullLastLeavesValuesTheSourceLacks) {
    Day(kFri, nullptr);
    ASSERT_TRUE(upper_.EnsureDayRecords(kWed, QDateTime(kWed, QTime(7, 0))));
    {
        // Set 1's exercise and weight only, as something other than the grid might write.
        StoreDatabase db(temp_.store());
        ASSERT_TRUE(db.Open(upper_.DatabaseA()));
        ASSERT_TRUE(db.SeekEqual(DayKeyProp(kWed)));
        StoreRecord r;
        r.AddProp(StoreProperty::MakeText(106, "Dumbbell Flyes"));
        r.AddProp(StoreProperty::MakeDouble(108, 40));
        ASSERT_TRUE(db.WriteCurrent(r));
    }
    SetGroup sets = Sets({{"", "9", 1, "4", 3}, {"Typed", "5", 2, "1", 1}});
    ASSERT_EQ(PullLast(Grid(), kFri, 1, PrefillSettings{}, sets), PrefillOutcome::Copied);
    EXPECT_EQ(sets, Sets({{"Dumbbell Flyes", "9", 40, "4", 3}, {"Typed", "5", 2, "1", 1}}));
}

PrefillSettings PullWt(bool fillIn) {
    PrefillSettings s;
    s.pullWt = true;
    s.fillIn = fillIn;
    return s;
}

TEST_F(StrengthPrefillTest, PullByExerciseFindsTheLastDayThatStartedWithIt) {
    Day(kMon, &kWednesdayChest);  // started with Dumbbell Flyes
    Day(kTue, &kMondayChest);     // started with Barbell Bench Press
    Day(kWed, nullptr);           // no chest
    const SetGroup empty{};
    Day(kThu, &empty);  // an empty grid saved: set 1 present but empty
    Day(kFri, nullptr);

    // What the user had typed: all twelve rows are replaced by a match, intensities included.
    const SetGroup typed = Sets({{"Dumbbell Flyes", "99", 1, "9", 1},
                                 {"a", "b", 2, "c", 2},
                                 {"d", "e", 3, "f", 3},
                                 {"g", "h", 4, "i", 4}});
    {
        SetGroup sets = typed;
        EXPECT_EQ(PullByExercise(Grid(), kFri, 1, "Dumbbell Flyes", PullWt(false), sets),
                  PrefillOutcome::Copied);
        EXPECT_EQ(sets, kWednesdayChest);
        sets = typed;
        EXPECT_EQ(PullByExercise(Grid(), kFri, 1, "Barbell Bench Press", PullWt(false), sets),
                  PrefillOutcome::Copied);
        EXPECT_EQ(sets, kMondayChest);
    }
    // With FillIn off, no match down to the seed record keeps what the user had; the match is
    // exact and case-sensitive.
    for (const char* name : {"dumbbell flyes", "Cable Crossovers"}) {
        SetGroup sets = typed;
        EXPECT_EQ(PullByExercise(Grid(), kFri, 1, name, PullWt(false), sets),
                  PrefillOutcome::Unchanged);
        EXPECT_EQ(sets, typed) << name;
    }
    // PullWt off: nothing at all.
    SetGroup sets = typed;
    EXPECT_EQ(PullByExercise(Grid(), kFri, 1, "Dumbbell Flyes", PrefillSettings{}, sets),
              PrefillOutcome::Unchanged);
    EXPECT_EQ(sets, typed);
    EXPECT_EQ(PullByExercise(Grid(), kFri.addDays(1), 1, "Dumbbell Flyes", PullWt(false), sets),
              PrefillOutcome::NoDayRecord);
}

TEST_F(StrengthPrefillTest, PullByExerciseWithFillInStopsAtADayWithoutTheBodyPart) {
    Day(kWed, &kWednesdayChest);  // a match two days before Friday
    Day(kThu, nullptr);           // yesterday, no chest
    Day(kFri, nullptr);
    const SetGroup typed = Sets({{"Dumbbell Flyes", "10", 5, "1", 2},
                                 {"x", "8", 6, "2", 3},
                                 {"", "", 0, "", 0},
                                 {"", "", 0, "", 0},
                                 {"", "", 0, "", 0},
                                 {"keep", "7", 7, "7", 7}});
    SetGroup sets = typed;
    EXPECT_EQ(PullByExercise(Grid(), kFri, 1, "Dumbbell Flyes", PullWt(true), sets),
              PrefillOutcome::FilledIn);
    SetGroup expected = typed;
    for (int row = 0; row < 5; ++row)
        expected[row].exercise = "Dumbbell Flyes";
    EXPECT_EQ(sets, expected);

    // With FillIn off the same search walks on past Thursday and finds Wednesday.
    sets = typed;
    EXPECT_EQ(PullByExercise(Grid(), kFri, 1, "Dumbbell Flyes", PullWt(false), sets),
              PrefillOutcome::Copied);
    EXPECT_EQ(sets, kWednesdayChest);

    // Wednesday's only predecessor is the seed record, which has no chest either.
    sets = SetGroup{};
    EXPECT_EQ(PullByExercise(Grid(), kWed, 1, "Side Raises", PullWt(true), sets),
              PrefillOutcome::FilledIn);
    EXPECT_EQ(sets[4].exercise, "Side Raises");
    EXPECT_EQ(sets[5].exercise, "");
}

}  // namespace
}  // namespace zel
