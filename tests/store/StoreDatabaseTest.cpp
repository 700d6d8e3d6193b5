/*
 * Drives a StoreDatabase handle through creating, seeking, reading, rewriting, deleting and
 * transactions against a temporary store. A test creates a database by name with a sort property,
 * opens a handle on it, and then moves that handle's cursor with the Seek calls before reading or
 * changing the record it stands on. Handles on one store share the records but hold separate
 * positions, so several tests check what a position means after records have moved or gone. Where
 * lasting results matter, the store is reopened and a new handle reads them back.
 */
#include "store/StoreDatabase.h"

#include <gtest/gtest.h>

#include "store/DayKey.h"
#include "support/TempStore.h"

namespace zel {
namespace {

// The ident and kind match the sort property CreateDayDatabase declares, so the result serves both
// as a record's key and as a seek target.
StoreProperty Day(int y, int m, int d) {
    return StoreProperty::MakeFileTime(64, DayKey(y, m, d));
}

// GoogleTest builds a new fixture for each test, so each starts from its own store and database
// names can repeat. Handles are locals of the test bodies and are destroyed before temp_.
class StoreDatabaseTest : public ::testing::Test {
protected:
    // A day database as a page creates it: the seed record and nothing else.
    void CreateDayDatabase(const QString& name) {
        // A failing ASSERT leaves just the function it stands in and needs a void return type, so
        // this helper returns nothing and the test goes on to its own Open.
        ASSERT_TRUE(StoreDatabase::Create(store(), name, kDatabaseType, PropKind::FileTime, 64));
        StoreDatabase db(store());
        ASSERT_TRUE(db.Open(name, PropKind::FileTime, 64));
        ASSERT_TRUE(db.AddRecord(SeedRecord()));
    }
    // The value goes into both the number and the notes, so comparing whole records tells two days
    // apart by more than their key.
    StoreRecord DayRecord(int y, int m, int d, std::uint16_t value) {
        StoreRecord r;
        r.AddProp(Day(y, m, d));
        r.AddProp(StoreProperty::MakeUInt16(102, value));
        r.AddProp(StoreProperty::MakeText(1132, QStringLiteral("notes %1").arg(value)));
        return r;
    }
    RecordStore& store() { return temp_.store(); }

