/*
 * Drives StrengthRecords against a temporary store, then checks the result through its own readers
 * or by opening the databases directly, so that the stored layout is pinned along with the values.
 * A day lives in two records, one per database: A holds the header properties and groups 1 and 2,
 * B holds groups 3 to 6. EnsureDatabases and then EnsureDayRecords have to run before a day can be
 * written, because the writers report NoDayRecord instead of creating one. The last test needs no
 * store and checks row arithmetic alone.
 */
#include "strength/StrengthRecords.h"

#include <gtest/gtest.h>

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RegistryValues.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthTestData.h"
#include "support/TempStore.h"

namespace zel {
namespace {

using test::IdentRange;
using test::Idents;
using test::ReadDayRecord;
using test::Sets;

const QDate kDay(2026, 3, 14);
// The 41 seconds are there to be lost: a new day record and the header defaults keep only 9 and
// 30.
const QDateTime kNow(kDay, QTime(9, 30, 41));

// gtest builds a new fixture object for each test, so every test starts with its own temp_ and no
// records left from another.
class StrengthRecordsTest : public ::testing::Test {
protected:
    // Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so can't be used
    // in a function that returns one. A failure here is reported, but the test carries on.
    StrengthRecords OpenDay(BodyRegion region, const QDate& day = kDay) {
        StrengthRecords r(store(), user_, region);
        EXPECT_TRUE(r.EnsureDatabases());
        EXPECT_TRUE(r.EnsureDayRecords(day, kNow));
        return r;
    }
    // Reads the raw day record by database name, without going through StrengthRecords, so a
    // mistake shared by its writer and reader can't hide. The result is empty when the day has no
    // record, which MissingDayRecords uses as its proof that nothing was written.
    std::optional<StoreRecord> Stored(const char* db, const QDate& day = kDay) {
        return ReadDayRecord(store(), QString::fromLatin1(db), day);
    }
    RecordStore& store() { return temp_.store(); }

