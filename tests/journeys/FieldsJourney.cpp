/*
 * Types into the food page's date and weight fields key by key, then reads the store to see what
 * was kept. The date counts once the field is left, while a wrong key in the weight is answered at
 * once. Each test starts the program and opens the food tab first.
 */
#include <QDateTimeEdit>
#include <QLineEdit>

#include "aerobic/AerobicRecords.h"
#include "daily/FoodRecords.h"
#include "dialogs/IMainWindow.h"
#include "journeys/Journey.h"
#include "shell/CMainDlg.h"
#include "store/CurrentUser.h"

namespace zel::journey {
namespace {

class Fields : public Journey {
protected:
    bool FoodDayExists(const QDate& day) {
        static const CurrentUser user;
        return FoodRecords(Store(), user).HasDayRecord(day) == FoodOutcome::Done;
    }
    bool AerobicDayExists(const QDate& day) {
        static const CurrentUser user;
        // Filled by the lookup and then dropped: the outcome alone tells whether the day is there.
        StoreRecord record;
        return AerobicRecords(Store(), user).FindDayRecord(day, record) == AerobicOutcome::Done;
    }
};

TEST_F(Fields, ATypedDateCountsOnceTheFieldIsLeftAndTabLeavesItInOnePress) {
    Start();
    // Has to follow Start(), which opens the settings that Settings() hands out.
    Settings().SetDword("CkDate", 1);  // read when a page's date changes
    ClickTab(Main(), static_cast<int>(Tab::Food));
    auto* date = Find<QDateTimeEdit>(&Main(), QStringLiteral("Date"));
    ASSERT_EQ(date->date(), kToday);
    Click(date->findChild<QLineEdit*>());  // where a click into the field lands
    Key(date, Qt::Key_Home);
    Key(date, Qt::Key_Right);  // the day
    Type(date, QStringLiteral("25"));
    const QDate second(2026, 3, 2), typed(2026, 3, 25);
    EXPECT_FALSE(FoodDayExists(typed));
    Key(date, Qt::Key_Tab);
    EXPECT_NE(Main().focusWidget(), date);
    EXPECT_EQ(date->date(), typed);
    EXPECT_TRUE(FoodDayExists(typed));
    EXPECT_TRUE(AerobicDayExists(typed));
    // Typing 25 passes through 2, so a page that took every key as a finished date would leave
    // records behind for 2 March.
    EXPECT_FALSE(FoodDayExists(second));
    EXPECT_FALSE(AerobicDayExists(second));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Fields, ADotTypedIntoTheWeightIsRefusedAtOnceAndTheDigitsStay) {
    Start();
    ClickTab(Main(), static_cast<int>(Tab::Food));
    auto* weight = Find<QLineEdit>(&Main(), QStringLiteral("Weight"));
    // Queued before the typing, since the message shows in the middle of it: 181 goes in, then the
    // dot brings it up.
    AcknowledgeMessage();
    Retype(weight, QStringLiteral("181."));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Please enter an integer between 0 and 999 for Weight.")});
    EXPECT_EQ(weight->text(), "181");
    static const CurrentUser user;
    FoodDay day;
    ASSERT_EQ(FoodRecords(Store(), user).ReadDay(kToday, day), FoodOutcome::Done);
    EXPECT_EQ(day.measurements[Measure::Weight], 181);
}

}  // namespace
}  // namespace zel::journey