    test::TempStore temp_;
};

TEST_F(StoreDatabaseTest, FreshDayDatabaseHoldsOnlyTheSeed) {
    CreateDayDatabase(QStringLiteral("Zel2Food"));
    StoreDatabase db(store());
    ASSERT_TRUE(db.Open(QStringLiteral("Zel2Food")));
    EXPECT_EQ(db.RecordCount(), 1);
    EXPECT_EQ(db.Type(), kDatabaseType);

    // A seek that finds nothing leaves the cursor at the end, where there is no record to read.
    EXPECT_FALSE(db.SeekEqual(Day(2024, 5, 1)));
    EXPECT_TRUE(db.AtEnd());
    StoreRecord r;
    EXPECT_FALSE(db.ReadCurrent(r));

    // A successful seek brings the cursor back from the end. The seed is the one record earlier
    // than the date, so it is what the seek lands on.
    ASSERT_TRUE(db.SeekSmaller(Day(2024, 5, 1)));
    EXPECT_FALSE(db.AtEnd());
    ASSERT_TRUE(db.ReadCurrent(r));
    EXPECT_EQ(r, SeedRecord());

    EXPECT_FALSE(db.SeekGreaterOrEqual(Day(2024, 5, 1)));
    EXPECT_TRUE(db.AtEnd());
    // The seed's key is not before 1968-11-29: this seek finds it, while SeekSmaller with the same
    // date below finds nothing.
    ASSERT_TRUE(db.SeekGreaterOrEqual(Day(1968, 11, 29)));
    ASSERT_TRUE(db.ReadCurrent(r));
    EXPECT_EQ(r, SeedRecord());
    EXPECT_FALSE(db.SeekSmaller(Day(1968, 11, 29)));
}

TEST_F(StoreDatabaseTest, AutoAdvanceOnLastRecordThenReadFailsEmpty) {
    CreateDayDatabase(QStringLiteral("Zel2Aerobic"));
    StoreDatabase db(store());
    ASSERT_TRUE(db.Open(QStringLiteral("Zel2Aerobic")));
    // The later day is added first, so the reads below show that the cursor follows the sort key
    // and not the order of adding.
    ASSERT_TRUE(db.AddRecord(DayRecord(2024, 5, 2, 2)));
    ASSERT_TRUE(db.AddRecord(DayRecord(2024, 5, 1, 1)));
    ASSERT_TRUE(db.SeekEqual(Day(2024, 5, 1)));
    // With auto-advance on, a read returns the record and then steps on. The first read gives May
    // 1 and stands on May 2; the second gives May 2 and passes the last record, so AtEnd is
    // already true after a read that succeeded.
    db.SetAutoAdvance(true);
    StoreRecord r;
    ASSERT_TRUE(db.ReadCurrent(r));
    EXPECT_EQ(r, DayRecord(2024, 5, 1, 1));
    EXPECT_FALSE(db.AtEnd());
    ASSERT_TRUE(db.ReadCurrent(r));
    EXPECT_EQ(r, DayRecord(2024, 5, 2, 2));
    EXPECT_TRUE(db.AtEnd());
    EXPECT_FALSE(db.ReadCurrent(r));
    // A failed read empties its output, so May 2 from the read before cannot be taken for a new
    // result.
    EXPECT_TRUE(r.IsEmpty());
}

TEST_F(StoreDatabaseTest, WriteCurrentKeepsOthersReplaceCurrentRemovesThem) {
    CreateDayDatabase(QStringLiteral("Zel2AUpperBody"));
    StoreDatabase db(store());
    ASSERT_TRUE(db.Open(QStringLiteral("Zel2AUpperBody")));
    ASSERT_TRUE(db.AddRecord(DayRecord(2024, 5, 1, 1)));
    ASSERT_TRUE(db.AddRecord(DayRecord(2024, 5, 2, 2)));

    ASSERT_TRUE(db.SeekEqual(Day(2024, 5, 1)));
    // One property the record lacks (108) and one it has (102, now 1), so a single write covers
    // both adding and overwriting. The date and the notes are not in the change and must stay.
    StoreRecord change;
    change.AddProp(StoreProperty::MakeDouble(108, 62.5));
    change.AddProp(StoreProperty::MakeUInt16(102, 9));
    ASSERT_TRUE(db.WriteCurrent(change));
    // AddProp with an ident already present gives it the new value, so 102 goes from 1 to 9 here
    // just as it does in the stored record.
    StoreRecord expected = DayRecord(2024, 5, 1, 1);
    expected.AddProp(StoreProperty::MakeDouble(108, 62.5));
    expected.AddProp(StoreProperty::MakeUInt16(102, 9));
    StoreRecord r;
    ASSERT_TRUE(db.ReadCurrent(r));
    EXPECT_EQ(r, expected);

    // Read, drop properties from the copy, write it back: they are gone, the position stays
    // and a following WriteCurrent adds to the same record.
    ASSERT_TRUE(r.RemoveProp(1132));
    ASSERT_TRUE(r.RemoveProp(108));
    // ReplaceCurrent takes the record as a whole: the date and 102 = 9 remain. The WriteCurrent
    // after it brings back 108, but not the notes, which the change does not hold.
    ASSERT_TRUE(db.ReplaceCurrent(r));
    ASSERT_TRUE(db.WriteCurrent(change));
    StoreRecord again;
    ASSERT_TRUE(db.ReadCurrent(again));
    r.AddProp(StoreProperty::MakeDouble(108, 62.5));
    EXPECT_EQ(again, r);
    EXPECT_FALSE(again.FindProp(1132));
    // The next record is still May 2 and the count is the seed plus two days, so the rewrites
    // neither moved the record nor added another.
    ASSERT_TRUE(db.SeekNext());
    ASSERT_TRUE(db.ReadCurrent(r));
    EXPECT_EQ(r, DayRecord(2024, 5, 2, 2));
    EXPECT_EQ(db.RecordCount(), 3);
}

TEST_F(StoreDatabaseTest, TextSeeksAreCaseSensitiveAndOrderIgnoresCaseFirst) {
    ASSERT_TRUE(StoreDatabase::Create(store(), QStringLiteral("ZelChestList"), kDatabaseType,
                                      PropKind::Text, 801));
    StoreDatabase db(store());
    ASSERT_TRUE(db.Open(QStringLiteral("ZelChestList"), PropKind::Text, 801));
    // Two items differ only in case and one is the beginning of two others, and they are added out
    // of order, so both matching and sorting are put to the test.
    for (const char* item : {"bench press", "Flyes", "Bench Press", "dips", "Bench"}) {
        StoreRecord r;
        r.AddProp(StoreProperty::MakeText(801, QString::fromUtf8(item)));
        ASSERT_TRUE(db.AddRecord(r));
    }
    // Equality needs the exact text: another case fails here, and a text one character short fails
    // on the next line.
    EXPECT_FALSE(db.SeekEqual(StoreProperty::MakeText(801, QStringLiteral("BENCH PRESS"))));
    EXPECT_FALSE(db.SeekEqual(StoreProperty::MakeText(801, QStringLiteral("Bench Pres"))));
    ASSERT_TRUE(db.SeekEqual(StoreProperty::MakeText(801, QStringLiteral("bench press"))));
    StoreRecord r;
    ASSERT_TRUE(db.ReadCurrent(r));
    EXPECT_EQ(r.TextAt(801), QStringLiteral("bench press"));
    // A property of another kind than the sort kind finds nothing.
    EXPECT_FALSE(db.SeekEqual(StoreProperty::MakeUInt16(801, 1)));

    QStringList order;
    // The list has no seed, so the first record is an item. Auto-advance goes on only now, because
    // the single read above was to leave the position alone.
    ASSERT_TRUE(db.SeekFirst());
    db.SetAutoAdvance(true);
    while (!db.AtEnd() && db.ReadCurrent(r))
        order << *r.TextAt(801);
    // Plain character order would put "Flyes" before "bench press" and "dips". Ignoring case puts
    // "dips" first, and case then settles the tie between "Bench Press" and "bench press",
    // although the small one was added earlier.
    EXPECT_EQ(order, (QStringList{"Bench", "Bench Press", "bench press", "dips", "Flyes"}));
}

TEST_F(StoreDatabaseTest, ReplaceCurrentAfterAnotherHandleMovedTheRecord) {
    ASSERT_TRUE(StoreDatabase::Create(store(), QStringLiteral("ZelChestList"), kDatabaseType,
                                      PropKind::Text, 801));
    // The record has one property, so Props()[0] is its sort key. The temporary record lives until
    // the end of the full expression, long enough for the seek that uses it.
    const auto item = [](const char* text) {
        StoreRecord r;
        r.AddProp(StoreProperty::MakeText(801, QString::fromUtf8(text)));
        return r;
    };
    // Two handles on one store, each with its own position, both placed on the same record below.
    StoreDatabase first(store()), second(store());
    ASSERT_TRUE(first.Open(QStringLiteral("ZelChestList")));
    ASSERT_TRUE(first.AddRecord(item("Bench")));
    ASSERT_TRUE(first.SeekEqual(item("Bench").Props()[0]));
    ASSERT_TRUE(second.Open(QStringLiteral("ZelChestList")));
    ASSERT_TRUE(second.SeekEqual(item("Bench").Props()[0]));
    ASSERT_TRUE(second.ReplaceCurrent(item("Squat")));
    // The first handle still believes the record sorts as "Bench": its rewrite must move the
    // record back there, not leave it filed under "Squat".
    ASSERT_TRUE(first.ReplaceCurrent(item("Bench")));
    EXPECT_FALSE(first.SeekEqual(item("Squat").Props()[0]));
    ASSERT_TRUE(first.SeekEqual(item("Bench").Props()[0]));
    StoreRecord r;
    ASSERT_TRUE(first.ReadCurrent(r));
    EXPECT_EQ(r, item("Bench"));
}

TEST_F(StoreDatabaseTest, CursorSurvivesDeleteAndAddWhilePositioned) {
    CreateDayDatabase(QStringLiteral("Zel2Food"));
    StoreDatabase db(store());
    ASSERT_TRUE(db.Open(QStringLiteral("Zel2Food")));
    for (int d = 1; d <= 4; ++d)
        ASSERT_TRUE(db.AddRecord(DayRecord(2024, 6, d, d)));

    ASSERT_TRUE(db.SeekEqual(Day(2024, 6, 2)));
    // Deleting leaves the cursor in the gap: there is nothing to read, yet it is not at the end,
    // and SeekNext and SeekPrev go on from there.
    ASSERT_TRUE(db.DeleteCurrent());
    StoreRecord r;
    EXPECT_FALSE(db.ReadCurrent(r));
    EXPECT_FALSE(db.AtEnd());
    // Adds before and after the position, and one with the same key as the deleted record.
    ASSERT_TRUE(db.AddRecord(DayRecord(2024, 5, 30, 30)));
    ASSERT_TRUE(db.AddRecord(DayRecord(2024, 6, 2, 22)));
    ASSERT_TRUE(db.AddRecord(DayRecord(2024, 6, 3, 33)));
    std::vector<int> seen;
    while (db.SeekNext()) {
        ASSERT_TRUE(db.ReadCurrent(r));
        seen.push_back(*r.UInt16At(102));
    }
    // The 22 has the deleted record's key but was added later, so it lies after the gap. 3 and 33
    // share a key and come in the order they were added. May 30 lies before the gap and is not
    // seen.
    EXPECT_EQ(seen, (std::vector<int>{22, 3, 33, 4}));
    EXPECT_TRUE(db.AtEnd());

    ASSERT_TRUE(db.SeekEqual(Day(2024, 6, 1)));
    ASSERT_TRUE(db.DeleteCurrent());
    ASSERT_TRUE(db.SeekPrev());
    ASSERT_TRUE(db.ReadCurrent(r));
    EXPECT_EQ(r.UInt16At(102), 30);
    // The seed and four days make 5, one delete 4, three adds 7, and the second delete 6.
    EXPECT_EQ(db.RecordCount(), 6);
}

TEST_F(StoreDatabaseTest, DatabasesByName) {
    StoreDatabase db(store());
    // Open does not create a missing database: it fails with a message, and the name still does
    // not exist afterwards.
    EXPECT_FALSE(db.Open(QStringLiteral("Zel2Food")));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.LastError().isEmpty());
    EXPECT_FALSE(StoreDatabase::Exists(store(), QStringLiteral("Zel2Food")));