    test::TempStore temp_;
    CurrentUser user_;
};

TEST_F(StrengthRecordsTest, BrandNewUsersFirstDayCreatesBothDatabasesAndDayRecords) {
    struct Case {
        BodyRegion region;
        const char* user;
        const char* dbA;
        const char* dbB;
    };
    // The user's name is appended to the database name: an empty name leaves "Zel2AUpperBody" as
    // it is, while "Ann" with the lower region gives "Zel2ALowerBodyAnn".
    for (const Case& c :
         {Case{BodyRegion::Upper, "", "Zel2AUpperBody", "Zel2BUpperBody"},
          Case{BodyRegion::Lower, "Ann", "Zel2ALowerBodyAnn", "Zel2BLowerBodyAnn"}}) {
        test::TempStore temp;
        QString error;
        auto registry = RegistryValues::OpenIniFile(temp.dir() + "/settings.ini", &error);
        ASSERT_TRUE(registry) << error.toStdString();
        CurrentUser user;
        user.SetCurrentUser(QString::fromLatin1(c.user), *registry);
        StrengthRecords records(temp.store(), user, c.region);
        ASSERT_EQ(records.DatabaseA(), c.dbA);
        ASSERT_EQ(records.DatabaseB(), c.dbB);
        // Twice, as a page shown twice on one day does: still one record per day.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(records.EnsureDatabases());
            ASSERT_TRUE(records.EnsureDayRecords(kDay, kNow));
        }

        // Hour and minute come from kNow, 9 and 30. Property 1133 is absent until a header is
        // written, so it must not be expected here.
        StoreRecord expectedA;
        expectedA.AddProp(DayKeyProp(kDay));
        expectedA.AddProp(StoreProperty::MakeUInt16(102, 9));
        expectedA.AddProp(StoreProperty::MakeUInt16(103, 30));
        expectedA.AddProp(StoreProperty::MakeUInt16(104, 0));
        expectedA.AddProp(StoreProperty::MakeInt32(105, 0));
        expectedA.AddProp(StoreProperty::MakeText(1132, QStringLiteral("<Click to add Notes>")));
        StoreRecord expectedB;
        expectedB.AddProp(DayKeyProp(kDay));

        for (const auto& [name, expected] : {std::pair{QString::fromLatin1(c.dbA), expectedA},
                                             std::pair{QString::fromLatin1(c.dbB), expectedB}}) {
            StoreDatabase db(temp.store());
            ASSERT_TRUE(db.Open(name, PropKind::FileTime, 64)) << name.toStdString();
            EXPECT_EQ(db.Type(), kDatabaseType);
            // The seed record plus one day record. If the second pass added the day again, this
            // would be 3.
            EXPECT_EQ(db.RecordCount(), 2);
            StoreRecord r;
            ASSERT_TRUE(db.SeekFirst());
            ASSERT_TRUE(db.ReadCurrent(r));
            EXPECT_EQ(r, SeedRecord());
            ASSERT_TRUE(db.SeekNext());
            ASSERT_TRUE(db.ReadCurrent(r));
            EXPECT_EQ(r, expected) << name.toStdString();
        }
    }
}

TEST_F(StrengthRecordsTest, BodyPartsAndTheirIdentifiers) {
    const char* upper[] = {"Chest", "Shoulders", "Back", "Triceps", "Biceps", "Misc"};
    const char* lower[] = {"Quads", "Hamstrings", "Calves", "Abs", "Misc 1", "Misc 2"};
    for (int g = 1; g <= 6; ++g) {
        for (auto [region, names] :
             {std::pair{BodyRegion::Upper, upper}, std::pair{BodyRegion::Lower, lower}}) {
            // Goes from region and group to an exercise type and back again, so the two mappings
            // can't drift apart unnoticed.
            const int type = ExerciseTypeOf(region, g);
            const BodyPart* part = FindBodyPart(type);
            ASSERT_NE(part, nullptr) << type;
            EXPECT_EQ(part->group, g);
            EXPECT_EQ(part->region, region);
            EXPECT_STREQ(part->name, names[g - 1]);
            EXPECT_EQ(RegionOfExerciseType(type), region);
        }
    }
    // A type that belongs to no body part yields null, so callers have to check the pointer before
    // using it.
    for (int type : {0, 1100, 1107, 1200, 1207, 2101})
        EXPECT_EQ(FindBodyPart(type), nullptr) << type;

    // Identifiers follow group * 100 + 6 + (set - 1) * 5 + field, with the field running from 0
    // for Exercise to 4 for Intensity. Group 1, set 12 gives 100 + 6 + 55 = 161, and its intensity
    // is 165. These numbers are the stored format, so changing the rule would orphan existing
    // data.
    EXPECT_EQ(SetFieldIdent(1, 1, SetField::Exercise), 106);
    EXPECT_EQ(SetFieldIdent(1, 1, SetField::Intensity), 110);
    EXPECT_EQ(SetFieldIdent(1, 12, SetField::Exercise), 161);
    EXPECT_EQ(SetFieldIdent(1, 12, SetField::Intensity), 165);
    EXPECT_EQ(SetFieldIdent(3, 1, SetField::Exercise), 306);
    EXPECT_EQ(SetFieldIdent(6, 12, SetField::Intensity), 665);
}

TEST_F(StrengthRecordsTest, SavingTwoSetsStoresAllSixtyPropertiesAndListsTwo) {
    StrengthRecords upper = OpenDay(BodyRegion::Upper);
    const SetGroup chest =
        Sets({{"Dumbbell Flyes", "12", 30.5, "2", 7}, {"Dumbbell Flyes", "10", 35, "", 9}});
    ASSERT_EQ(upper.WriteSetGroup(kDay, 1, chest), RecordOutcome::Done);

    const auto a = Stored("Zel2AUpperBody");
    ASSERT_TRUE(a);
    // The day key 64, the start, elapsed and 105 properties, then 12 sets of 5 fields, then the
    // notes in 1132. The comparison is on order as well as content.
    std::vector<int> expected = {64, 102, 103, 104, 105};
    for (int id : IdentRange(106, 165))
        expected.push_back(id);
    expected.push_back(1132);
    EXPECT_EQ(Idents(*a), expected);
    // Fixed kinds per field, empty sets included.
    for (int s = 1; s <= 12; ++s) {
        const StrengthSet& want = chest[s - 1];
        EXPECT_EQ(a->TextAt(SetFieldIdent(1, s, SetField::Exercise)), want.exercise) << s;
        EXPECT_EQ(a->TextAt(SetFieldIdent(1, s, SetField::Reps)), want.reps) << s;
        EXPECT_EQ(a->DoubleAt(SetFieldIdent(1, s, SetField::Weight)), want.weight) << s;
        EXPECT_EQ(a->TextAt(SetFieldIdent(1, s, SetField::Rest)), want.rest) << s;
        EXPECT_EQ(a->UInt16At(SetFieldIdent(1, s, SetField::Intensity)), want.intensity) << s;
    }
    // Group 1 belongs to A, so B's record still holds nothing but its day key.
    EXPECT_EQ(Idents(*Stored("Zel2BUpperBody")), std::vector<int>{64});

    // All twelve sets are stored, yet only the two filled ones are listed. An empty rest, as in
    // the second set, doesn't keep a set off the list.
    RecordedSets listed;
    ASSERT_EQ(upper.ReadRecordedSets(kDay, listed), RecordOutcome::Done);
    ASSERT_EQ(listed.rows.size(), 2u);
    EXPECT_EQ(listed.rows[0].values, chest[0]);
    EXPECT_EQ(listed.rows[1].values, chest[1]);
    EXPECT_EQ(listed.rows[1].set, 2);
    EXPECT_EQ(listed.counts, (std::array<int, 6>{2, 0, 0, 0, 0, 0}));

    // Saving again replaces, never duplicates: one set left.
    ASSERT_EQ(upper.WriteSetGroup(kDay, 1, Sets({{"Barbell Bench Press", "5", 100, "3", 10}})),
              RecordOutcome::Done);
    ASSERT_EQ(upper.ReadRecordedSets(kDay, listed), RecordOutcome::Done);
    ASSERT_EQ(listed.rows.size(), 1u);
    EXPECT_EQ(listed.rows[0].values.exercise, "Barbell Bench Press");
    // 5 leading properties + 60 for the group + 1 for the notes = 66, the same as after the first
    // save.
    EXPECT_EQ(Stored("Zel2AUpperBody")->PropCount(), 66);
}

TEST_F(StrengthRecordsTest, DeletingBackRemovesExactlyItsSixtyPropertiesFromB) {
    StrengthRecords upper = OpenDay(BodyRegion::Upper);
    ASSERT_EQ(upper.WriteSetGroup(kDay, 1, Sets({{"Dumbbell Flyes", "12", 30, "2", 7}})),
              RecordOutcome::Done);
    // The weight depends on the group, 23 for group 3 up to 26 for group 6, so sets that ended up
    // under the wrong group would show in the record comparison.
    for (int g = 3; g <= 6; ++g)
        ASSERT_EQ(upper.WriteSetGroup(kDay, g, Sets({{"Curl", "8", 20.0 + g, "1", 5}})),
                  RecordOutcome::Done);
    const StoreRecord aBefore = *Stored("Zel2AUpperBody");
    StoreRecord bExpected = *Stored("Zel2BUpperBody");
    // Group 3 owns 306 to 365. Asserting each removal also proves that all sixty were present
    // before the delete, which has to drop the properties and not just blank them.
    for (int id = 306; id <= 365; ++id)
        ASSERT_TRUE(bExpected.RemoveProp(static_cast<std::uint16_t>(id))) << id;

    ASSERT_EQ(upper.DeleteSetGroup(kDay, 3), RecordOutcome::Done);
    EXPECT_EQ(*Stored("Zel2BUpperBody"), bExpected);
    EXPECT_EQ(*Stored("Zel2AUpperBody"), aBefore);

    RecordedSets listed;
    ASSERT_EQ(upper.ReadRecordedSets(kDay, listed), RecordOutcome::Done);
    EXPECT_EQ(listed.counts, (std::array<int, 6>{1, 0, 0, 1, 1, 1}));
}

// The end time is never stored. Start is kept as hour and minute, elapsed as minutes in 104 and
// seconds in 1133, and ReadHeader works out the end as start plus the whole minutes. For "plain",
// 9:30 + 75 minutes gives 10:45, while the 20 seconds survive only in elapsed.
TEST_F(StrengthRecordsTest, HeaderTimesAreStoredAsStartAndElapsedAndReadBack) {
    struct Case {
        const char* label;
        QDateTime start, end;
        QTime elapsed;  // as the page shows it when the header is written
        int storedMinutes, storedSeconds;
        QDateTime readEnd;
        QTime readElapsed;
    };
    const QDate next = kDay.addDays(1);
    // Some ends can't survive the round trip. "25 hours" stores 60 minutes, so it reads back as
    // 10:00 on the same day; "end before start" stores 90 minutes, so 14:00 reads back with an end
    // of 15:30, not 12:30. "Past midnight" does work, since 23:30 + 45 minutes rolls over into the
    // next day.
    const Case cases[] = {
        {"plain",
         WallClock(kDay, {9, 30}),
         WallClock(kDay, {10, 45}),
         {1, 15, 20},
         75,
         20,
         WallClock(kDay, {10, 45}),
         {1, 15, 20}},
        {"25 hours",
         WallClock(kDay, {9, 0}),
         WallClock(next, {10, 0}),
         {1, 0, 0},
         60,
         0,
         WallClock(kDay, {10, 0}),
         {1, 0, 0}},
        {"end before start",
         WallClock(kDay, {14, 0}),
         WallClock(kDay, {12, 30}),
         {1, 30, 0},
         90,
         0,
         WallClock(kDay, {15, 30}),
         {1, 30, 0}},
        {"past midnight",
         WallClock(kDay, {23, 30}),
         WallClock(next, {0, 15}),
         {0, 45, 0},
         45,
         0,
         WallClock(next, {0, 15}),
         {0, 45, 0}},
        {"end with seconds",
         WallClock(kDay, {8, 0}),
         WallClock(kDay, QTime(8, 40, 59)),
         {0, 40, 59},
         40,
         59,
         WallClock(kDay, {8, 40}),
         {0, 40, 59}},
    };
    // One day record serves all the cases, so each header also has to overwrite every value left
    // by the one before.
    StrengthRecords lower = OpenDay(BodyRegion::Lower);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const WorkoutHeader written{c.start, c.end, c.elapsed, 1, QStringLiteral("legs")};
        ASSERT_EQ(lower.WriteHeader(kDay, written), RecordOutcome::Done);
        const StoreRecord a = *Stored("Zel2ALowerBody");
        EXPECT_EQ(a.UInt16At(102), c.start.time().hour());
        EXPECT_EQ(a.UInt16At(103), c.start.time().minute());
        EXPECT_EQ(a.UInt16At(104), c.storedMinutes);
        EXPECT_EQ(a.UInt16At(1133), c.storedSeconds);
        EXPECT_EQ(a.Int32At(105), 1);
        EXPECT_EQ(a.TextAt(1132), "legs");

        WorkoutHeader read;
        ASSERT_EQ(lower.ReadHeader(kDay, kNow, read), RecordOutcome::Done);
        EXPECT_EQ(read.start, WallClock(kDay, c.start.time()));
        EXPECT_EQ(read.end, c.readEnd);
        EXPECT_EQ(read.elapsed, c.readElapsed);
    }
    // Whole days drop out, so 25 hours becomes 1:00, and the order of the two times doesn't
    // matter: 14:00 to 12:30 is 1:30, not 22:30.
    EXPECT_EQ(ElapsedBetween(WallClock(kDay, {9, 0}), WallClock(next, {10, 0})), QTime(1, 0));
    EXPECT_EQ(ElapsedBetween(WallClock(kDay, {14, 0}), WallClock(kDay, {12, 30})), QTime(1, 30));
}

