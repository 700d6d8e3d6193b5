/*
 * Tests the conversion of the earlier strength databases, one for each body region, into the
 * current user's A and B databases. A test builds the earlier databases record by record, runs
 * ConvertEarlierData through Convert, and compares the outcome, the ordered list of messages and
 * the records left in the store. Groups 1 and 2 belong in A together with the day's header, later
 * groups in B, and a source is deleted once its region has been converted. The last test kills a
 * converting process and checks that the store holds every day in either its old place or its new
 * one.
 */
#include "overview/EarlierData.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include <QTemporaryDir>

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RegistryValues.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthTestData.h"
#include "support/KilledWriter.h"
#include "support/TempStore.h"

namespace zel {
namespace {

using test::Idents;

const QDate kDay(2026, 3, 14);

// A day with nothing but its key, which is also exactly what the A record of a day without header
// or A sets must look like.
StoreRecord EarlierDay(const QDate& day) {
    StoreRecord r;
    r.AddProp(DayKeyProp(day));
    return r;
}

// Writes all five fields of a set. The exercise matters most: the conversion drops a set that
// lacks it.
void AddSet(StoreRecord& r, int group, int set, const char* exercise) {
    r.AddProp(StoreProperty::MakeText(SetFieldIdent(group, set, SetField::Exercise), exercise));
    r.AddProp(StoreProperty::MakeText(SetFieldIdent(group, set, SetField::Reps), "10"));
    r.AddProp(StoreProperty::MakeDouble(SetFieldIdent(group, set, SetField::Weight), 42.5));
    r.AddProp(StoreProperty::MakeText(SetFieldIdent(group, set, SetField::Rest), "1:00"));
    r.AddProp(StoreProperty::MakeUInt16(SetFieldIdent(group, set, SetField::Intensity), 7));
}

// Six properties that go to database A and not to B. Minutes and the completed flag are parameters
// so that tests can tell records apart.
void AddHeader(StoreRecord& r, int minutes, int completed) {
    r.AddProp(StoreProperty::MakeText(kIdNotes, "felt strong"));
    r.AddProp(StoreProperty::MakeUInt16(kIdStartHour, 17));
    r.AddProp(StoreProperty::MakeUInt16(kIdStartMinute, 5));
    r.AddProp(StoreProperty::MakeUInt16(kIdElapsedMinutes, static_cast<std::uint16_t>(minutes)));
    r.AddProp(StoreProperty::MakeUInt16(kIdElapsedSeconds, 12));
    r.AddProp(StoreProperty::MakeInt32(kIdCompleted, completed));
}

// The idents AddSet writes for one set, taken as the range from Exercise to Intensity, so it
// depends on those five idents being consecutive with these two at the ends.
std::vector<int> SetIdents(int group, int set) {
    return test::IdentRange(SetFieldIdent(group, set, SetField::Exercise),
                            SetFieldIdent(group, set, SetField::Intensity));
}

// Holds the store, the user and the messages of one test. The user has no name unless a test sets
// one, so the databases go by their plain names.
class EarlierDataTest : public ::testing::Test {
protected:
    RecordStore& store() { return temp_.store(); }

    // An earlier database holding its seed record (unless told not) and the given records.
    void Source(const QString& name, std::vector<StoreRecord> records, bool seed = true) {
        // ASSERT here leaves this helper, not the test that called it; the test goes on and fails
        // at its later checks.
        ASSERT_TRUE(
            StoreDatabase::Create(store(), name, kDatabaseType, PropKind::FileTime, kDayKeyIdent));
        StoreDatabase db(store());
        ASSERT_TRUE(db.Open(name));
        if (seed) {
            // The seed makes a difference to the result: a source holding just the seed converts
            // as having no days, while one with no record at all stops the conversion.
            ASSERT_TRUE(db.AddRecord(SeedRecord()));
        }
        for (const StoreRecord& r : records) {
            ASSERT_TRUE(db.AddRecord(r));
        }
    }
    // The strength databases as the strength pages leave them at start-up.
    void Destinations() {
        for (BodyRegion region : {BodyRegion::Upper, BodyRegion::Lower}) {
            ASSERT_TRUE(StrengthRecords(store(), user_, region).EnsureDatabases());
        }
    }
    // Messages and the page refresh go into one list, so a single comparison checks their order as
    // well as their presence.
    ConversionOutcome Convert() {
        ConversionHooks hooks;
        hooks.showMessage = [this](const QString& m) { messages_ << m; };
        hooks.refreshAllPages = [this] { messages_ << "<refresh>"; };
        return ConvertEarlierData(store(), user_, hooks);
    }
    // Reads until the end or the first record that cannot be read, so a damaged record cuts the
    // list short. A missing database gives an empty list too; use Exists where the difference
    // matters.
    std::vector<StoreRecord> All(const QString& name) {
        std::vector<StoreRecord> out;
        StoreDatabase db(store());
        if (!db.Open(name))
            return out;
        // Without auto-advance the loop would read the first record forever.
        db.SetAutoAdvance(true);
        StoreRecord r;
        while (!db.AtEnd() && db.ReadCurrent(r))
            out.push_back(r);
        return out;
    }
    QString Db(UserDb db) const { return user_.DbName(db); }

