/*
 * Checks how compacting removes days without content from a user's strength, aerobic and food
 * databases. A test builds a temporary store, adds day records next to the seed record that
 * CreateUserDbs puts into each database, runs Compact or CompactStrength, and then reads back what
 * is left together with what the RecordingHost noted. A strength day is spread over an A and a B
 * database, matched by day key, and its two records are kept or deleted together. The table of
 * cases settles what counts as content; the single tests cover pairing, missing or emptied
 * databases, rollback and file size.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>

#include "strength/StrengthRecords.h"
#include "support/TempStore.h"
#include "utilities/Compact.h"
#include "utilities/UtilitiesTestData.h"
#include "utilities/UtilityHost.h"

namespace zel {
namespace {

using test::AddRecord;
using test::CreateUserDbs;
using test::Day;
using test::ReadAll;
using test::TempStore;
using test::UserDbName;

using P = StoreProperty;
const QDate kDay(2024, 5, 6);

// Lists the days of one database in the order ReadAll returns its records, the seed included. Both
// lookups are dereferenced unchecked, so every record read here must hold a day key at property
// 64.
std::vector<QDate> DaysIn(RecordStore& store, UserDb db) {
    std::vector<QDate> days;
    for (const StoreRecord& r : ReadAll(store, UserDbName(db)))
        days.push_back(*DateOfDayKey(*r.FileTimeAt(64)));
    return days;
}

// Day of the seed record that CreateUserDbs leaves in each database. Compacting must not remove
// it, so it heads the expected lists of days.
const QDate kSeed(1968, 11, 29);

// For UpperA, a goes into the A record and b into the B record of the same day; for the other
// databases b is not used. kept tells whether the day must outlive the compact.
struct EmptinessCase {
    const char* label;
    UserDb db;  // UpperA: a strength day (a and b); otherwise one record in db
    std::vector<P> a;
    std::vector<P> b;
    bool kept;
};

class Emptiness : public ::testing::TestWithParam<EmptinessCase> {};

// For a strength case both halves are added even when b is empty, so the verdict has to rest on
// the two records together: content in either one must save both.
TEST_P(Emptiness, DeletesADayOnlyWhenEveryTestCountsItEmpty) {
    const EmptinessCase& c = GetParam();
    TempStore t;
    CreateUserDbs(t.store());
    AddRecord(t.store(), UserDbName(c.db), Day(kDay, c.a));
    if (c.db == UserDb::UpperA)
        AddRecord(t.store(), UserDbName(UserDb::UpperB), Day(kDay, c.b));
    RecordingHost host;
    Compact(t.store(), CurrentUser(), host);
    const std::vector<QDate> expected =
        c.kept ? std::vector<QDate>{kSeed, kDay} : std::vector<QDate>{kSeed};
    EXPECT_EQ(DaysIn(t.store(), c.db), expected);
    // Both halves must share one fate: a day deleted from A but left in B would show up here.
    if (c.db == UserDb::UpperA) {
        EXPECT_EQ(DaysIn(t.store(), UserDb::UpperB), expected);
    }
}

// Notes equal to this text count as no notes. The match is exact: the StrengthOtherNotes case has
// the same words in lower case, and its day is kept.
const QString kPlaceholder = QStringLiteral("<Click to add Notes>");

// A set takes five ids beginning with its exercise name, so set 12 of the group at 106 is 106 + 5
// x 11 = 161, and a scan that stopped early would lose that day. Start time and a zero at 105 do
// not save a strength day, nor does a heart rate of 0 an aerobic one. A food day is saved by the
// time of its first meal at 1010, even with zeros at 1001 and 1002, but not by the text at 1011.
INSTANTIATE_TEST_SUITE_P(
    Cases, Emptiness,
    ::testing::Values(
        EmptinessCase{"StrengthPlaceholderNotes",
                      UserDb::UpperA,
                      {P::MakeText(106, ""), P::MakeText(1132, kPlaceholder)},
                      {},
                      false},
        EmptinessCase{"StrengthStartTimeOnly",
                      UserDb::UpperA,
                      {P::MakeUInt16(102, 7), P::MakeUInt16(103, 30), P::MakeUInt16(104, 45),
                       P::MakeInt32(105, 0), P::MakeText(1132, "")},
                      {},
                      false},
        EmptinessCase{"StrengthOtherNotes",
                      UserDb::UpperA,
                      {P::MakeText(106, ""), P::MakeText(1132, "<click to add notes>")},
                      {},
                      true},
        EmptinessCase{"StrengthCompleted", UserDb::UpperA, {P::MakeInt32(105, 1)}, {}, true},
        EmptinessCase{"StrengthSetOneInB", UserDb::UpperA, {}, {P::MakeText(506, "Dips")}, true},
        // Back is set group 3, in database B; set 5's exercise is at 306 + 5 x 4.
        EmptinessCase{"StrengthOnlySetFiveOfBack",
                      UserDb::UpperA,
                      {P::MakeText(306, "")},
                      {P::MakeText(326, "Row")},
                      true},
        EmptinessCase{
            "StrengthOnlySetTwelveOfChest", UserDb::UpperA, {P::MakeText(161, "Fly")}, {}, true},
        EmptinessCase{"AerobicCourseOfExerciseThree",
                      UserDb::Aerobic,
                      {P::MakeText(924, "Park loop")},
                      {},
                      true},
        EmptinessCase{"AerobicHeartRateZero", UserDb::Aerobic, {P::MakeUInt16(723, 0)}, {}, false},
        EmptinessCase{"AerobicEmptySlots",
                      UserDb::Aerobic,
                      {P::MakeInt32(1145, 0), P::MakeDouble(822, 0.0),
                       P::MakeText(1143, kPlaceholder), P::MakeText(701, "")},
                      {},
                      false},
        EmptinessCase{
            "AerobicDistanceOfExerciseTwo", UserDb::Aerobic, {P::MakeDouble(822, 2.5)}, {}, true},
        EmptinessCase{"FoodFirstMealTime",
                      UserDb::Food,
                      {P::MakeUInt16(1002, 0), P::MakeUInt16(1001, 0),
                       P::MakeFileTime(1010, TimeOfDayValue(8, 0))},
                      {},
                      true},
        EmptinessCase{"FoodWithoutMealTime",
                      UserDb::Food,
                      {P::MakeUInt16(1002, 0), P::MakeUInt16(1001, 0), P::MakeText(1011, "Eggs")},
                      {},
                      false},
        EmptinessCase{"FoodCalves", UserDb::Food, {P::MakeDouble(1149, 14.5)}, {}, true},
        // A value stored with another kind than the test reads is content, not nothing.
        EmptinessCase{
            "FoodWeightOfAnotherKind", UserDb::Food, {P::MakeDouble(1002, 0.0)}, {}, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Compact, PairsStrengthDaysByDayKeyNotByPosition) {
    TempStore t;
    CreateUserDbs(t.store());
    const QString a = UserDbName(UserDb::LowerA), b = UserDbName(UserDb::LowerB);
    const QDate d1(2024, 1, 1), d2(2024, 1, 2), d3(2024, 1, 3), d4(2024, 1, 4);
    // A: d1 empty, d2 empty, d3 empty. B lacks d1; d2 holds Calves (group 3), d3 is empty;
    // d4 exists only in B, empty. Paired by position, d1 of A would meet d2 of B.
    for (const QDate& d : {d1, d2, d3})
        AddRecord(t.store(), a, Day(d, {P::MakeText(1132, kPlaceholder)}));
    AddRecord(t.store(), b, Day(d2, {P::MakeText(306, "Calf raise")}));
    AddRecord(t.store(), b, Day(d3));
    AddRecord(t.store(), b, Day(d4));
    RecordingHost host;
    // The result counts days, not records: d1 leaves A, d3 leaves both and d4 leaves B, which is
    // four records but three days. d2 is empty in A and still stays in both databases, because B
    // holds an exercise for it.
    EXPECT_EQ(CompactStrength(t.store(), CurrentUser(), BodyRegion::Lower, host), 3);
    EXPECT_EQ(DaysIn(t.store(), UserDb::LowerA), (std::vector<QDate>{kSeed, d2}));
    EXPECT_EQ(DaysIn(t.store(), UserDb::LowerB), (std::vector<QDate>{kSeed, d2}));
    EXPECT_EQ(host.statuses, (QStringList{"Compacting Lower Body...", "Done."}));
    // One reload for the whole body region, not one per database or per deleted day.
    EXPECT_EQ(host.reloads, 1);
}

TEST(Compact, NeverExaminesTheSeedAndReportsEachRoutine) {
    TempStore t;
    CreateUserDbs(t.store());
    // The aerobic database missing, the food database without any record.
    {
        // The inner scope ends this object's life before Compact opens the databases. The same
        // object is opened twice, first on the aerobic and then on the food database.
        StoreDatabase db(t.store());
        ASSERT_TRUE(db.Open(UserDbName(UserDb::Aerobic)));
        ASSERT_TRUE(db.DeleteDatabase());
        ASSERT_TRUE(db.Open(UserDbName(UserDb::Food)));
        // The seed is the only record here, so deleting the first one empties the database while
        // the database itself stays.
        ASSERT_TRUE(db.SeekFirst());
        ASSERT_TRUE(db.DeleteCurrent());
    }
    RecordingHost host;
    Compact(t.store(), CurrentUser(), host);
    EXPECT_EQ(ReadAll(t.store(), UserDbName(UserDb::UpperA)),
              std::vector<StoreRecord>{SeedRecord()});
    EXPECT_EQ(ReadAll(t.store(), UserDbName(UserDb::LowerB)),
              std::vector<StoreRecord>{SeedRecord()});
    // The list is compared whole, so the order counts too. A missing or empty database is reported
    // in place of "Done." and does not stop the routines after it.
    EXPECT_EQ(host.statuses,
              (QStringList{"Compacting...", "Compacting Upper Body...", "Done.",
                           "Compacting Lower Body...", "Done.", "Compacting Aerobic...",
                           "Aerobic db not found", "Compacting Food...", "Food db empty", ""}));
    EXPECT_EQ(host.messages, QStringList{"Compact complete!"});
    const QStringList pages = host.events.filter("pages: ");
    EXPECT_EQ(pages.front(), "pages: 2000-01-01");
    EXPECT_EQ(pages.back(), "pages: now");
    // indexOf gives -1 for an absent entry, which would also pass this comparison; the check on
    // pages.back() above is what proves that the entry was recorded.
    EXPECT_LT(host.events.indexOf("pages: now"), host.events.indexOf("message: Compact complete!"));
    EXPECT_EQ(host.Pos(), 0);
}

TEST(Compact, AStrengthDatabaseMissingSkipsThatBodyPartOnly) {
    TempStore t;
    CreateUserDbs(t.store());
    {
        StoreDatabase db(t.store());
        ASSERT_TRUE(db.Open(UserDbName(UserDb::UpperB)));
        ASSERT_TRUE(db.DeleteDatabase());
    }
    AddRecord(t.store(), UserDbName(UserDb::UpperA), Day(kDay));
    AddRecord(t.store(), UserDbName(UserDb::LowerA), Day(kDay));
    RecordingHost host;
    // With one database of the pair gone the result is -1, and UpperA keeps its day although that
    // day is empty. The lower region is judged by itself: the empty day in LowerA has no partner
    // in LowerB and is deleted, which gives 1.
    EXPECT_EQ(CompactStrength(t.store(), CurrentUser(), BodyRegion::Upper, host), -1);
    EXPECT_EQ(host.Status(), "Strength database not found");
    EXPECT_EQ(CompactStrength(t.store(), CurrentUser(), BodyRegion::Lower, host), 1);
    EXPECT_EQ(DaysIn(t.store(), UserDb::UpperA), (std::vector<QDate>{kSeed, kDay}));
}

TEST(Compact, ADamagedRecordRollsItsRoutineBackAndTheOthersStillRun) {
    TempStore t;
    CreateUserDbs(t.store());
    const QDate d1(2024, 1, 1), d2(2024, 1, 2);
    AddRecord(t.store(), UserDbName(UserDb::Food), Day(d1));
    AddRecord(t.store(), UserDbName(UserDb::Food), Day(d2));
    AddRecord(t.store(), UserDbName(UserDb::Aerobic), Day(d1));
    // Overwrites the properties of the newest food record, d2. The aerobic record was added later
    // still, so without the condition on the database name the wrong record would be damaged.
    test::Exec(t.store(),
               "UPDATE records SET props = x'ff00' WHERE id = (SELECT max(r.id) FROM records r "
               "JOIN databases d ON d.id = r.db WHERE d.name = 'Zel2Food')");
    RecordingHost host;
    EXPECT_FALSE(Compact(t.store(), CurrentUser(), host));
    // Each routine is kept or undone by itself: the aerobic day stays deleted although the food
    // routine failed.
    EXPECT_EQ(DaysIn(t.store(), UserDb::Aerobic), (std::vector<QDate>{kSeed}));
    // d1 came before the damaged d2 and was deleted in the walk; the rollback brings it back.
    StoreDatabase food(t.store());
    ASSERT_TRUE(food.Open(UserDbName(UserDb::Food)));
    // Seed, d1 and d2. DaysIn would not do here, as it needs the day key of every record, the
    // damaged one included.
    EXPECT_EQ(food.RecordCount(), 3);
    // A failure is never reported as complete: the end says what was not compacted.
    EXPECT_EQ(host.messages,
              (QStringList{"Data access error",
                           "Compact incomplete!  These could not be compacted: Food.  Nothing was "
                           "removed from them."}));
    EXPECT_TRUE(host.statuses.contains("Data access error"));
    EXPECT_EQ(host.Status(), "Not compacted: Food");
}

TEST(Compact, GivesTheSpaceBackToTheFileSystem) {
    TempStore t;
    CreateUserDbs(t.store());
    {
        StoreTransaction transaction(t.store());
        StoreDatabase db(t.store());
        ASSERT_TRUE(db.Open(UserDbName(UserDb::Food)));
        // Each day gets 89 empty texts, ids 1011 to 1099, and nothing at 1010, so the records are
        // bulky yet count as empty. The days run from 2000-01-01 to 2008-03-18 without a
        // duplicate.
        for (int i = 0; i < 3000; ++i) {
            std::vector<P> props;
            for (std::uint16_t id = 1011; id < 1100; ++id)
                props.push_back(P::MakeText(id, QString()));  // meals without a first time
            ASSERT_TRUE(db.AddRecord(Day(QDate(2000, 1, 1).addDays(i), props)));
        }
        ASSERT_TRUE(transaction.Commit());
    }
    QString error;
    // Vacuumed first so that the size taken next holds no slack from the inserts; the drop
    // measured below then comes from the days that Compact removes.
    ASSERT_TRUE(VacuumStore(t.store(), &error)) << error.toStdString();
    const qint64 before = QFileInfo(t.path()).size();
    RecordingHost host;
    Compact(t.store(), CurrentUser(), host);
    EXPECT_EQ(ReadAll(t.store(), UserDbName(UserDb::Food)).size(), 1u);
    // Space that is merely free inside the file is not enough: the file itself has to shrink below
    // a quarter.
    EXPECT_LT(QFileInfo(t.path()).size(), before / 4);
}

}  // namespace
}  // namespace zel