TEST_F(StrengthRecordsTest, WritingTheHeaderLeavesTheSetsAlone) {
    StrengthRecords upper = OpenDay(BodyRegion::Upper);
    ASSERT_EQ(upper.WriteSetGroup(kDay, 2, Sets({{"Side Raises", "15", 10, "1", 4}})),
              RecordOutcome::Done);
    StoreRecord expected = *Stored("Zel2AUpperBody");
    const WorkoutHeader h{
        WallClock(kDay, {7, 5}), WallClock(kDay, {7, 50}), {0, 45, 0}, 0, QString()};
    ASSERT_EQ(upper.WriteHeader(kDay, h), RecordOutcome::Done);
    // AddProp has to replace a property that is already in the snapshot. Only 1133 is new to the
    // record, and the empty notes are stored as empty text in place of the placeholder.
    expected.AddProp(StoreProperty::MakeUInt16(102, 7));
    expected.AddProp(StoreProperty::MakeUInt16(103, 5));
    expected.AddProp(StoreProperty::MakeUInt16(104, 45));
    expected.AddProp(StoreProperty::MakeInt32(105, 0));
    expected.AddProp(StoreProperty::MakeText(1132, QString()));
    expected.AddProp(StoreProperty::MakeUInt16(1133, 0));
    EXPECT_EQ(*Stored("Zel2AUpperBody"), expected);
}