    CreateDayDatabase(QStringLiteral("Zel2Food"));
    CreateDayDatabase(QStringLiteral("Zel2Aerobic"));
    EXPECT_FALSE(StoreDatabase::Create(store(), QStringLiteral("Zel2Food"), kDatabaseType,
                                       PropKind::FileTime, 64));
    EXPECT_FALSE(StoreDatabase::Exists(store(), QStringLiteral("zel2food")));
    // Names are data: quotes and SQL in a name are just characters.
    const QString odd = QStringLiteral("x'); DROP TABLE records; --");
    ASSERT_TRUE(StoreDatabase::Create(store(), odd, 0, PropKind::FileTime, 0));
    // Names come sorted, not in order of creation, since Zel2Food was made first. Capital Z goes
    // before small x, so unlike the text sort above this order does not put case aside.
    EXPECT_EQ(StoreDatabase::Names(store()), (QStringList{"Zel2Aerobic", "Zel2Food", odd}));
    // A sort property passed to Open must match the one the database was created with; ident 0 is
    // not 64. The call below passes the name alone and takes the database as it is.
    EXPECT_FALSE(db.Open(QStringLiteral("Zel2Food"), PropKind::FileTime, 0));

    ASSERT_TRUE(db.Open(QStringLiteral("Zel2Food")));
    ASSERT_TRUE(db.AddRecord(DayRecord(2024, 1, 1, 1)));
    // Deleting the database also closes the handle, which can then be opened again on a new
    // database of the same name.
    ASSERT_TRUE(db.DeleteDatabase());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(StoreDatabase::Exists(store(), QStringLiteral("Zel2Food")));
    CreateDayDatabase(QStringLiteral("Zel2Food"));
    ASSERT_TRUE(db.Open(QStringLiteral("Zel2Food")));
    EXPECT_EQ(db.RecordCount(), 1);  // the old records went with the old database

