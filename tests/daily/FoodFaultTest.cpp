// Every write point of the food log's writes, failing on a full disk and with write errors: a day
// record, the measurements, and the meal edits that re-sort the day through "temp".
#include <gtest/gtest.h>

#include <functional>

#include "daily/FoodRecords.h"
#include "store/CurrentUser.h"
#include "store/StoreDatabase.h"
#include "support/FaultLoop.h"

namespace zel {
namespace {

using test::DumpStore;
using test::FaultAction;
using test::FaultWorld;

const QDate kDay(2026, 3, 14);

// The user is static so that it outlives the FoodRecords returned here, however that object holds
// on to it.
FoodRecords Records(RecordStore& store) {
    static const CurrentUser user;
    return FoodRecords(store, user);
}

Meal MealAt(int hour, const QString& protein) {
    return Meal{QTime(hour, 15), protein, QStringLiteral("Rice"), QStringLiteral("Kale"),
                QStringLiteral("Tea")};
}

TEST(FoodFaultLoop, EveryWriteReportsAFullDiskAndLeavesTheDayBeforeOrAfter) {
    using Run = std::function<FoodOutcome(FoodRecords&)>;
    // Each case starts from a day with meals at 8:15, 12:15 and 18:15. The new record goes to the
    // next day because kDay already has one. The added meal at 10:15 falls between two others, and
    // the edited one moves to 20:15, past the last, so both change the order.
    const std::pair<const char*, Run> cases[] = {
        {"CreateDayRecord", [](FoodRecords& r) { return r.CreateDayRecord(kDay.addDays(1)); }},
        {"SaveMeasurements",
         [](FoodRecords& r) {
             DayMeasurements m;
             m[Measure::Water] = 8;
             m[Measure::Weight] = 181;
             m[Measure::Waist] = 33.5;
             m.notes = QStringLiteral("Long run");
             return r.SaveMeasurements(kDay, m);
         }},
        {"AddMeal", [](FoodRecords& r) { return r.AddMeal(kDay, MealAt(10, "Eggs")); }},
        {"EditMeal", [](FoodRecords& r) { return r.EditMeal(kDay, 1, MealAt(20, "Tofu")); }},
        {"DeleteMeal", [](FoodRecords& r) { return r.DeleteMeal(kDay, 2); }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        // prepare builds the starting day, run makes the one write under test and hands back its
        // messages, and state turns the whole store into something that can be compared.
        FaultAction a;
        a.prepare = [](FaultWorld& w) {
            FoodRecords r = Records(*w.store);
            ASSERT_TRUE(r.EnsureDatabase());
            ASSERT_EQ(r.CreateDayRecord(kDay), FoodOutcome::Done);
            // Added out of time order, so the preparation itself already needs the sort.
            for (const auto& [hour, protein] :
                 {std::pair{12, "Chicken"}, std::pair{8, "Oats"}, std::pair{18, "Salmon"}})
                ASSERT_EQ(r.AddMeal(kDay, MealAt(hour, protein)), FoodOutcome::Done);
        };
        a.run = [&run](FaultWorld& w, QString* error) {
            FoodRecords r = Records(*w.store);
            // Any outcome other than Done counts as a failed write, and the messages go out with
            // it as the error text.
            const bool ok = run(r) == FoodOutcome::Done;
            *error = r.Messages().join(QLatin1Char('\n'));
            return ok;
        };
        // "temp" never stays behind: DumpStore lists every database.
        a.state = [](FaultWorld& w) { return DumpStore(*w.store); };
        test::ExpectSoundOnFullDiskAndWriteErrors(a);
    }
}

}  // namespace
}  // namespace zel
