/*
 * Exercises the daily aerobic records of a store database, in which one record per day holds up to
 * three exercise slots. Tests write through AerobicRecords, then fetch the raw record with
 * ReadDayRecord and check property identifiers, counts and values, or turn a slot back into an
 * AerobicExercise with ReadSlot. The order that works is EnsureDatabase, then CreateDayRecord,
 * then WriteSlot or RemoveSlot, since the slot calls answer NoDayRecord when the day has no
 * record. Tagged exercises, which differ by their tag, show which exercise ended up in which slot.
 */
#include "aerobic/AerobicRecords.h"

#include <gtest/gtest.h>

#include <set>

#include "aerobic/AerobicTestData.h"
#include "store/CurrentUser.h"
#include "store/RegistryValues.h"
#include "support/KilledWriter.h"
#include "support/TempStore.h"

namespace zel {
namespace {

using test::IdentRange;
using test::Idents;
using test::ReadDayRecord;
using test::TaggedExercise;

const QDate kDay(2026, 3, 14);
// Four days before kDay, so the tests that start from it also show that the prior record need not
// be yesterday's.
const QDate kPrior(2026, 3, 10);
// Falls on kDay, so that a slot read back for kDay can equal NewExercise(kNow). The 41 seconds
// matter too: a slot stores only the hour and minute of the start.
const QDateTime kNow(kDay, QTime(9, 30, 41));

// Gives each test its own temporary store and user. Records() builds a new AerobicRecords on every
// call, so what one call leaves for the next has to come from the store.
class AerobicRecordsTest : public ::testing::Test {
protected:
    AerobicRecords Records() { return AerobicRecords(temp_.store(), user_); }
    // Reads through the test helper instead of AerobicRecords, with the database name fixed to the
    // one used when no user name is set. A test that sets a user must pass DatabaseName() to
    // ReadDayRecord instead.
    std::optional<StoreRecord> Stored(const QDate& day = kDay) {
        return ReadDayRecord(temp_.store(), QStringLiteral("Zel2Aerobic"), day);
    }
    // A day holding the tagged exercises in the given slots (0: left out).
    void Day(const QDate& day, std::initializer_list<std::pair<int, int>> slotsAndTags) {
        // Can be called again for the same day, because the record is created only if
        // FindDayRecord misses it. Creation already fills slot 1, so leaving slot 1 out of the
        // list gives a new exercise there, not an empty slot. A failing ASSERT returns from this
        // helper only; the calling test runs on.
        AerobicRecords r = Records();
        ASSERT_TRUE(r.EnsureDatabase());
        StoreRecord found;
        if (r.FindDayRecord(day, found) == AerobicOutcome::NoDayRecord) {
            ASSERT_EQ(r.CreateDayRecord(day, kNow, nullptr, nullptr), AerobicOutcome::Done);
        }
        for (const auto& [slot, tag] : slotsAndTags)
            ASSERT_EQ(r.WriteSlot(day, slot, TaggedExercise(tag, day)), AerobicOutcome::Done);
    }
    // kNow reaches ReadSlot as the source of values the slot lacks. For a whole slot, the result
    // depends on the stored properties and the day alone.
    AerobicExercise ReadBack(const StoreRecord& r, int slot, const QDate& day = kDay) {
        AerobicExercise e;
        ReadSlot(r, slot, day, kNow, e);
        return e;
    }