TEST_F(StrengthRecordsTest, AbsentHeaderPropertiesReadAsDefaults) {
    StrengthRecords upper(store(), user_, BodyRegion::Upper);
    // EnsureDayRecords is left out on purpose, because it would create a day record with the
    // header properties already filled in.
    ASSERT_TRUE(upper.EnsureDatabases());
    {
        // A day record written by something else: the day key alone.
        StoreDatabase db(store());
        ASSERT_TRUE(db.Open(QStringLiteral("Zel2AUpperBody")));
        StoreRecord r;
        r.AddProp(DayKeyProp(kDay));
        ASSERT_TRUE(db.AddRecord(r));
    }
    WorkoutHeader h;
    ASSERT_EQ(upper.ReadHeader(kDay, kNow, h), RecordOutcome::Done);
    // With no stored start, ReadHeader falls back on the time passed to it, cut to the minute, for
    // both start and end.
    const QDateTime now = WallClock(kDay, {9, 30});
    EXPECT_EQ(h, (WorkoutHeader{now, now, QTime(0, 0), 0, QStringLiteral("<Click to add Notes>")}));
}

TEST_F(StrengthRecordsTest, MissingDayRecords) {
    StrengthRecords upper = OpenDay(BodyRegion::Upper);
    ASSERT_EQ(upper.WriteSetGroup(kDay, 1, Sets({{"Dumbbell Flyes", "12", 30, "2", 7}})),
              RecordOutcome::Done);
    // No B record: groups 1 and 2 are listed, and that is no error.
    {
        StoreDatabase b(store());
        ASSERT_TRUE(b.Open(QStringLiteral("Zel2BUpperBody")));
        ASSERT_TRUE(b.SeekEqual(DayKeyProp(kDay)));
        ASSERT_TRUE(b.DeleteCurrent());
    }
    RecordedSets listed;
    ASSERT_EQ(upper.ReadRecordedSets(kDay, listed), RecordOutcome::Done);
    EXPECT_EQ(listed.counts, (std::array<int, 6>{1, 0, 0, 0, 0, 0}));
    // Group 4 lives in B, so A's surviving record for the day doesn't help: neither the write nor
    // the delete falls back on it.
    EXPECT_EQ(upper.WriteSetGroup(kDay, 4, SetGroup{}), RecordOutcome::NoDayRecord);
    EXPECT_EQ(upper.DeleteSetGroup(kDay, 4), RecordOutcome::NoDayRecord);

    // Another day, never opened: nothing is found and nothing is written.
    const QDate other = kDay.addDays(-3);
    WorkoutHeader h{WallClock(kDay, {7, 0}), WallClock(kDay, {8, 0}), {1, 0}, 1, "x"};
    EXPECT_EQ(upper.ReadHeader(other, kNow, h), RecordOutcome::NoDayRecord);
    EXPECT_EQ(upper.WriteHeader(other, h), RecordOutcome::NoDayRecord);
    EXPECT_EQ(upper.WriteSetGroup(other, 1, SetGroup{}), RecordOutcome::NoDayRecord);
    EXPECT_EQ(upper.DeleteSetGroup(other, 1), RecordOutcome::NoDayRecord);
    EXPECT_EQ(upper.ReadRecordedSets(other, listed), RecordOutcome::NoDayRecord);
    // The list still held group 1's row from the earlier read, so a read that finds no day must
    // also clear its output.
    EXPECT_TRUE(listed.rows.empty());
    EXPECT_FALSE(Stored("Zel2AUpperBody", other));
    // NoDayRecord is an ordinary outcome and leaves no error text behind.
    EXPECT_TRUE(upper.LastError().isEmpty());
}

