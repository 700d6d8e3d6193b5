/*
 * Taps days in the month calendar and checks where a tap leads. Three finished workouts are
 * written to the store before the program starts: one day holds a single workout, another holds
 * two of different kinds. A tap on the first must open that workout's page on that day, a tap on
 * the second must ask which one is meant, and a tap on an empty day must do nothing. The notes
 * differ from workout to workout, so the text on the page shows which record it has loaded.
 */
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>

#include "dialogs/CPage.h"
#include "journeys/Journey.h"
#include "journeys/JourneyData.h"
#include "shell/CMainDlg.h"

namespace zel::journey {
namespace {

using test::AddRecord;
using test::UserDbName;

const QDate kUpperOnly{2026, 3, 10};
const QDate kTwoKinds{2026, 3, 20};

// March 2026 begins on a Sunday: the 10th and the 20th of the month in their cells.
class CalendarTaps : public Journey {
protected:
    void SetUp() override {
        Seed(DataDir(), [](RecordStore& store) {
            test::CreateUserDbs(store);
            // The 10th and the 20th both have an upper body workout; "bench" and "rows" tell which
            // of the two days the page shows.
            auto notes = [](const QString& text) {
                return std::vector<StoreProperty>{StoreProperty::MakeText(1132, text)};
            };
            AddRecord(store, UserDbName(UserDb::UpperA), Completed(kUpperOnly, 30, notes("bench")));
            AddRecord(store, UserDbName(UserDb::UpperA), Completed(kTwoKinds, 20, notes("rows")));
            AddRecord(store, UserDbName(UserDb::Aerobic), Completed(kTwoKinds, 40, notes("5k")));
        });
        Start();
        ClickTab(Main(), static_cast<int>(Tab::Calendar));
    }

    void TapDay(int day) {
        // Column and row follow from the day alone only because the month begins in the first
        // column. The 20th gives row 2, column 5 and the point (188, 121).
        const int i = (day - 1) / 7, j = (day - 1) % 7;
        Click(Main().Page(Tab::Calendar), QPoint(18 + 34 * j, 49 + 36 * i));
    }
    int ShownTab() { return Main().TabStrip()->currentIndex(); }
    QStringList ShownNotes() {
        QStringList notes;
        for (QPlainTextEdit* edit : All<QPlainTextEdit>(&Main()))
            notes << edit->toPlainText();
        return notes;
    }
};

TEST_F(CalendarTaps, ADayWithOneWorkoutOpensItsPageOnThatDay) {
    ASSERT_TRUE(ShowsMinutes(OnScreen(Main().Page(Tab::Calendar)), kUpperOnly.day()));
    TapDay(kUpperOnly.day());
    EXPECT_TRUE(WaitFor([this] { return ShownTab() == static_cast<int>(Tab::UpperBody); }));
    EXPECT_TRUE(Main().Page(Tab::UpperBody)->isVisible());
    EXPECT_TRUE(ShownNotes().contains(QStringLiteral("bench")))
        << ShownNotes().join('|').toStdString();

    // A day without a workout does nothing.
    ClickTab(Main(), static_cast<int>(Tab::Calendar));
    // The cell right beside the 10th, so a tap that landed one column off would show up here.
    TapDay(11);
    EXPECT_EQ(ShownTab(), static_cast<int>(Tab::Calendar));
}

TEST_F(CalendarTaps, ADayWithTwoKindsAsksWhichAndCancelStaysOnTheCalendar) {
    QStringList offered;
    Answer([&offered](QWidget* dialog) {
        auto* list = All<QListWidget>(dialog).value(0);
        // A failed ASSERT leaves only this lambda, not the test, so the dialog would then stay
        // without its click on Cancel.
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->count(); ++row)
            offered << list->item(row)->text();
        ClickButton(dialog, QStringLiteral("Cancel"));
    });
    TapDay(kTwoKinds.day());
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(titles.value(0), QStringLiteral("Select an exercise"));
    EXPECT_EQ(offered, (QStringList{"Aerobic", "Upper Body"}));
    EXPECT_EQ(ShownTab(), static_cast<int>(Tab::Calendar));

    Answer([](QWidget* dialog) {
        auto* list = All<QListWidget>(dialog).value(0);
        ASSERT_NE(list, nullptr);
        QListWidgetItem* aerobic =
            list->findItems(QStringLiteral("Aerobic"), Qt::MatchExactly).value(0);
        ASSERT_NE(aerobic, nullptr);
        // The click goes to the viewport because the item's rectangle is given in its coordinates.
        Click(list->viewport(), list->visualItemRect(aerobic).center());
        ClickButton(dialog, QStringLiteral("OK"));
    });
    TapDay(kTwoKinds.day());
    ASSERT_TRUE(AllAnswered());
    // The page may change only after the tap has returned, so the test waits for it.
    EXPECT_TRUE(WaitFor([this] { return ShownTab() == static_cast<int>(Tab::Aerobic); }));
    EXPECT_TRUE(ShownNotes().contains(QStringLiteral("5k")))
        << ShownNotes().join('|').toStdString();
}

}  // namespace
}  // namespace zel::journey
