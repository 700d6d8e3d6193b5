// Every write point of the aerobic log's writes, failing on a full disk and with write errors: a
// day begun from the defaults and from the prior day, a slot written, and each slot removed.
#include <gtest/gtest.h>

#include <functional>

#include "aerobic/AerobicRecords.h"
#include "aerobic/AerobicTestData.h"
#include "store/CurrentUser.h"
#include "support/FaultLoop.h"

namespace zel {
namespace {

using test::DumpStore;
using test::FaultAction;
using test::FaultWorld;
using test::TaggedExercise;

const QDate kFirst(2026, 3, 10);  // slots 1, 2 and 3
const QDate kDay(2026, 3, 14);    // slots 1 and 2
const QDateTime kNow(kDay, QTime(9, 30, 41));

AerobicRecords Records(RecordStore& store) {
    // Static, so the user outlives the records object returned, however that object holds on to
    // it.
    static const CurrentUser user;
    return AerobicRecords(store, user);
}

TEST(AerobicFaultLoop, EveryWriteReportsAFullDiskAndLeavesTheDayBeforeOrAfter) {
    using Run = std::function<AerobicOutcome(AerobicRecords&)>;
    // The two creations differ only in what lies before their day: March 7 precedes both prepared
    // days and so has none to copy from, while March 16 follows kDay. The removals cover each slot
    // of the full day, because removing slot 1 or 2 has later slots to move and removing slot 3
    // has none.
    const std::pair<const char*, Run> cases[] = {
        {"CreateDayRecord from the defaults",
         [](AerobicRecords& r) {
             return r.CreateDayRecord(kFirst.addDays(-3), kNow, nullptr, nullptr);
         }},
        {"CreateDayRecord from the prior day",
         [](AerobicRecords& r) {
             return r.CreateDayRecord(kDay.addDays(2), kNow, nullptr, nullptr);
         }},
        {"WriteSlot",
         [](AerobicRecords& r) { return r.WriteSlot(kDay, 2, TaggedExercise(7, kDay)); }},
        {"RemoveSlot 1 of three",
         [](AerobicRecords& r) { return r.RemoveSlot(kFirst, 1, nullptr); }},
        {"RemoveSlot 2 of three",
         [](AerobicRecords& r) { return r.RemoveSlot(kFirst, 2, nullptr); }},
        {"RemoveSlot 3", [](AerobicRecords& r) { return r.RemoveSlot(kFirst, 3, nullptr); }},
        {"RemoveSlot 1 of two", [](AerobicRecords& r) { return r.RemoveSlot(kDay, 1, nullptr); }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        FaultAction a;
        // Builds the same two days for every case, so each action finds the slots its name speaks
        // of. A failing ASSERT in here leaves only this lambda, not the test.
        a.prepare = [](FaultWorld& w) {
            AerobicRecords r = Records(*w.store);
            ASSERT_TRUE(r.EnsureDatabase());
            for (const QDate& day : {kFirst, kDay}) {
                ASSERT_EQ(r.CreateDayRecord(day, kNow, nullptr, nullptr), AerobicOutcome::Done);
                for (int slot = 1; slot <= (day == kFirst ? 3 : 2); ++slot)
                    ASSERT_EQ(r.WriteSlot(day, slot, TaggedExercise(slot, day)),
                              AerobicOutcome::Done);
            }
        };
        a.run = [&run](FaultWorld& w, QString* error) {
            AerobicRecords r = Records(*w.store);
            // Any outcome other than Done counts as failed, and the message is taken from the same
            // records object that ran the action.
            const bool ok = run(r) == AerobicOutcome::Done;
            *error = r.LastError();
            return ok;
        };
        // Dumping the whole store rather than one day means that damage to the day the action
        // should leave alone shows up too.
        a.state = [](FaultWorld& w) { return DumpStore(*w.store); };
        test::ExpectSoundOnFullDiskAndWriteErrors(a);
    }
}

}  // namespace
}  // namespace zel