TEST_F(StrengthRecordsTest, AbsentFieldsOfARecordedSetReadAsEmpty) {
    StrengthRecords upper = OpenDay(BodyRegion::Upper);
    {
        StoreDatabase db(store());
        ASSERT_TRUE(db.Open(QStringLiteral("Zel2BUpperBody")));
        ASSERT_TRUE(db.SeekEqual(DayKeyProp(kDay)));
        // Holds a single property and no day key. The read below still finds the day, so
        // WriteCurrent merges into the current record and doesn't replace it.
        StoreRecord r;
        r.AddProp(StoreProperty::MakeText(SetFieldIdent(5, 3, SetField::Exercise), "Hammer Curls"));
        ASSERT_TRUE(db.WriteCurrent(r));
    }
    RecordedSets listed;
    ASSERT_EQ(upper.ReadRecordedSets(kDay, listed), RecordOutcome::Done);
    ASSERT_EQ(listed.rows.size(), 1u);
    EXPECT_EQ(listed.rows[0].group, 5);
    EXPECT_EQ(listed.rows[0].set, 3);
    EXPECT_EQ(listed.rows[0].values, (StrengthSet{"Hammer Curls", "", 0.0, "", 0}));
}

TEST(RecordedSetsTest, RowsMapToTheirGroups) {
    RecordedSets sets;
    // Only the counts are set, since GroupOfRow works from running totals over 1-based rows: rows
    // 1 to 3 fall in group 1, 4 and 5 in group 3, and 6 in group 6, with empty groups skipped.
    // Rows beyond the total of 6, such as 7 and 40, still give group 6.
    sets.counts = {3, 0, 2, 0, 0, 1};
    const std::pair<int, int> cases[] = {{1, 1}, {3, 1}, {4, 3}, {5, 3}, {6, 6}, {7, 6}, {40, 6}};
    for (auto [row, group] : cases)
        EXPECT_EQ(sets.GroupOfRow(row), group) << "row " << row;
}

}  // namespace
}  // namespace zel