    test::TempStore temp_;
    CurrentUser user_;
    QStringList messages_;
};

// What a complete run reports: the pages are refreshed before the user is told that it finished.
const QStringList kFinished = {kMsgImportingEarlier, "<refresh>", kMsgFinishedImporting};

// Seed records are not days and must not be carried over, and the destinations lose their own seed
// only when a converted day comes in.
TEST_F(EarlierDataTest, SeedOnlySourcesAreDeletedAndAddNothing) {
    Destinations();
    Source(kEarlierUpperBody, {});
    Source(kEarlierLowerBody, {});
    EXPECT_EQ(Convert(), ConversionOutcome::Finished);
    EXPECT_EQ(messages_, kFinished);
    EXPECT_FALSE(StoreDatabase::Exists(store(), kEarlierUpperBody));
    EXPECT_FALSE(StoreDatabase::Exists(store(), kEarlierLowerBody));
    // Nothing converted: the destinations keep exactly their seed records.
    for (UserDb db : {UserDb::UpperA, UserDb::UpperB, UserDb::LowerA, UserDb::LowerB})
        EXPECT_EQ(All(Db(db)), std::vector<StoreRecord>{SeedRecord()});
}

TEST_F(EarlierDataTest, DaySplitsIntoHeaderWithGroupsOneAndTwoAndTheRestInB) {
    Destinations();
    StoreRecord upper = EarlierDay(kDay);
    AddHeader(upper, 40, 1);
    AddSet(upper, 1, 1, "Bench Press");
    AddSet(upper, 2, 12, "Shoulder Press");  // base 261: the last set of database A
    AddSet(upper, 5, 1, "Curl");
    // A set without its exercise is not taken.
    upper.AddProp(StoreProperty::MakeText(SetFieldIdent(1, 2, SetField::Reps), "8"));
    // This set and the one above have a value but no exercise. Their idents are absent from the
    // expected lists below, so a stray copy of either would fail the comparison.
    upper.AddProp(StoreProperty::MakeDouble(SetFieldIdent(3, 1, SetField::Weight), 20));
    StoreRecord lower = EarlierDay(kDay.addDays(1));
    AddSet(lower, 3, 2, "Calf Raise");
    Source(kEarlierUpperBody, {upper});
    Source(kEarlierLowerBody, {lower});

    EXPECT_EQ(Convert(), ConversionOutcome::Finished);
    EXPECT_EQ(messages_, kFinished);

    // Expected idents of the A record: the day key 64, six header properties, and five for each of
    // the two sets in groups 1 and 2, 17 in all.
    std::vector<int> a = {64, 102, 103, 104, 105};
    for (int g : {1, 2})
        for (int i : SetIdents(g, g == 1 ? 1 : 12))
            a.push_back(i);
    a.push_back(1132);
    a.push_back(1133);
    std::sort(a.begin(), a.end());
    const auto upperA = All(Db(UserDb::UpperA));
    ASSERT_EQ(upperA.size(), 1u);  // the seed record went
    EXPECT_EQ(Idents(upperA[0]), a);
    EXPECT_EQ(upperA[0].TextAt(kIdNotes), "felt strong");
    EXPECT_EQ(upperA[0].DoubleAt(SetFieldIdent(2, 12, SetField::Weight)), 42.5);
    // B repeats the day key and takes the group 5 set, six idents in all, with nothing of the
    // header.
    std::vector<int> b = {64};
    for (int i : SetIdents(5, 1))
        b.push_back(i);
    const auto upperB = All(Db(UserDb::UpperB));
    ASSERT_EQ(upperB.size(), 1u);
    EXPECT_EQ(Idents(upperB[0]), b);
    EXPECT_EQ(upperB[0].TextAt(SetFieldIdent(5, 1, SetField::Exercise)), "Curl");

    // A day with B sets only still gets its A record, with just the day key.
    const auto lowerA = All(Db(UserDb::LowerA));
    ASSERT_EQ(lowerA.size(), 1u);
    EXPECT_EQ(lowerA[0], EarlierDay(kDay.addDays(1)));
    const auto lowerB = All(Db(UserDb::LowerB));
    ASSERT_EQ(lowerB.size(), 1u);
    std::vector<int> lb = {64};
    for (int i : SetIdents(3, 2))
        lb.push_back(i);
    EXPECT_EQ(Idents(lowerB[0]), lb);
}

TEST_F(EarlierDataTest, TodaysEmptyRecordIsMergedNotDoubled) {
    Destinations();
    // The strength pages made today's records at start-up, 09:30, before the conversion.
    for (BodyRegion region : {BodyRegion::Upper, BodyRegion::Lower}) {
        // Makes today's records with a start time of 09:30 and the notes placeholder, so the
        // conversion meets a day that already exists.
        ASSERT_TRUE(StrengthRecords(store(), user_, region)
                        .EnsureDayRecords(kDay, QDateTime(kDay, QTime(9, 30))));
    }
    // Leaves out start time and notes on purpose: merging goes property by property, and what the
    // earlier record lacks must survive from the page's record.
    StoreRecord upper = EarlierDay(kDay);
    upper.AddProp(StoreProperty::MakeUInt16(kIdElapsedMinutes, 30));
    upper.AddProp(StoreProperty::MakeInt32(kIdCompleted, 1));
    AddSet(upper, 1, 1, "Bench Press");
    AddSet(upper, 4, 1, "Dips");
    Source(kEarlierUpperBody, {upper, EarlierDay(kDay.addDays(-1))});
    Source(kEarlierLowerBody, {});
    EXPECT_EQ(Convert(), ConversionOutcome::Finished);

    const auto upperA = All(Db(UserDb::UpperA));
    ASSERT_EQ(upperA.size(), 2u);
    // Today comes second although it was added to the source first, because the day before has the
    // smaller key. Two records, not three, show that today was merged and that the seed is gone.
    const StoreRecord& today = upperA[1];
    EXPECT_EQ(today.FileTimeAt(64), DayKey(kDay));
    EXPECT_EQ(today.Int32At(kIdCompleted), 1);          // converted replaces
    EXPECT_EQ(today.UInt16At(kIdElapsedMinutes), 30u);  // converted replaces
    EXPECT_EQ(today.UInt16At(kIdStartHour), 9u);        // the page's own stays
    EXPECT_EQ(today.TextAt(kIdNotes), kNotesPlaceholder);
    EXPECT_EQ(today.TextAt(SetFieldIdent(1, 1, SetField::Exercise)), "Bench Press");
    const auto upperB = All(Db(UserDb::UpperB));
    ASSERT_EQ(upperB.size(), 2u);
    EXPECT_EQ(upperB[1].TextAt(SetFieldIdent(4, 1, SetField::Exercise)), "Dips");
    // The lower region had nothing to convert: its seed and today's record stay as they were.
    EXPECT_EQ(All(Db(UserDb::LowerA)).size(), 2u);
}

// An upper source without even a seed ends the run before the lower region is looked at, so the
// lower day stays unconverted. Nothing in the store changes, which is why the second run goes
// exactly like the first.
TEST_F(EarlierDataTest, EmptyUpperBodyEndsAtOnceIsKeptAndAnnouncedAgain) {
    Destinations();
    Source(kEarlierUpperBody, {}, false);
    Source(kEarlierLowerBody, {EarlierDay(kDay)});
    for (int run = 0; run < 2; ++run) {
        messages_.clear();
        EXPECT_EQ(Convert(), ConversionOutcome::StoppedEmpty);
        EXPECT_EQ(messages_, QStringList{kMsgImportingEarlier});
        EXPECT_TRUE(StoreDatabase::Exists(store(), kEarlierUpperBody));
        EXPECT_TRUE(StoreDatabase::Exists(store(), kEarlierLowerBody));
        EXPECT_EQ(All(Db(UserDb::LowerA)), std::vector<StoreRecord>{SeedRecord()});
    }
}

// StoppedEmpty does not mean that nothing happened: the upper region is converted and its source
// deleted before the absent lower one stops the run, with neither a refresh nor the finished
// message.
TEST_F(EarlierDataTest, WithoutLowerBodyTheUpperIsConvertedAndNothingIsFinished) {
    Destinations();
    StoreRecord upper = EarlierDay(kDay);
    AddSet(upper, 1, 1, "Bench Press");
    Source(kEarlierUpperBody, {upper});
    EXPECT_EQ(Convert(), ConversionOutcome::StoppedEmpty);
    EXPECT_EQ(messages_, QStringList{kMsgImportingEarlier});
    EXPECT_FALSE(StoreDatabase::Exists(store(), kEarlierUpperBody));
    EXPECT_EQ(All(Db(UserDb::UpperA)).size(), 1u);
}

// A missing day key is reported but does not stop the run. The record keeps its header and sets in
// A and B and gets no made-up key.
TEST_F(EarlierDataTest, RecordWithoutDayKeyIsAnnouncedAndConvertedWithoutOne) {
    Destinations();
    StoreRecord keyless;
    AddHeader(keyless, 20, 1);
    AddSet(keyless, 6, 1, "Crunch");
    Source(kEarlierUpperBody, {keyless, EarlierDay(kDay)});
    Source(kEarlierLowerBody, {});
    EXPECT_EQ(Convert(), ConversionOutcome::Finished);
    EXPECT_EQ(messages_, (QStringList{kMsgImportingEarlier, kMsgNullFileTime, "<refresh>",
                                      kMsgFinishedImporting}));
    const auto upperA = All(Db(UserDb::UpperA));
    ASSERT_EQ(upperA.size(), 2u);
    EXPECT_EQ(upperA[0].FindProp(64), nullptr);
    EXPECT_EQ(upperA[0].UInt16At(kIdElapsedMinutes), 20u);
    const auto upperB = All(Db(UserDb::UpperB));
    ASSERT_EQ(upperB.size(), 2u);
    EXPECT_EQ(upperB[0].TextAt(SetFieldIdent(6, 1, SetField::Exercise)), "Crunch");
}

TEST_F(EarlierDataTest, RecordThatDoesNotDecodeStopsAndDeletesNothingOfItsRegion) {
    Destinations();
    // The sound day comes before the damaged one, so the failure strikes when there is already a
    // day to convert, and the checks show that none of it stays behind.
    StoreRecord first = EarlierDay(kDay);
    AddSet(first, 1, 1, "Bench Press");
    StoreRecord second = EarlierDay(kDay.addDays(1));
    AddSet(second, 1, 1, "Fly");
    Source(kEarlierUpperBody, {first, second});
    Source(kEarlierLowerBody, {EarlierDay(kDay)});
    // Cut the second day's property list short, as a damaged file would have it.
    const char* cut =
        "UPDATE records SET props = substr(props, 1, length(props) - 3) WHERE id = "
        "(SELECT max(r.id) FROM records r JOIN databases d ON d.id = r.db "
        "WHERE d.name = 'Zel2UpperBody')";
    // An UPDATE that matches no row also returns SQLITE_OK, so the database name written in the
    // statement has to agree with kEarlierUpperBody.
    ASSERT_EQ(sqlite3_exec(store().Handle(), cut, nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_EQ(Convert(), ConversionOutcome::Failed);
    // Two messages: the announcement and the failure, which names the store file. No refresh is
    // asked for.
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_[0], kMsgImportingEarlier);
    EXPECT_TRUE(messages_[1].startsWith(
        "The earlier strength data could not be converted and is kept as it was.  "))
        << messages_[1].toStdString();
    EXPECT_TRUE(messages_[1].contains("store.db")) << messages_[1].toStdString();
    EXPECT_TRUE(StoreDatabase::Exists(store(), kEarlierUpperBody));
    EXPECT_EQ(All(kEarlierUpperBody).size(), 2u);  // the seed and the first day; then the damage
    EXPECT_EQ(All(Db(UserDb::UpperA)), std::vector<StoreRecord>{SeedRecord()});
    EXPECT_EQ(All(Db(UserDb::UpperB)), std::vector<StoreRecord>{SeedRecord()});
    EXPECT_TRUE(StoreDatabase::Exists(store(), kEarlierLowerBody));
}

// Destinations() is left out on purpose, so the conversion itself has to create the databases,
// under names ending in the user's name. The plain-named database must not appear.
TEST_F(EarlierDataTest, GoesIntoTheCurrentUsersDatabasesCreatingThemWhenMissing) {
    QTemporaryDir dir;
    QString error;
    auto registry = RegistryValues::OpenIniFile(dir.filePath("settings.ini"), &error);
    ASSERT_TRUE(registry) << error.toStdString();
    ASSERT_TRUE(user_.SetCurrentUser("Ann", *registry));
    StoreRecord upper = EarlierDay(kDay);
    AddSet(upper, 2, 1, "Row");
    Source(kEarlierUpperBody, {upper});
    Source(kEarlierLowerBody, {});
    EXPECT_EQ(Convert(), ConversionOutcome::Finished);
    const auto a = All("Zel2AUpperBodyAnn");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].TextAt(SetFieldIdent(2, 1, SetField::Exercise)), "Row");
    EXPECT_EQ(All("Zel2BUpperBodyAnn").size(), 1u);
    EXPECT_FALSE(StoreDatabase::Exists(store(), "Zel2AUpperBody"));
}

// Builds the earlier upper-body database (and an empty lower one) in one transaction, with the
// user's upper-body databases gone, as before a first start.
bool BuildEarlier(RecordStore& store, int days) {
    // One transaction covers removing the converted days and writing the earlier ones, so a kill
    // in here leaves the previous state or the complete new one. A return of false leaves without
    // Commit.
    StoreTransaction t(store);
    for (const QString& name :
         {QStringLiteral("Zel2AUpperBody"), QStringLiteral("Zel2BUpperBody")}) {
        StoreDatabase db(store);
        if (StoreDatabase::Exists(store, name) && (!db.Open(name) || !db.DeleteDatabase()))
            return false;
    }
    for (const QString& name : {kEarlierUpperBody, kEarlierLowerBody}) {
        if (!StoreDatabase::Create(store, name, kDatabaseType, PropKind::FileTime, kDayKeyIdent))
            return false;
        StoreDatabase db(store);
        if (!db.Open(name) || !db.AddRecord(SeedRecord()))
            return false;
        // The name test in the condition gives the days to the upper database alone; the lower one
        // keeps just its seed.
        for (int d = 0; name == kEarlierUpperBody && d < days; ++d) {
            StoreRecord r = EarlierDay(kDay.addDays(d));
            AddHeader(r, d, 1);
            // One set in group 1 and one in group 4, so that every day has content for both A and
            // B.
            AddSet(r, 1, 1, "Bench Press");
            AddSet(r, 4, 1, "Dips");
            if (!db.AddRecord(r))
                return false;
        }
    }
    return t.Commit();
}

// The child converts over and over until it is killed; whenever it dies, each day is either
// still in the earlier database and nowhere else, or converted once and the source gone.
TEST_F(EarlierDataTest, KilledWhileConvertingLeavesEachDayOnceBeforeOrAfter) {
    constexpr int kDays = 30;
    const QString path = temp_.path();
    // The store is closed here while the child process writes to the file, and opened again once
    // the child is dead.
    temp_.Close();
    // The codes 3 and 4 tell a failed build from a failed conversion. Each round can create the
    // sources anew because a finished conversion has deleted them.
    ASSERT_NO_FATAL_FAILURE(test::KillWriterAfter(path, 15, [this](RecordStore& store) {
        if (!BuildEarlier(store, kDays))
            return 3;
        const ConversionHooks quiet;
        return ConvertEarlierData(store, user_, quiet) == ConversionOutcome::Finished ? 0 : 4;
    }));

    temp_.Reopen();
    EXPECT_TRUE(store().IntegrityCheck());
    auto days = [this](const QString& name) {
        // A multiset keeps duplicates, so a day converted twice shows up as an extra key. Seeds
        // are skipped, and a record without a key counts as 0, which matches no expected day.
        std::multiset<FileTime> keys;
        for (const StoreRecord& r : All(name)) {
            if (r.FileTimeAt(64) != SeedDayKey())
                keys.insert(r.FileTimeAt(64).value_or(0));
        }
        return keys;
    };
    std::multiset<FileTime> all;
    for (int d = 0; d < kDays; ++d)
        all.insert(DayKey(kDay.addDays(d)));
    // The source's existence decides which state the kill left. If it is there, A and B must hold
    // no days, whether missing or empty; if it is gone, both must hold all 30 days exactly once.
    if (StoreDatabase::Exists(store(), kEarlierUpperBody)) {
        EXPECT_EQ(days(kEarlierUpperBody), all);
        EXPECT_TRUE(days(Db(UserDb::UpperA)).empty());
        EXPECT_TRUE(days(Db(UserDb::UpperB)).empty());
    } else {
        EXPECT_EQ(days(Db(UserDb::UpperA)), all);
        EXPECT_EQ(days(Db(UserDb::UpperB)), all);
    }
}

}  // namespace
}  // namespace zel
