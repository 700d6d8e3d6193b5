/*
 * Edits the goals in their dialog twice, leaving first with OK and then with Cancel, and reads
 * them back from the folders each time to see what was kept.
 */
#include <QPlainTextEdit>

#include "dialogs/CGoalList.h"
#include "journeys/Journey.h"

namespace zel::journey {
namespace {

class Goals : public Journey {};

TEST_F(Goals, OkKeepsWhatWasTypedAndCancelKeepsTheFileAsItWas) {
    Start();
    // Queued before the menu is used, because the poll timer runs it once the dialog is up.
    Answer([](QWidget* dialog) {
        auto* field = All<QPlainTextEdit>(dialog).value(0);
        ASSERT_NE(field, nullptr);
        Retype(field, QStringLiteral("Run a 10k"));
        ClickButton(dialog, QStringLiteral("OK"));
    });
    ChooseFromMenu(QStringLiteral("Goals"));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(ReadGoals({DataDir(), DocumentsDir(), {}}), QStringLiteral("Run a 10k"));

    Answer([](QWidget* dialog) {
        auto* field = All<QPlainTextEdit>(dialog).value(0);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->toPlainText(), QStringLiteral("Run a 10k"));
        Type(field, QStringLiteral(" and more"));
        ClickButton(dialog, QStringLiteral("Cancel"));
    });
    ChooseFromMenu(QStringLiteral("Goals"));
    ASSERT_TRUE(AllAnswered());
    // Had Cancel stored the field, the extra words typed above would show up here.
    EXPECT_EQ(ReadGoals({DataDir(), DocumentsDir(), {}}), QStringLiteral("Run a 10k"));
}

}  // namespace
}  // namespace zel::journey
