// The start-up conversion of the earlier strength layout at every write point it makes: a full
// disk or a crash leaves the earlier data to be converted whole at the next start, never one
// region converted and the other stranded, never a day converted twice.
#include <gtest/gtest.h>

#include "overview/EarlierData.h"
#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthRecords.h"
#include "support/FaultLoop.h"

namespace zel {
namespace {

using test::DumpStore;
using test::FaultAction;
using test::FaultVfs;
using test::FaultWorld;
using test::RunAtEveryWritePoint;

const QDate kDay(2026, 3, 14);
const QDate kToday(2026, 3, 20);

StoreRecord EarlierDay(const QDate& day, const char* exercise, const char* groupFourExercise) {
    StoreRecord r;
    r.AddProp(DayKeyProp(day));
    r.AddProp(StoreProperty::MakeText(kIdNotes, "felt strong"));
    r.AddProp(StoreProperty::MakeUInt16(kIdStartHour, 17));
    r.AddProp(StoreProperty::MakeInt32(kIdCompleted, 1));
    r.AddProp(StoreProperty::MakeText(SetFieldIdent(1, 1, SetField::Exercise), exercise));
    r.AddProp(StoreProperty::MakeDouble(SetFieldIdent(1, 1, SetField::Weight), 42.5));
    r.AddProp(StoreProperty::MakeText(SetFieldIdent(4, 2, SetField::Exercise), groupFourExercise));
    r.AddProp(StoreProperty::MakeText(SetFieldIdent(4, 2, SetField::Reps), "8"));
    return r;
}

void Source(RecordStore& store, const QString& name, const std::vector<StoreRecord>& records) {
    ASSERT_TRUE(
        StoreDatabase::Create(store, name, kDatabaseType, PropKind::FileTime, kDayKeyIdent));
    StoreDatabase db(store);
    ASSERT_TRUE(db.Open(name));
    ASSERT_TRUE(db.AddRecord(SeedRecord()));
    for (const StoreRecord& r : records)
        ASSERT_TRUE(db.AddRecord(r));
}

// The store as the strength pages leave it at start-up (today's empty records made), with both
// earlier databases; today is also in the earlier upper body, to be merged.
void PrepareEarlierStore(FaultWorld& w) {
    static CurrentUser user;
    for (BodyRegion region : {BodyRegion::Upper, BodyRegion::Lower}) {
        StrengthRecords records(*w.store, user, region);
        ASSERT_TRUE(records.EnsureDatabases());
        ASSERT_TRUE(records.EnsureDayRecords(kToday, QDateTime(kToday, QTime(7, 30))));
    }
    Source(*w.store, kEarlierUpperBody,
           {EarlierDay(kDay, "Bench Press", "Dips"), EarlierDay(kToday, "Curls", "Shrugs")});
    Source(*w.store, kEarlierLowerBody, {EarlierDay(kDay.addDays(1), "Squats", "Calf Raises")});
}

TEST(EarlierDataFaultLoop, BothRegionsConvertTogetherOrNotAtAll) {
    for (FaultVfs::Fault fault : {FaultVfs::Fault::Full, FaultVfs::Fault::IoError}) {
        SCOPED_TRACE(fault == FaultVfs::Fault::Full ? "full disk" : "I/O error");
        FaultAction a;
        a.prepare = PrepareEarlierStore;
        a.run = [](FaultWorld& w, QString* error) {
            CurrentUser user;
            QStringList messages;
            ConversionHooks hooks;
            hooks.showMessage = [&messages](const QString& m) { messages << m; };
            const ConversionOutcome outcome = ConvertEarlierData(*w.store, user, hooks);
            if (outcome == ConversionOutcome::Finished) {
                EXPECT_EQ(messages.last(), kMsgFinishedImporting);
                return true;
            }
            // The user is told, and not that it finished.
            EXPECT_EQ(outcome, ConversionOutcome::Failed);
            EXPECT_FALSE(messages.contains(kMsgFinishedImporting));
            *error = messages.join(QLatin1Char('|'));
            return false;
        };
        a.state = [](FaultWorld& w) { return DumpStore(*w.store); };
        test::ExpectSound(RunAtEveryWritePoint(a, fault));
    }
}

}  // namespace
}  // namespace zel