    test::TempStore temp_;
    CurrentUser user_;
};

TEST_F(AerobicRecordsTest, SlotTableHasThirtyDistinctIdentifiersPerSlot) {
    std::set<int> all;
    for (int slot = 1; slot <= 3; ++slot) {
        const auto idents = SlotPropertyIdents(slot);
        all.insert(idents.begin(), idents.end());
    }
    // Three slots of 30 give 90 only if no identifier is shared. An overlap would shrink the set,
    // and writing one slot would then damage another.
    EXPECT_EQ(all.size(), 90u);
    const auto idents1 = SlotPropertyIdents(1);
    const std::vector<int> slot1(idents1.begin(), idents1.end());
    // 24 consecutive identifiers plus six separate ones make the 30. The comparison is ordered, so
    // the sequence within the table is fixed as well as its contents.
    std::vector<int> expected = IdentRange(701, 724);
    for (int i : {102, 103, 104, 1133, 105, 1132})
        expected.push_back(i);
    EXPECT_EQ(slot1, expected);
    const SlotIdents& s2 = *FindSlotIdents(2);
    const SlotIdents& s3 = *FindSlotIdents(3);
    // These six identifiers follow no fixed step from slot to slot: slots 2 and 3 interleave as
    // 1136/1137, 1138/1139 and so on, while the names sit 100 apart at 701, 801 and 901. They have
    // to come from the table, not from arithmetic.
    EXPECT_EQ((std::vector<int>{s2.startHour, s2.startMinute, s2.elapsedMinutes, s2.elapsedSeconds,
                                s2.completed, s2.notes}),
              (std::vector<int>{1136, 1138, 1140, 1134, 1144, 1142}));
    EXPECT_EQ((std::vector<int>{s3.startHour, s3.startMinute, s3.elapsedMinutes, s3.elapsedSeconds,
                                s3.completed, s3.notes}),
              (std::vector<int>{1137, 1139, 1141, 1135, 1145, 1143}));
    EXPECT_EQ(FindSlotIdents(0), nullptr);
    EXPECT_EQ(FindSlotIdents(4), nullptr);
}

TEST_F(AerobicRecordsTest, BrandNewDatabasesFirstDayBeginsFromTheDefaults) {
    QString error;
    auto registry = RegistryValues::OpenIniFile(temp_.dir() + "/settings.ini", &error);
    ASSERT_TRUE(registry) << error.toStdString();
    // The user name is appended to the database name, so "Ann" gets Zel2AerobicAnn. That database
    // must not exist yet even though the first pass has just filled the one without a suffix.
    for (const char* user : {"", "Ann"}) {
        user_.SetCurrentUser(QString::fromLatin1(user), *registry);
        AerobicRecords r = Records();
        EXPECT_EQ(r.DatabaseName(), QStringLiteral("Zel2Aerobic") + user);
        EXPECT_FALSE(r.DatabaseExists());
        ASSERT_TRUE(r.EnsureDatabase());
        ASSERT_TRUE(r.EnsureDatabase());  // once only

        DayStart start;
        // Set to the opposite of the expected value, so that the true checked below can only come
        // from CreateDayRecord.
        start.fromDefaults = false;
        AerobicExercise first;
        ASSERT_EQ(r.CreateDayRecord(kDay, kNow, &start, &first), AerobicOutcome::Done);
        EXPECT_TRUE(start.fromDefaults);
        EXPECT_EQ(first, NewExercise(kNow));

        StoreDatabase db(temp_.store());
        ASSERT_TRUE(db.Open(r.DatabaseName()));
        // The seed record plus the new day. A second seed from the repeated EnsureDatabase call
        // would make it 3.
        EXPECT_EQ(db.RecordCount(), 2);
        StoreRecord seed;
        // The seed has to come first in the database's order, ahead of the day, because a new day
        // starts from an earlier record.
        ASSERT_TRUE(db.SeekFirst() && db.ReadCurrent(seed));
        EXPECT_EQ(seed, SeedRecord());

        const auto day = ReadDayRecord(temp_.store(), r.DatabaseName(), kDay);
        ASSERT_TRUE(day);
        // A day begun from the defaults holds 28 properties, not 31: the day's own 64 and 27 of
        // slot 1's thirty. 723, 724 and 1133 are absent, so code reading such a day must cope with
        // a slot that is not whole.
        std::vector<int> expected = {64, 102, 103, 104, 105};
        for (int i : IdentRange(701, 722))
            expected.push_back(i);
        expected.push_back(1132);
        EXPECT_EQ(Idents(*day), expected);
        EXPECT_EQ(day->UInt16At(102), 9);
        EXPECT_EQ(day->UInt16At(103), 30);
        EXPECT_EQ(day->UInt16At(104), 0);
        EXPECT_EQ(day->Int32At(105), 0);
        EXPECT_EQ(day->TextAt(1132), "<Click to add Notes>");
        EXPECT_EQ(day->TextAt(701), "");
        EXPECT_EQ(day->DoubleAt(722), 0.0);
        // The twenty ratings sit right after the name at 701, so rating m is property 701 + m: the
        // first is 702 and the last 721.
        for (int m = 1; m <= 20; ++m)
            EXPECT_EQ(day->UInt16At(701 + m), kDefaultRatings[m - 1]) << m;
        EXPECT_EQ(CountExercises(*day), 1);
    }
}

TEST_F(AerobicRecordsTest, NewDayBeginsFromThePriorDaysFirstExercise) {
    for (int priorCount : {1, 2, 3}) {
        SCOPED_TRACE(priorCount);
        // A fresh store per pass, since a day left by the previous pass would make CreateDayRecord
        // run against existing records.
        test::TempStore temp;
        AerobicRecords r(temp.store(), user_);
        ASSERT_TRUE(r.EnsureDatabase());
        ASSERT_EQ(r.CreateDayRecord(kPrior, kNow, nullptr, nullptr), AerobicOutcome::Done);
        // Overwrites the default slot 1 made with the prior day, then adds the later slots in
        // order.
        for (int slot = 1; slot <= priorCount; ++slot)
            ASSERT_EQ(r.WriteSlot(kPrior, slot, TaggedExercise(slot, kPrior)),
                      AerobicOutcome::Done);

        DayStart start;
        AerobicExercise first;
        ASSERT_EQ(r.CreateDayRecord(kDay, kNow, &start, &first), AerobicOutcome::Done);
        EXPECT_FALSE(start.fromDefaults);
        EXPECT_EQ(start.priorCount, priorCount);
        // Names of the prior day's later exercises are only reported in DayStart, empty where
        // there is none. They are not copied into the new day.
        EXPECT_EQ(start.priorSlot2Name, priorCount >= 2 ? "Exercise 2" : "");
        EXPECT_EQ(start.priorSlot3Name, priorCount >= 3 ? "Exercise 3" : "");

        AerobicExercise expected = NewExercise(kNow);
        // Only the ratings carry over. The name, notes, distance and times are those of a new
        // exercise at kNow.
        expected.ratings = TaggedExercise(1, kPrior).ratings;
        EXPECT_EQ(first, expected);
        const auto day = ReadDayRecord(temp.store(), r.DatabaseName(), kDay);
        ASSERT_TRUE(day);
        // Slot 1 only, whole, and the day counts one exercise.
        EXPECT_EQ(day->PropCount(), 31);
        test::ExpectWholeOrAbsent(*day, 1);
        EXPECT_EQ(CountExercises(*day), 1);
        EXPECT_EQ(ReadBack(*day, 1), expected);
        EXPECT_EQ(day->UInt16At(1133), 0);
    }
}

TEST_F(AerobicRecordsTest, WithoutAnEarlierRecordNoDayIsCreated) {
    // A database that lost its seed record.
    ASSERT_TRUE(
        StoreDatabase::Create(temp_.store(), "Zel2Aerobic", kDatabaseType, PropKind::FileTime, 64));
    // EnsureDatabase is not called here: the database was created directly, without the seed, so
    // the search for an earlier record finds nothing.
    AerobicRecords r = Records();
    EXPECT_EQ(r.CreateDayRecord(kDay, kNow, nullptr, nullptr), AerobicOutcome::NoPriorRecord);
    StoreDatabase db(temp_.store());
    ASSERT_TRUE(db.Open("Zel2Aerobic"));
    EXPECT_EQ(db.RecordCount(), 0);
}

TEST_F(AerobicRecordsTest, TimesAreStoredAsStartAndElapsedWithWholeDaysRemoved) {
    // An empty list still creates the day record, which WriteSlot needs.
    Day(kDay, {});
    const QDate next = kDay.addDays(1);
    struct Case {
        const char* what;
        QDateTime start, end;
        QTime elapsed;
        int minutes, seconds;
        QTime shown;  // the elapsed field read back
    };
    // Elapsed time loses whole days and its sign: 25 hours become 1 hour, stored as 60 minutes,
    // and 14:00 to 12:30 becomes 90 minutes. Hours are folded into the minutes, so 1:30:15 is
    // stored as 90 and 15.
    const Case cases[] = {
        {"75 minutes",
         WallClock(kDay, {9, 30}),
         WallClock(kDay, {10, 45}),
         {1, 15},
         75,
         0,
         {1, 15}},
        {"25 hours keep 60 minutes",
         WallClock(kDay, {9, 0}),
         WallClock(next, {10, 0}),
         {1, 0},
         60,
         0,
         {1, 0}},
        {"end before start",
         WallClock(kDay, {14, 0}),
         WallClock(kDay, {12, 30}),
         {1, 30},
         90,
         0,
         {1, 30}},
        {"typed 1:30:15",
         WallClock(kDay, {7, 0}),
         WallClock(kDay, QTime(8, 30, 15)),
         {1, 30, 15},
         90,
         15,
         {1, 30, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AerobicExercise e = TaggedExercise(1, kDay);
        e.start = c.start;
        e.end = c.end;
        e.elapsed = c.elapsed;
        for (int slot = 1; slot <= 3; ++slot) {
            ASSERT_EQ(Records().WriteSlot(kDay, slot, e), AerobicOutcome::Done);
            const auto r = Stored();
            const SlotIdents& ids = *FindSlotIdents(slot);
            EXPECT_EQ(r->UInt16At(ids.startHour), c.start.time().hour());
            EXPECT_EQ(r->UInt16At(ids.startMinute), c.start.time().minute());
            EXPECT_EQ(r->UInt16At(ids.elapsedMinutes), c.minutes);
            EXPECT_EQ(r->UInt16At(ids.elapsedSeconds), c.seconds);
            const AerobicExercise back = ReadBack(*r, slot);
            // The date is not part of the slot; it comes from the day passed to ReadSlot.
            EXPECT_EQ(back.start, WallClock(kDay, c.start.time()));
            // The seconds do not move the end.
            EXPECT_EQ(back.end, back.start.addSecs(60 * c.minutes));
            EXPECT_EQ(back.elapsed, c.shown);
        }
    }
}

TEST_F(AerobicRecordsTest, WriteSlotReplacesOnlyItsThirtyProperties) {
    Day(kDay, {{1, 1}, {2, 2}});
    const StoreRecord before = *Stored();
    ASSERT_EQ(Records().WriteSlot(kDay, 2, TaggedExercise(5, kDay)), AerobicOutcome::Done);
    const StoreRecord after = *Stored();
    // The count stays at 61, one for the day and 30 for each of two slots. Adding properties
    // without replacing the old ones would raise it.
    EXPECT_EQ(after.PropCount(), before.PropCount());
    EXPECT_EQ(ReadBack(after, 1), TaggedExercise(1, kDay));
    EXPECT_EQ(ReadBack(after, 2), TaggedExercise(5, kDay));
    for (int slot : {1, 2})
        test::ExpectWholeOrAbsent(after, slot);

    // Nothing is written for a day without a record or a slot that is none of the three.
    EXPECT_EQ(Records().WriteSlot(kDay.addDays(1), 1, TaggedExercise(3, kDay)),
              AerobicOutcome::NoDayRecord);
    EXPECT_FALSE(Stored(kDay.addDays(1)));
    for (int slot : {0, 4, -1})
        EXPECT_EQ(Records().WriteSlot(kDay, slot, TaggedExercise(3, kDay)),
                  AerobicOutcome::BadSlot);
    // Comparing the whole record shows that the refused calls changed nothing in the day that does
    // exist.
    EXPECT_EQ(*Stored(), after);
}

TEST_F(AerobicRecordsTest, ReadingASlotClearsWhatWasShownAndFillsWhatIsAbsent) {
    // Slot 2 holding only a name, start, elapsed minutes and one rating. 805 is 801 + 4, hence the
    // fourth rating, ratings[3].
    StoreRecord r;
    r.AddProp(StoreProperty::MakeText(801, "Bike"));
    r.AddProp(StoreProperty::MakeUInt16(1136, 6));
    r.AddProp(StoreProperty::MakeUInt16(1138, 5));
    r.AddProp(StoreProperty::MakeUInt16(1140, 45));
    r.AddProp(StoreProperty::MakeUInt16(805, 9));
    // Filled with other values first, so that anything ReadSlot fails to reset shows up in the
    // checks.
    AerobicExercise e = TaggedExercise(7, kDay);
    ReadSlot(r, 2, kDay, kNow, e);
    EXPECT_EQ(e.name, "Bike");
    EXPECT_EQ(e.course, "");
    EXPECT_EQ(e.heartRate, 0);
    // Without a seconds property, 45 minutes read as 0:45:00, and the end follows as 6:05 plus 45
    // minutes.
    EXPECT_EQ(e.elapsed, QTime(0, 45, 0));
    EXPECT_EQ(e.start, WallClock(kDay, {6, 5}));
    EXPECT_EQ(e.end, WallClock(kDay, {6, 50}));
    EXPECT_EQ(e.completed, 0);
    EXPECT_EQ(e.notes, "<Click to add Notes>");
    EXPECT_EQ(e.ratings[3], 9);
    // Absent ratings and distance are a new exercise's, nothing of what was shown before.
    EXPECT_EQ(e.ratings[0], kDefaultRatings[0]);
    EXPECT_EQ(e.distance, 0.0);

    // No name, or a name of another kind: nothing of the exercise shown before stays.
    StoreRecord unnamed;
    // 1145 is slot 3's completed field. It is read even when the slot has no name, which is why
    // both records expect completed to be 1.
    unnamed.AddProp(StoreProperty::MakeInt32(1145, 1));
    StoreRecord wrongKind = unnamed;
    wrongKind.AddProp(StoreProperty::MakeUInt16(901, 4));
    wrongKind.AddProp(StoreProperty::MakeUInt16(905, 2));
    for (const StoreRecord* record : {&unnamed, &wrongKind}) {
        SCOPED_TRACE(record == &unnamed ? "no name" : "a name of another kind");
        e = TaggedExercise(7, kDay);
        ReadSlot(*record, 3, kDay, kNow, e);
        AerobicExercise expected = NewExercise(kNow);
        expected.completed = 1;
        if (record == &wrongKind)
            expected.ratings[3] = 2;  // the slot is used: what it holds is read
        EXPECT_EQ(e, expected);
    }

    // The count follows the highest slot whose name property is present, whatever its kind, and is
    // at least 1. So 901 alone gives 3 with slots 1 and 2 absent, 801 alone gives 2, and a
    // completed value without a name does not count.
    EXPECT_EQ(CountExercises(StoreRecord{}), 1);
    EXPECT_EQ(CountExercises(unnamed), 1);
    EXPECT_EQ(CountExercises(wrongKind), 3);
    EXPECT_EQ(CountExercises(r), 2);
}

TEST_F(AerobicRecordsTest, RemovingASlotMovesTheLaterOnesDown) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> before;  // slot, tag
        int removed;
        AfterRemove after;
        std::array<int, 3> tags;  // tag in slots 1..3 afterwards, 0 absent
    };
    // The gap is filled from the highest used slot, not by shifting: removing slot 1 of three puts
    // exercise 3 in slot 1 and leaves exercise 2 where it was. A day's only exercise stays stored,
    // and EmptyOnlyExercise tells the caller so.
    const Case cases[] = {
        {"slot 1 of three", {{1, 1}, {2, 2}, {3, 3}}, 1, AfterRemove::ReloadDay, {3, 2, 0}},
        {"slot 1 of two", {{1, 1}, {2, 2}}, 1, AfterRemove::ReloadDay, {2, 0, 0}},
        {"slot 1 with slot 3 only", {{1, 1}, {3, 3}}, 1, AfterRemove::ReloadDay, {3, 0, 0}},
        {"slot 2 of three", {{1, 1}, {2, 2}, {3, 3}}, 2, AfterRemove::ReloadDay, {1, 3, 0}},
        {"slot 2 of two", {{1, 1}, {2, 2}}, 2, AfterRemove::ReloadDay, {1, 0, 0}},
        {"slot 3 of three", {{1, 1}, {2, 2}, {3, 3}}, 3, AfterRemove::ShowSlot2, {1, 2, 0}},
        {"the only exercise", {{1, 1}}, 1, AfterRemove::EmptyOnlyExercise, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempStore temp;
        AerobicRecords r(temp.store(), user_);
        ASSERT_TRUE(r.EnsureDatabase());
        ASSERT_EQ(r.CreateDayRecord(kDay, kNow, nullptr, nullptr), AerobicOutcome::Done);
        for (const auto& [slot, tag] : c.before)
            ASSERT_EQ(r.WriteSlot(kDay, slot, TaggedExercise(tag, kDay)), AerobicOutcome::Done);
        AfterRemove after{};
        ASSERT_EQ(r.RemoveSlot(kDay, c.removed, &after), AerobicOutcome::Done);
        EXPECT_EQ(after, c.after);
        const auto day = ReadDayRecord(temp.store(), r.DatabaseName(), kDay);
        ASSERT_TRUE(day);
        // Starts at 1 for the day's own property 64; every slot still present adds its 30 below. A
        // leftover anywhere in the record breaks the total.
        int props = 1;
        for (int slot = 1; slot <= 3; ++slot) {
            SCOPED_TRACE(slot);
            const int tag = c.tags[slot - 1];
            EXPECT_EQ(HasSlot(*day, slot), tag != 0);
            // Every moved property keeps its type; nothing of the removed slot is left.
            test::ExpectWholeOrAbsent(*day, slot);
            if (tag == 0) {
                EXPECT_TRUE(test::SlotContents(*day, slot).empty());
                continue;
            }
            props += 30;
            EXPECT_EQ(ReadBack(*day, slot), TaggedExercise(tag, kDay));
        }
        EXPECT_EQ(day->PropCount(), props);
    }
}

TEST_F(AerobicRecordsTest, RemovingFromADayWithoutRecordChangesNothing) {
    Day(kPrior, {{1, 1}});
    const StoreRecord before = *Stored(kPrior);
    // The missing day is reported for each valid slot; the slot number is refused on a day that
    // does have a record.
    for (int slot : {1, 2, 3})
        EXPECT_EQ(Records().RemoveSlot(kDay, slot, nullptr), AerobicOutcome::NoDayRecord);
    EXPECT_EQ(Records().RemoveSlot(kPrior, 4, nullptr), AerobicOutcome::BadSlot);
    EXPECT_EQ(*Stored(kPrior), before);
    EXPECT_FALSE(Stored(kDay));
}

// A writer killed at any moment while it removes slot 1 of three, then puts the three back,
// over and over: the record is found as it was before a removal or after it, never between.
TEST_F(AerobicRecordsTest, KilledWhileRemovingASlotLeavesTheRecordBeforeOrAfter) {
    Day(kDay, {{1, 1}, {2, 2}, {3, 3}});
    const QString path = temp_.path();
    // The store is closed before the writer works on the same path, and reopened afterwards to see
    // what reached the disk.
    temp_.Close();
    ASSERT_NO_FATAL_FAILURE(test::KillWriterAfter(path, 40, [this](RecordStore& store) {
        AerobicRecords r(store, user_);
        // Each failing step returns its own nonzero code, so the result tells which one went
        // wrong.
        if (r.RemoveSlot(kDay, 1, nullptr) != AerobicOutcome::Done)
            return 3;
        // One transaction around the three writes makes them appear together. Without it, a kill
        // after the first write could leave exercises 1, 2 and no third, a state the final check
        // rejects.
        StoreTransaction refill(store);
        for (int slot = 1; slot <= 3; ++slot) {
            if (r.WriteSlot(kDay, slot, TaggedExercise(slot, kDay)) != AerobicOutcome::Done)
                return 4;
        }
        return refill.Commit() ? 0 : 5;
    }));

    temp_.Reopen();
    EXPECT_TRUE(temp_.store().IntegrityCheck());
    const auto day = Stored();
    ASSERT_TRUE(day);
    std::array<int, 3> tags{};
    for (int slot = 1; slot <= 3; ++slot) {
        test::ExpectWholeOrAbsent(*day, slot);
        if (!HasSlot(*day, slot))
            continue;
        const AerobicExercise e = ReadBack(*day, slot);
        // A slot that matches no tagged exercise as a whole keeps tag 0, which exposes a mix of
        // two exercises.
        for (int tag = 1; tag <= 3; ++tag) {
            if (e == TaggedExercise(tag, kDay))
                tags[slot - 1] = tag;
        }
        EXPECT_NE(tags[slot - 1], 0) << "slot " << slot << " holds a mixed exercise";
    }
    // Only two states are allowed: the full day, or the day after removing slot 1, where exercise
    // 3 has moved into slot 1 and slot 3 is gone.
    EXPECT_TRUE((tags == std::array<int, 3>{1, 2, 3}) || (tags == std::array<int, 3>{3, 2, 0}))
        << tags[0] << tags[1] << tags[2];
}

}  // namespace
}  // namespace zel
