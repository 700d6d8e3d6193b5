#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include "journeys/Journey.h"
#include "platform/CUpDownCtrl.h"
#include "shell/CMainDlg.h"
#include "strength/CSetGridDlg.h"
#include "strength/StrengthTestData.h"
#include "support/PickUi.h"

namespace zel::journey {
namespace {

class Strength : public Journey {
protected:
    // The set grid as the person sees it over the window, or nullptr when it is not shown.
    QWidget* Grid() {
        for (auto* grid : Main().findChildren<CSetGridDlg*>())
            if (grid->isVisible())
                return grid;
        return nullptr;
    }
    QComboBox* Box(const QString& name) { return Find<QComboBox>(Grid(), name); }
    SetGroup StoredChest(const QDate& day) {
        SetGroup sets;
        if (const auto record = test::ReadDayRecord(Store(), QStringLiteral("Zel2AUpperBody"), day))
            ReadSetGroup(*record, 1, sets);
        return sets;
    }
    WorkoutHeader StoredHeader(const QDate& day) {
        WorkoutHeader header;
        StrengthRecords(Store(), CurrentUser(), BodyRegion::Upper)
            .ReadHeader(day, Clock().Now(), header);
        return header;
    }
};

TEST_F(Strength, AFirstWorkoutPickedTypedSavedCompletedAndTimed) {
    Start();
    ClickTab(Main(), 1);
    ClickToolbar(QStringLiteral("Chest"));
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Main().windowTitle(), QStringLiteral("Chest - Zelmora"));
    // All twelve rows in sight: no scroll bar to push row 1 under the bar at the top.
    EXPECT_TRUE(All<QScrollBar>(Grid()).isEmpty());
    QComboBox* first = Box(QStringLiteral("Exercise 1"));
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->y(), 10);
    EXPECT_FALSE(first->visibleRegion().isEmpty());

    Pick(first, QStringLiteral("Dumbbell Flyes"));
    Type(Box(QStringLiteral("Reps 1")), QStringLiteral("10"));
    QLineEdit* weight = Find<QLineEdit>(Grid(), QStringLiteral("Weight 1"));
    Retype(weight, QStringLiteral("40"));
    // The up arrow beside the weight steps it by one, twice; the down arrow back by one.
    CUpDownCtrl* arrows = All<CUpDownCtrl>(Grid()).value(0);
    ASSERT_NE(arrows, nullptr);
    Click(arrows, QPoint(arrows->width() / 2, 2));
    Click(arrows, QPoint(arrows->width() / 2, 2));
    Click(arrows, QPoint(arrows->width() / 2, arrows->height() - 3));
    EXPECT_EQ(weight->text(), QStringLiteral("41"));
    Pick(Box(QStringLiteral("Intensity 1")), QStringLiteral("7"));
    // A name of the person's own, typed in full.
    Type(Box(QStringLiteral("Exercise 2")), QStringLiteral("Lying Dumbbell Extensions"));
    Type(Box(QStringLiteral("Reps 2")), QStringLiteral("12"));
    Retype(Find<QLineEdit>(Grid(), QStringLiteral("Weight 2")), QStringLiteral("17.5"));
    Click(Find<QToolButton>(Grid(), QStringLiteral("Save")));

    EXPECT_EQ(Grid(), nullptr);
    EXPECT_EQ(Main().windowTitle(), QStringLiteral("Zelmora - Default"));
    EXPECT_EQ(Main().TabStrip()->currentIndex(), 1);
    EXPECT_EQ(StoredChest(kToday), test::Sets({{"Dumbbell Flyes", "10", 41, "", 7},
                                               {"Lying Dumbbell Extensions", "12", 17.5, "", 0}}));

    Click(Find<QCheckBox>(&Main(), QStringLiteral("Completed")));
    // Forty-five minutes later, the end is now.
    Clock().Set(QDateTime(kToday, QTime(10, 15)));
    Click(Find<QAbstractButton>(&Main(), QStringLiteral("Set the end time to now")));
    const WorkoutHeader header = StoredHeader(kToday);
    EXPECT_EQ(header.completed, 1);
    EXPECT_EQ(header.start.time(), QTime(9, 30));
    EXPECT_EQ(header.end.time(), QTime(10, 15));
    EXPECT_EQ(header.elapsed, QTime(0, 45));
    // The start follows its "!" too.
    Clock().Set(QDateTime(kToday, QTime(9, 45)));
    Click(Find<QAbstractButton>(&Main(), QStringLiteral("Set the start time to now")));
    EXPECT_EQ(StoredHeader(kToday).start.time(), QTime(9, 45));
    EXPECT_TRUE(AllAnswered());
}

TEST_F(Strength, TheNextWorkoutIsOfferedFromTheLastAndSavedAsShown) {
    // Last Tuesday's chest workout is in the store; today has none yet.
    const QDate last = kToday.addDays(-4);
    Prepare([&](RecordStore& store) {
        StrengthRecords records(store, CurrentUser(), BodyRegion::Upper);
        ASSERT_TRUE(records.EnsureDatabases());
        ASSERT_TRUE(records.EnsureDayRecords(last, QDateTime(last, QTime(18, 0))));
        ASSERT_EQ(records.WriteSetGroup(last, 1,
                                        test::Sets({{"Barbell Bench Press", "8", 135, "2", 6},
                                                    {"Barbell Bench Press", "6", 155, "2", 8}})),
                  RecordOutcome::Done);
    });
    Start();
    ClickTab(Main(), 1);
    ClickToolbar(QStringLiteral("Chest"));
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Box(QStringLiteral("Exercise 1"))->currentText(), "Barbell Bench Press");
    EXPECT_EQ(Box(QStringLiteral("Reps 2"))->currentText(), "6");
    EXPECT_EQ(Find<QLineEdit>(Grid(), QStringLiteral("Weight 2"))->text(), "155");
    // Shown whole, from its first letter to its last.
    QComboBox* first = Box(QStringLiteral("Exercise 1"));
    EXPECT_LE(QFontMetrics(first->lineEdit()->font()).horizontalAdvance(first->currentText()),
              test::TextRoom(first));
    // One more rep in the second set, then save: today holds what the grid showed.
    Retype(Box(QStringLiteral("Reps 2")), QStringLiteral("7"));
    Click(Find<QToolButton>(Grid(), QStringLiteral("Save")));
    EXPECT_EQ(StoredChest(kToday), test::Sets({{"Barbell Bench Press", "8", 135, "2", 6},
                                               {"Barbell Bench Press", "7", 155, "2", 8}}));
    // The last workout is as it was.
    EXPECT_EQ(StoredChest(last), test::Sets({{"Barbell Bench Press", "8", 135, "2", 6},
                                             {"Barbell Bench Press", "6", 155, "2", 8}}));
    EXPECT_TRUE(AllAnswered());
}

}  // namespace
}  // namespace zel::journey
