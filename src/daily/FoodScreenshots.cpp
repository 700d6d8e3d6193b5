/*
 * Fills the page's current day with fixed measurements and three meals, pictures the food page,
 * then opens the add-meal dialog while the sample is still in the store. The sample lives as long
 * as the transaction object of the inner block, so whatever must show it has to happen before that
 * block ends.
 */
#include "daily/FoodScreenshots.h"

#include <QApplication>
#include <QTabBar>

#include "daily/CFoodLogPage.h"
#include "dialogs/ISceneWindow.h"
#include "platform/CDialogBase.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"
#include "store/RecordStore.h"

namespace zel {

void SaveFoodScreenshots(ISceneWindow& main, const QString& dir) {
    CFoodLogPage* page = static_cast<CFoodLogPage*>(main.Page(Tab::Food));
    if (!page)
        return;
    {
        StoreTransaction sample(main.Window().Env().store);
        FoodRecords records = page->Records();
        const QDate day = page->Day();
        // SaveMeasurements writes nothing without a database and a day record, so both are put in
        // place first.
        records.EnsureDatabase();
        if (records.HasDayRecord(day) != FoodOutcome::Done)
            records.CreateDayRecord(day);
        // All fourteen measurements get a value, because a save writes them together and one left
        // out would go in as 0.
        DayMeasurements m;
        m[Measure::Water] = 8;
        m[Measure::Weight] = 182;
        m[Measure::BodyFat] = 14.5;
        m[Measure::Sleep] = 7.5;
        m[Measure::SleepQuality] = 7;
        m[Measure::Systolic] = 118;
        m[Measure::Diastolic] = 76;
        m[Measure::RestingHeartRate] = 58;
        m[Measure::Feeling] = 8;
        m[Measure::Chest] = 42;
        m[Measure::Biceps] = 15.5;
        m[Measure::Waist] = 33;
        m[Measure::Quads] = 24;
        m[Measure::Calves] = 15;
        m.notes = QStringLiteral("Long walk after lunch");
        records.SaveMeasurements(day, m);
        records.AddMeal(day, {QTime(7, 30), QStringLiteral("Eggs"), QStringLiteral("Oatmeal"),
                              QString(), QStringLiteral("Coffee")});
        records.AddMeal(day, {QTime(12, 15), QStringLiteral("Chicken Breast"), QString(),
                              QStringLiteral("Salad"), QString()});
        records.AddMeal(day, {QTime(18, 45), QStringLiteral("Salmon"), QStringLiteral("Brown Rice"),
                              QStringLiteral("Broccoli"), QStringLiteral("Fish Oil")});

        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::Food));
        page->RefreshPage();
        // Pending layout and paint events run here, so that the picture is taken of the refreshed
        // page.
        QApplication::processEvents();
        SaveScreenshot(main.Window(), dir, QStringLiteral("food_meals"));
        // Pictured by the unattended host; its OK with all four boxes empty stores nothing.
        page->OnCommand(ids::kCmdAddMeal);
        // No Commit: the sample goes away with the transaction.
    }
    // The store is rolled back by now; without this second refresh the page would go on showing
    // the sample.
    page->RefreshPage();
}

}  // namespace zel
