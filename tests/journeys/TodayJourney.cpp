/*
 * Stores a chest set and a noon meal for today before the program starts, then clicks fixed points
 * of the today page and checks which tab comes up. The goals dialog is handled by a callback
 * queued ahead of the click that opens it. The text typed there is then read back from storage and
 * from the page's own field.
 */
#include <QPlainTextEdit>
#include <QTabBar>

#include "daily/FoodRecords.h"
#include "dialogs/CGoalList.h"
#include "journeys/Journey.h"
#include "overview/CTodayPage.h"
#include "shell/CMainDlg.h"
#include "strength/StrengthRecords.h"
#include "strength/StrengthTestData.h"

namespace zel::journey {
namespace {

class Today : public Journey {};

TEST_F(Today, TheWorkoutTheMealAndTheGoalsEachLeadToTheirPage) {
    Prepare([](RecordStore& store) {
        StrengthRecords upper(store, CurrentUser(), BodyRegion::Upper);
        ASSERT_TRUE(upper.EnsureDatabases());
        ASSERT_TRUE(upper.EnsureDayRecords(kToday, QDateTime(kToday, QTime(7, 0))));
        ASSERT_EQ(upper.WriteSetGroup(kToday, 1, test::Sets({{"Dumbbell Flyes", "10", 30, "", 0}})),
                  RecordOutcome::Done);
        FoodRecords food(store, CurrentUser());
        ASSERT_TRUE(food.EnsureDatabase());
        ASSERT_EQ(food.CreateDayRecord(kToday), FoodOutcome::Done);
        ASSERT_EQ(food.AddMeal(kToday, {QTime(12, 0), "Chicken", "Rice", "", ""}),
                  FoodOutcome::Done);
    });
    Start();
    CTodayPage* today = Main().TodayPage();
    ASSERT_TRUE(today->isVisible());
    EXPECT_EQ(today->View().workout, QStringLiteral("Upper Body"));

    // The workout line opens that workout's page, the meal line the food page.
    Click(today, QPoint(100, 82));
    EXPECT_EQ(Main().TabStrip()->currentIndex(), 1);
    // The click on the workout line left the today page, so its tab is brought back before the
    // next point is clicked.
    ClickTab(Main(), 0);
    Click(today, QPoint(100, 125));
    EXPECT_EQ(Main().TabStrip()->currentIndex(), 4);
    ClickTab(Main(), 0);

    // The goals picture opens the goals; what OK takes is shown on the page.
    Answer([](QWidget* dialog) {
        auto* field = All<QPlainTextEdit>(dialog).value(0);
        ASSERT_NE(field, nullptr);
        Retype(field, QStringLiteral("Ten push-ups more"));
        ClickButton(dialog, QStringLiteral("OK"));
    });
    Click(today, QPoint(20, 165));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(Main().TabStrip()->currentIndex(), 0);
    EXPECT_EQ(ReadGoals({DataDir(), DocumentsDir(), {}}), QStringLiteral("Ten push-ups more"));
    // repaint() paints at once instead of queueing, so the field is read after the page has drawn.
    today->repaint();
    EXPECT_EQ(today->GoalsField()->toPlainText(), QStringLiteral("Ten push-ups more"));
    // Its whole frame in the window, above the tab strip.
    const QRect field(today->GoalsField()->mapTo(&Main(), QPoint(0, 0)),
                      today->GoalsField()->size());
    // The strip's y serves as the height: with the strip at y = 300, a field reaching row 300
    // fails and one ending at row 299 passes.
    EXPECT_TRUE(QRect(0, 0, Main().width(), Main().TabStrip()->y()).contains(field));
}

}  // namespace
}  // namespace zel::journey