    temp_.Reopen();
    StoreDatabase aerobic(store());
    ASSERT_TRUE(aerobic.Open(QStringLiteral("Zel2Aerobic")));
    StoreRecord r;
    // No seek comes first: a newly opened handle already stands on the first record.
    ASSERT_TRUE(aerobic.ReadCurrent(r));
    EXPECT_EQ(r, SeedRecord());
}

TEST_F(StoreDatabaseTest, TransactionsNestAndRollBack) {
    CreateDayDatabase(QStringLiteral("Zel2Food"));
    StoreDatabase db(store());
    ASSERT_TRUE(db.Open(QStringLiteral("Zel2Food")));
    {
        StoreTransaction outer(store());
        ASSERT_TRUE(db.AddRecord(DayRecord(2024, 1, 1, 1)));
        {
            // Leaving the scope without Commit undoes this level alone: January 2 goes, while
            // January 1 from the outer transaction stays.
            StoreTransaction inner(store());
            ASSERT_TRUE(db.AddRecord(DayRecord(2024, 1, 2, 2)));
        }  // rolled back
        {
            StoreTransaction inner(store());
            ASSERT_TRUE(db.AddRecord(DayRecord(2024, 1, 3, 3)));
            ASSERT_TRUE(inner.Commit());
        }
        // The seed, January 1 and January 3, counted before the outer commit: the handle sees its
        // own store's uncommitted changes.
        EXPECT_EQ(db.RecordCount(), 3);
        ASSERT_TRUE(outer.Commit());
    }
    {
        // The delete succeeds inside the transaction and is undone when the scope ends, so January
        // 1 is found again after the reopen.
        StoreTransaction dropped(store());
        ASSERT_TRUE(db.SeekEqual(Day(2024, 1, 1)));
        ASSERT_TRUE(db.DeleteCurrent());
    }
    temp_.Reopen();
    StoreDatabase again(store());
    ASSERT_TRUE(again.Open(QStringLiteral("Zel2Food")));
    EXPECT_EQ(again.RecordCount(), 3);
    EXPECT_TRUE(again.SeekEqual(Day(2024, 1, 1)));
    EXPECT_FALSE(again.SeekEqual(Day(2024, 1, 2)));
    EXPECT_TRUE(again.SeekEqual(Day(2024, 1, 3)));
}

TEST_F(StoreDatabaseTest, AllKindsRoundTrip) {
    ASSERT_TRUE(StoreDatabase::Create(store(), QStringLiteral("temp"), kDatabaseType,
                                      PropKind::FileTime, 1010));
    StoreDatabase db(store());
    ASSERT_TRUE(db.Open(QStringLiteral("temp")));
    StoreRecord r;
    r.AddProp(StoreProperty::MakeUInt16(1, 65535));
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // before the minus sign is applied.
    r.AddProp(StoreProperty::MakeInt32(2, -2147483647 - 1));
    r.AddProp(StoreProperty::MakeDouble(3, -0.1));
    r.AddProp(StoreProperty::MakeText(4, QString()));
    r.AddProp(StoreProperty::MakeText(5, QString::fromUtf8("Größe \xF0\x9F\x8F\x8B \0x", 13)));
    // 2^63 - 1 is the largest integer SQLite can hold, and so the highest possible value for the
    // sort property.
    r.AddProp(StoreProperty::MakeFileTime(1010, (FileTime{1} << 63) - 1));
    // One higher is accepted here because 1010 is the sort property and this one is not; the limit
    // applies to the sort value.
    r.AddProp(StoreProperty::MakeFileTime(65535, FileTime{1} << 63));
    ASSERT_TRUE(db.AddRecord(r));
    StoreRecord big = r;
    big.AddProp(StoreProperty::MakeFileTime(1010, FileTime{1} << 63));
    EXPECT_FALSE(db.AddRecord(big));  // a sort value SQLite cannot hold
    temp_.Reopen();
    StoreDatabase again(store());
    ASSERT_TRUE(again.Open(QStringLiteral("temp")));
    EXPECT_EQ(again.RecordCount(), 1);
    StoreRecord back;
    ASSERT_TRUE(again.ReadCurrent(back));
    EXPECT_EQ(back, r);
    // Seek keys may lie beyond what can be stored and still compare as unsigned. Read as signed,
    // this key would be -1 and 2^63 the smallest number, and both results would turn around.
    EXPECT_TRUE(again.SeekSmaller(StoreProperty::MakeFileTime(1010, ~FileTime{0})));
    EXPECT_FALSE(again.SeekGreaterOrEqual(StoreProperty::MakeFileTime(1010, FileTime{1} << 63)));
}

}  // namespace
}  // namespace zel
