// The pages behind the today page make their controls only when first shown: what they hold, pass
// on and answer to must be what it is for a page that was shown from the start.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/IMainWindow.h"
#include "journeys/Journey.h"
#include "shell/CMainDlg.h"
#include "store/CurrentUser.h"
#include "strength/StrengthRecords.h"

namespace zel::journey {
namespace {

class PagesAtFirstShow : public Journey {};

TEST_F(PagesAtFirstShow, ALowerBodyPageNeverShownTakesAndShowsTheUpperBodysCompleted) {
    Start();
    ClickTab(Main(), static_cast<int>(Tab::UpperBody));
    Click(Find<QCheckBox>(&Main(), QStringLiteral("Completed")));
    // Upper and lower body count as one workout unless the settings say otherwise.
    WorkoutHeader lower;
    ASSERT_EQ(StrengthRecords(Store(), CurrentUser(), BodyRegion::Lower)
                  .ReadHeader(kToday, Clock().Now(), lower),
              RecordOutcome::Done);
    EXPECT_EQ(lower.completed, 1);
    ClickTab(Main(), static_cast<int>(Tab::LowerBody));
    EXPECT_TRUE(Find<QCheckBox>(&Main(), QStringLiteral("Completed"))->isChecked());
}

TEST_F(PagesAtFirstShow, EnterInAnAerobicFieldPressesButtonOne) {
    Start();
    ClickTab(Main(), static_cast<int>(Tab::Aerobic));
    ASSERT_NE(Find<QPushButton>(&Main(), QStringLiteral("Add another ex. today")), nullptr);
    auto* distance = Find<QLineEdit>(&Main(), QStringLiteral("Distance"));
    Click(distance);
    Key(distance, Qt::Key_Return);
    // The day's second exercise is shown, and the buttons lead back to the first or on to a third.
    EXPECT_NE(Find<QPushButton>(&Main(), QStringLiteral("Click to add a third ex. today")),
              nullptr);
}

}  // namespace
}  // namespace zel::journey
