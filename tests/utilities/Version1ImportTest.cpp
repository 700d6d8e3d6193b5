/*
 * Runs ImportVersion1 against a temporary store and compares what it leaves there, property by
 * property. A test first creates the current user's six databases, then the version-1 ones, and
 * passes a RecordingHost that collects the messages, statuses and page reloads. DayOf and Snapshot
 * read the user's databases back afterwards. The expectations rest on the import's order of six
 * loops: upper A, lower A, upper B, lower B, aerobic, food. A stop keeps the loops before it, and
 * the version-1 databases go only once the whole import has succeeded.
 */
#include <gtest/gtest.h>

#include "support/TempStore.h"
#include "utilities/UtilitiesTestData.h"
#include "utilities/UtilityHost.h"
#include "utilities/Version1Import.h"

namespace zel {
namespace {

using test::AddRecord;
using test::CreateUserDbs;
using test::Day;
using test::ReadAll;
using test::Snapshot;
using test::TempStore;
using test::UserDbName;

using P = StoreProperty;
// The same date as CreateAllV1's default day, so DayOf finds those records without being given a
// day.
const QDate kDay(2003, 6, 14);
const QString kNotFound = QStringLiteral("Prior Zelmora data was not found on your device");

using test::CreateAllV1;
using test::CreateV1;

// The user's record of the day in a database; empty when there is none.
StoreRecord DayOf(RecordStore& store, UserDb db, const QDate& day = kDay) {
    // Reads the whole database in order and returns the first match, so a second record of the
    // same day would go unnoticed here; a test that cares counts the records instead. A missing
    // database reads as no records and also ends in the empty result.
    for (const StoreRecord& r : ReadAll(store, UserDbName(db))) {
        // Property 64 is the one the version-1 databases are sorted on, and it holds the day key.
        // The seed record is passed over because its key is not the day's.
        if (r.FileTimeAt(64) == DayKey(day))
            return r;
    }
    return StoreRecord();
}

// Adds the day key to the listed properties, so comparing with the result also fails on a property
// the import wrote but the list lacks.
StoreRecord Expected(std::vector<P> props, const QDate& day = kDay) {
    return Day(day, std::move(props));
}

// What the import writes for header values the version-1 day does not have. The order counts: a
// test below replaces entry 3, property 104, by its index.
const std::vector<P> kDefaultHeader = {
    P::MakeUInt16(102, 0), P::MakeUInt16(103, 0), P::MakeUInt16(1133, 0),
    P::MakeUInt16(104, 0), P::MakeInt32(105, 0),  P::MakeText(1132, "<Click to add notes>")};

// Takes the first list by value, so a shared constant such as kDefaultHeader is not changed by the
// append.
std::vector<P> With(std::vector<P> a, const std::vector<P>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Group 1 with sets 1 to 3 ("Bench", 10 reps, 100, rest 60, intensity 7), group 3 set 1 and
// set 6 of group 5; no header at all.
StoreRecord V1Strength() {
    // In version 1 the name stands once for sets 1 to 5 of a group, here at 106, and each set then
    // takes four ids. Set 1 has 107 to 110, set 2 has 111 to 114 and set 3 has 115 to 118.
    std::vector<P> p = {P::MakeText(106, "Bench")};
    for (int k = 0; k < 3; ++k) {
        const auto at = [k](int offset) {
            return static_cast<std::uint16_t>(107 + 4 * k + offset);
        };
        p.insert(p.end(), {P::MakeUInt16(at(0), 10), P::MakeUInt16(at(1), 100),
                           P::MakeUInt16(at(2), 60), P::MakeUInt16(at(3), 7)});
    }
    // Set 6 has a name of its own, behind the five sets of four ids: for group 5 that is 507 + 4 *
    // 5 = 527, and 529 is the second value after the name. Group 3 gets its first value only, to
    // show that absent values are not filled in.
    p.insert(p.end(), {P::MakeText(306, "Row"), P::MakeUInt16(307, 8), P::MakeText(527, "Shrug"),
                       P::MakeUInt16(529, 55)});
    return Day(kDay, p);
}

// Each version-1 database leaves some values out, so both halves of a rule are checked: where a
// present value goes, and whether an absent one gets a default or stays absent.
TEST(Version1Import, MapsEveryRuleOfTheFourPasses) {
    TempStore t;
    CreateUserDbs(t.store());
    CreateV1(t.store(), "ZelUpperBody", {V1Strength()});
    CreateV1(
        t.store(), "ZelLowerBody",
        {Day(kDay, {P::MakeUInt16(102, 6), P::MakeUInt16(103, 45), P::MakeUInt16(104, 50),
                    P::MakeInt32(105, 1), P::MakeText(132, "legs"), P::MakeText(206, "Curl")})});
    std::vector<P> aerobic = {P::MakeUInt16(102, 7), P::MakeText(132, "easy"),
                              P::MakeText(601, "Run"), P::MakeDouble(622, 4.5)};
    // Each of the twenty fields gets the last digit of its number, so values that slipped to a
    // neighbouring id would show. Fields 10 and 20 are present with the value 0.
    for (int m = 1; m <= 20; ++m)
        aerobic.push_back(P::MakeUInt16(static_cast<std::uint16_t>(601 + m), m % 10));
    CreateV1(t.store(), "ZelAerobic",
             {Day(kDay, aerobic), Day(kDay.addDays(1), {P::MakeUInt16(104, 20)})});
    // The first day's ids all move up by 300: 701 to 1001, 710 to 1010, and 721 to 1021. The
    // second day holds only its key, so everything in its result comes from defaults.
    CreateV1(t.store(), "ZelFood",
             {Day(kDay, {P::MakeUInt16(701, 8), P::MakeDouble(703, 15.5),
                         P::MakeFileTime(710, TimeOfDayValue(7, 30)), P::MakeText(712, "Eggs"),
                         P::MakeFileTime(716, TimeOfDayValue(12, 0)), P::MakeText(721, "Whey")}),
              Day(kDay.addDays(1), {})});
    RecordingHost host;
    EXPECT_EQ(ImportVersion1(t.store(), CurrentUser(), host), ImportOutcome::Imported);

    // Upper A: the header's defaults; sets 1 to 5 of group 1 named, 1 to 3 filled.
    std::vector<P> upperA = kDefaultHeader;
    // Today's layout has five ids a set, with the name repeated in each, so the names stand five
    // apart. Sets 4 and 5 get the name although they hold no values.
    for (std::uint16_t id : {106, 111, 116, 121, 126})
        upperA.push_back(P::MakeText(id, "Bench"));
    // The types change with the ids: the first and third values turn from numbers into text, the
    // second into a double, and the fourth stays a 16-bit number. Set 3, with j = 2, lands on 117
    // to 120.
    for (int j = 0; j < 3; ++j) {
        const auto id = [j](int base) { return static_cast<std::uint16_t>(base + 5 * j); };
        upperA.insert(upperA.end(), {P::MakeText(id(107), "10"), P::MakeDouble(id(108), 100.0),
                                     P::MakeText(id(109), "60"), P::MakeUInt16(id(110), 7)});
    }
    EXPECT_EQ(DayOf(t.store(), UserDb::UpperA), Expected(upperA));
    // Group 3 into upper B at 306; version-1 set 6 of group 5 is today's set 6; nothing at 606.
    std::vector<P> upperB;
    // No header defaults are expected here: the header belongs to the A record, and a B record
    // holds only the day key and its sets.
    for (std::uint16_t id : {306, 311, 316, 321, 326})
        upperB.push_back(P::MakeText(id, "Row"));
    // With five ids a set, set 6 of group 5 starts at 506 + 5 * 5 = 531, so version 1's 527 moves
    // there and its value at 529 goes to 533 as a double.
    upperB.insert(upperB.end(),
                  {P::MakeText(307, "8"), P::MakeText(531, "Shrug"), P::MakeDouble(533, 55.0)});
    EXPECT_EQ(DayOf(t.store(), UserDb::UpperB), Expected(upperB));

    // Header values that are present keep their ids, except the notes, which move from 132 to
    // 1132. 1133 has no version-1 value here and gets its default.
    std::vector<P> lowerA = {P::MakeUInt16(102, 6),  P::MakeUInt16(103, 45),
                             P::MakeUInt16(1133, 0), P::MakeUInt16(104, 50),
                             P::MakeInt32(105, 1),   P::MakeText(1132, "legs")};
    for (std::uint16_t id : {206, 211, 216, 221, 226})
        lowerA.push_back(P::MakeText(id, "Curl"));
    EXPECT_EQ(DayOf(t.store(), UserDb::LowerA), Expected(lowerA));
    // The second pass adds B records that hold only the day key.
    EXPECT_EQ(DayOf(t.store(), UserDb::LowerB), Expected({}));

    std::vector<P> slot1 = {P::MakeUInt16(102, 7),   P::MakeUInt16(103, 0),
                            P::MakeUInt16(1133, 0),  P::MakeUInt16(104, 0),
                            P::MakeInt32(105, 0),    P::MakeText(1132, "easy"),
                            P::MakeDouble(722, 4.5), P::MakeText(701, "Run")};
    std::vector<P> slot1Empty = With(kDefaultHeader, {P::MakeDouble(722, 0.0)});
    // Entry 3 is property 104, the one value the second aerobic day has; the rest of the header
    // stays at its defaults.
    slot1Empty[3] = P::MakeUInt16(104, 20);
    for (int m = 1; m <= 20; ++m) {
        slot1.push_back(P::MakeUInt16(static_cast<std::uint16_t>(701 + m), m % 10));
        slot1Empty.push_back(P::MakeUInt16(static_cast<std::uint16_t>(701 + m), 0));
    }
    EXPECT_EQ(DayOf(t.store(), UserDb::Aerobic), Expected(slot1));
    // Without an exercise name, slot 1 stays unnamed.
    EXPECT_EQ(DayOf(t.store(), UserDb::Aerobic, kDay.addDays(1)),
              Expected(slot1Empty, kDay.addDays(1)));

    std::vector<P> food = {P::MakeText(1132, "<Click to add notes>"), P::MakeUInt16(1001, 8),
                           P::MakeUInt16(1002, 0), P::MakeDouble(1003, 15.5)};
    std::vector<P> noMeals = {P::MakeText(1132, "<Click to add notes>"), P::MakeUInt16(1001, 0),
                              P::MakeUInt16(1002, 0), P::MakeDouble(1003, 0.0)};
    // A meal takes six ids: its time at 1010 + 6 * m and its four items from 1012 + 6 * m. Whey,
    // item 3 of meal 1, is thus at 1012 + 6 + 3 = 1021, and the last item of the last meal at
    // 1099. Unlike the times, the item texts are written even when empty.
    for (int m = 0; m < 15; ++m) {
        for (int item = 0; item < 4; ++item) {
            const auto id = static_cast<std::uint16_t>(1012 + 6 * m + item);
            food.push_back(P::MakeText(id, m == 0 && item == 0   ? "Eggs"
                                           : m == 1 && item == 3 ? "Whey"
                                                                 : ""));
            noMeals.push_back(P::MakeText(id, ""));
        }
    }
    food.insert(food.end(), {P::MakeFileTime(1010, TimeOfDayValue(7, 30)),
                             P::MakeFileTime(1016, TimeOfDayValue(12, 0))});
    EXPECT_EQ(DayOf(t.store(), UserDb::Food), Expected(food));
    // No meals: sixty empty item texts and no meal times.
    const StoreRecord empty = DayOf(t.store(), UserDb::Food, kDay.addDays(1));
    EXPECT_EQ(empty, Expected(noMeals, kDay.addDays(1)));
    // The day key, the notes, the three numbers 1001 to 1003 and the 15 * 4 item texts make 1 + 4
    // + 60 = 65.
    EXPECT_EQ(empty.PropCount(), 65);

    for (const char* name : kVersion1Databases)
        EXPECT_FALSE(StoreDatabase::Exists(t.store(), name)) << name;
    EXPECT_EQ(host.reloads, 1);
    EXPECT_EQ(host.messages, QStringList{"Data successfully imported!"});
    EXPECT_EQ(host.Status(), "Data Successfully Imported");
    EXPECT_EQ(host.Pos(), 100);
    EXPECT_EQ(host.statuses.first(), "Importing...");
    for (const char* status :
         {"Importing Upper Body", "Importing Lower Body", "Importing Aerobic", "Importing Food"})
        EXPECT_TRUE(host.statuses.contains(status)) << status;
}

TEST(Version1Import, MergesIntoAnExistingDayKeepingWhatTheRulesDoNotName) {
    TempStore t;
    CreateUserDbs(t.store());
    // 102, 1132 and 106 are ids the import writes, so they must be replaced. 131, 161 and 163 lie
    // beyond the names of sets 1 to 5, which end at 126, and the version-1 day has nothing for
    // them, so they must survive.
    std::vector<P> existing = {P::MakeUInt16(102, 18),     P::MakeText(1132, "today's notes"),
                               P::MakeText(106, "Old"),    P::MakeText(131, "Set 7"),
                               P::MakeText(161, "Set 12"), P::MakeDouble(163, 90)};
    AddRecord(t.store(), UserDbName(UserDb::UpperA), Day(kDay, existing));
    AddRecord(t.store(), UserDbName(UserDb::UpperB), Day(kDay, {P::MakeText(606, "Misc")}));
    // 1040 is 1010 + 6 * 5, the time of the sixth meal. The version-1 day has no meal times, and
    // an absent time must not clear one that is there.
    AddRecord(t.store(), UserDbName(UserDb::Food),
              Day(kDay, {P::MakeDouble(1147, 8), P::MakeFileTime(1040, TimeOfDayValue(20, 0))}));
    CreateAllV1(t.store());
    RecordingHost host;
    ASSERT_EQ(ImportVersion1(t.store(), CurrentUser(), host), ImportOutcome::Imported);

    const StoreRecord a = DayOf(t.store(), UserDb::UpperA);
    EXPECT_EQ(a.TextAt(106), "Bench");
    EXPECT_EQ(a.UInt16At(102), 0);  // written always: the version-1 day's (absent) start
    EXPECT_EQ(a.TextAt(1132), "<Click to add notes>");
    EXPECT_EQ(a.TextAt(131), "Set 7");
    EXPECT_EQ(a.TextAt(161), "Set 12");
    EXPECT_EQ(a.DoubleAt(163), 90.0);
    EXPECT_EQ(DayOf(t.store(), UserDb::UpperB).TextAt(606), "Misc");
    const StoreRecord food = DayOf(t.store(), UserDb::Food);
    EXPECT_EQ(food.DoubleAt(1147), 8.0);
    EXPECT_EQ(food.FileTimeAt(1040), TimeOfDayValue(20, 0));
    EXPECT_EQ(food.UInt16At(1001), 6);
    // One record per day: merged, not added.
    EXPECT_EQ(ReadAll(t.store(), UserDbName(UserDb::UpperA)).size(), 2u);
}

struct StopCase {
    const char* label;
    const char* missing;  // a version-1 or a user's database taken away
    // When true, `missing` is not used: the user's aerobic database is the one taken away, and all
    // four version-1 databases must still exist afterwards.
    bool userDb;
    QString status;
    QStringList messages;
    ImportOutcome outcome;
    // A count from the front of that order, so 4 means that both strength databases are through
    // both passes and neither aerobic nor food has begun.
    int convertedLoops;  // of upper A, lower A, upper B, lower B, aerobic, food
};

class Stops : public ::testing::TestWithParam<StopCase> {};

// Every stop keeps the version-1 databases that exist and reloads no page; what ran before
// stays converted.
TEST_P(Stops, EndTheImportWhereTheyArise) {
    const StopCase& c = GetParam();
    TempStore t;
    CreateUserDbs(t.store());
    CreateAllV1(t.store());
    {
        // The block ends the life of this handle before the import opens the databases itself.
        StoreDatabase db(t.store());
        const QString name = c.userDb ? UserDbName(UserDb::Aerobic) : QString(c.missing);
        ASSERT_TRUE(db.Open(name));
        ASSERT_TRUE(db.DeleteDatabase());
    }
    RecordingHost host;
    EXPECT_EQ(ImportVersion1(t.store(), CurrentUser(), host), c.outcome);
    EXPECT_EQ(host.Status(), c.status);
    EXPECT_EQ(host.messages, c.messages);
    EXPECT_EQ(host.reloads, 0);
    for (const char* name : kVersion1Databases) {
        if (QString(name) != c.missing || c.userDb) {
            EXPECT_TRUE(StoreDatabase::Exists(t.store(), name)) << name;
        }
    }
    const UserDb order[] = {UserDb::UpperA, UserDb::LowerA,  UserDb::UpperB,
                            UserDb::LowerB, UserDb::Aerobic, UserDb::Food};
    // A day record shows that a loop ran. This works for the B loops too, since they add a record
    // with the day key even where there are no sets for it. A deleted user database reads as empty
    // and so counts as not converted.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(!DayOf(t.store(), order[i]).IsEmpty(), i < c.convertedLoops) << i;
    }
}

// With the lower body missing, one loop is already converted: the import looks for each version-1
// database when its turn comes, not for all of them at the start. The labels become test names, so
// they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, Stops,
                         ::testing::Values(StopCase{"UpperMissing",
                                                    "ZelUpperBody",
                                                    false,
                                                    "Upper Body db not found",
                                                    {kNotFound},
                                                    ImportOutcome::NotFound,
                                                    0},
                                           StopCase{"LowerMissing",
                                                    "ZelLowerBody",
                                                    false,
                                                    "Lower Body db not found",
                                                    {kNotFound},
                                                    ImportOutcome::NotFound,
                                                    1},
                                           StopCase{"AerobicMissing",
                                                    "ZelAerobic",
                                                    false,
                                                    "Error",
                                                    {"Error finding old Aerobic database"},
                                                    ImportOutcome::Stopped,
                                                    4},
                                           StopCase{"FoodMissing",
                                                    "ZelFood",
                                                    false,
                                                    "Error",
                                                    {"Error finding old Food database"},
                                                    ImportOutcome::Stopped,
                                                    5},
                                           StopCase{"UserAerobicMissing",
                                                    "",
                                                    true,
                                                    "Error",
                                                    {"Error finding Aerobic database"},
                                                    ImportOutcome::Stopped,
                                                    4}),
                         [](const auto& info) { return info.param.label; });

// A version-1 database without a day is as good as imported: it goes with the others, and the
// start-up notice does not point to it for good. With no day anywhere the import says so.
TEST(Version1Import, EmptyVersion1DatabasesCountAsImportedAndAreRemoved) {
    // The user's food day is there in every case, to show that an import with little or nothing to
    // bring does not touch it.
    struct Case {
        const char* label;
        bool withRecords;  // the three others hold their day; else they are missing
        bool seedInUpper;  // else ZelUpperBody holds no record at all
        QStringList messages;
        int convertedLoops;  // of upper A, lower A, upper B, lower B, aerobic, food
    };
    const QString nothing =
        "The prior Zelmora data on your device holds no entries, so there was nothing to "
        "import.  It has been removed.";
    const Case cases[] = {
        {"others convert", true, false, {"Data successfully imported!"}, 6},
        {"nothing at all", false, false, {nothing}, 0},
        {"only a seed", false, true, {nothing}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempStore t;
        CreateUserDbs(t.store());
        AddRecord(t.store(), UserDbName(UserDb::Food), Day(kDay, {P::MakeUInt16(1002, 180)}));
        if (c.withRecords) {
            // The version-1 days lie one day after the user's food record, so they arrive as new
            // records and cannot merge into it.
            CreateAllV1(t.store(), kDay.addDays(1));
            StoreDatabase upper(t.store());
            ASSERT_TRUE(upper.Open("ZelUpperBody"));
            ASSERT_TRUE(upper.DeleteDatabase());
        }
        // Created again without CreateV1, which would add the seed: a database with no record at
        // all must be handled as well as one with only the seed.
        ASSERT_TRUE(StoreDatabase::Create(t.store(), "ZelUpperBody", kDatabaseType,
                                          PropKind::FileTime, 64));
        if (c.seedInUpper)
            AddRecord(t.store(), "ZelUpperBody", SeedRecord());
        // An empty version-1 database counts as data, which is why the import has to remove it for
        // the notice to go.
        ASSERT_TRUE(HasVersion1Data(t.store()));
        const auto before = Snapshot(t.store());

        RecordingHost host;
        EXPECT_EQ(ImportVersion1(t.store(), CurrentUser(), host), ImportOutcome::Imported);
        EXPECT_EQ(host.messages, c.messages);
        for (const char* name : kVersion1Databases)
            EXPECT_FALSE(StoreDatabase::Exists(t.store(), name)) << name;
        t.Reopen();
        EXPECT_FALSE(HasVersion1Data(t.store()));
        // What the user had stays; the others' days arrive.
        EXPECT_EQ(DayOf(t.store(), UserDb::Food).UInt16At(1002), 180);
        // With nothing to convert, all six databases must be the same record for record, without
        // even a day that holds only its key.
        if (c.convertedLoops == 0)
            EXPECT_EQ(Snapshot(t.store()), before);
        else
            EXPECT_EQ(DayOf(t.store(), UserDb::LowerA, kDay.addDays(1)).TextAt(106), "Squat");
    }
}

// The start-up notice asks HasVersion1Data: shown while the data is there, gone at the next
// start after a complete import; a further import finds nothing.
TEST(Version1Import, TheNoticeGoesAfterACompleteImportAndASecondImportFindsNothing) {
    TempStore t;
    CreateUserDbs(t.store());
    CreateAllV1(t.store());
    EXPECT_TRUE(HasVersion1Data(t.store()));
    RecordingHost first;
    ASSERT_EQ(ImportVersion1(t.store(), CurrentUser(), first), ImportOutcome::Imported);
    // Taken before the second import, to prove that it writes nothing. That import stops at the
    // upper body, the first database it looks for, hence the status below.
    const auto after = Snapshot(t.store());
    t.Reopen();
    EXPECT_FALSE(HasVersion1Data(t.store()));
    RecordingHost second;
    EXPECT_EQ(ImportVersion1(t.store(), CurrentUser(), second), ImportOutcome::NotFound);
    EXPECT_EQ(second.messages, QStringList{kNotFound});
    EXPECT_EQ(second.Status(), "Upper Body db not found");
    EXPECT_EQ(Snapshot(t.store()), after);
}

// A loop the store refuses halfway is undone whole: no day of it stays converted.
TEST(Version1Import, ALoopThatFailsHalfwayLeavesNothingOfItBehind) {
    TempStore t;
    CreateUserDbs(t.store());
    // Two days are needed: the first must be inserted before the second is refused, or there would
    // be nothing to undo.
    CreateV1(
        t.store(), "ZelUpperBody",
        {Day(kDay, {P::MakeText(106, "Bench")}), Day(kDay.addDays(1), {P::MakeText(106, "Fly")})});
    // The store refuses the second new record of upper A.
    test::Exec(t.store(),
               "CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.db = (SELECT id FROM "
               "databases WHERE name = 'Zel2AUpperBody') AND (SELECT count(*) FROM records WHERE "
               "db = NEW.db) >= 2 BEGIN SELECT RAISE(ABORT, 'full'); END");
    RecordingHost host;
    EXPECT_EQ(ImportVersion1(t.store(), CurrentUser(), host), ImportOutcome::Stopped);
    EXPECT_EQ(host.messages, QStringList{"Data access error"});
    // Upper A starts with its seed, so the trigger counts 1 at the first day and lets it in, then
    // counts 2 at the second and aborts. Only the seed may be left; a size of 2 would mean that
    // the first day had stayed.
    EXPECT_EQ(ReadAll(t.store(), UserDbName(UserDb::UpperA)).size(), 1u);
    EXPECT_TRUE(HasVersion1Data(t.store()));
}

// A stopped import leaves all in place; run again, it converts the same data into the same
// properties.
TEST(Version1Import, ARerunAfterAStopConvertsTheSameData) {
    TempStore t;
    CreateUserDbs(t.store());
    CreateAllV1(t.store());
    {
        // Food is the last loop, so the stop comes as late as it can, with the five loops before
        // it converted.
        StoreDatabase db(t.store());
        ASSERT_TRUE(db.Open(UserDbName(UserDb::Food)));
        ASSERT_TRUE(db.DeleteDatabase());
    }
    RecordingHost stopped;
    ASSERT_EQ(ImportVersion1(t.store(), CurrentUser(), stopped), ImportOutcome::Stopped);
    EXPECT_EQ(stopped.messages, QStringList{"Error finding Food database"});
    // Snapshot gives an empty list for the deleted food database, so the two runs can still be
    // compared.
    const auto once = Snapshot(t.store());
    RecordingHost again;
    ASSERT_EQ(ImportVersion1(t.store(), CurrentUser(), again), ImportOutcome::Stopped);
    // The second run finds the converted days already there and has to merge into them; a day
    // added twice or a value converted twice would change the snapshot.
    EXPECT_EQ(Snapshot(t.store()), once);
    EXPECT_TRUE(HasVersion1Data(t.store()));
}

}  // namespace
}  // namespace zel
