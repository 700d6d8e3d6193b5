/*
 * Sends menu commands to a started main dialog and checks what they open, and how a date chosen on
 * one page spreads to the others. Dialog commands run through the test host, which answers them
 * from expectations registered beforehand. Date sharing is driven by a table of setting values,
 * each row naming the pages that must receive the date. Settings are changed after the start on
 * purpose, since the main dialog must read them at each use.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/CConfirmDlg.h"
#include "dialogs/CPage.h"
#include "dialogs/HelpText.h"
#include "platform/ResourceIds.h"
#include "shell/StartedMain.h"

namespace zel {
namespace {

using test::StartedMain;
using test::UiEnv;

// Runs with the default address texts and with both replaced in the settings, and answers each
// with OK and Cancel. Neither answer may close the main dialog or cause a message.
TEST(MainCommands, HelpShowsTheGuideAndTheSupportAddressInThePlainConfirmDialog) {
    for (bool overridden : {false, true}) {
        UiEnv u;
        StartedMain s(u);
        if (overridden) {
            u.registry().SetString("GuideUrl", "https://guide.example.net/zel");
            u.registry().SetString("SupportEmail", "help@example.net");
        }
        const QString url = overridden ? "https://guide.example.net/zel" : kDefaultGuideUrl;
        const QString mail = overridden ? "help@example.net" : kDefaultSupportEmail;
        for (bool ok : {true, false}) {
            u.host().Expect<CConfirmDlg>([&](CConfirmDlg& c) {
                EXPECT_EQ(c.Message(),
                          "For help with Zelmora, please see the online user guide at " + url +
                              ".  If you still need help, e-mail " + mail + " with any questions!");
                // isHidden() tells whether the control itself was hidden, whatever the state of
                // its parent window.
                EXPECT_TRUE(c.findChild<QLineEdit*>("1121")->isHidden());
                EXPECT_TRUE(c.findChild<QCheckBox*>("1123")->isHidden());
                EXPECT_FALSE(c.findChild<QPushButton*>("2")->isHidden());
                ok ? c.PressOk() : c.PressCancel();
            });
            s.main.OnCommand(ids::kCmdHelp);
        }
        EXPECT_TRUE(u.host().AllAnswered());
        EXPECT_TRUE(u.host().messages.isEmpty());
        EXPECT_FALSE(s.main.Finished());
    }
}

TEST(MainCommands, CommandsWithoutTheirDialogsYetDoNothingHarmful) {
    UiEnv u;
    StartedMain s(u);
    // Starting the main dialog may already have run dialogs, so the list is saved here and
    // compared afterwards instead of being expected empty.
    const QStringList ran = u.host().dialogs;
    for (int command : {ids::kCmdEmpty1, ids::kCmdEmpty2, ids::kCmdRefreshToday, 12345})
        s.main.OnCommand(command);
    EXPECT_EQ(u.host().dialogs, ran);
    EXPECT_TRUE(u.host().messages.isEmpty());
    EXPECT_FALSE(s.main.Finished());
}

// One row of the table: the two settings, the page whose date changed, and the pages that must be
// given it.
struct ShareCase {
    const char* label;
    int ckDate;  // -1: missing
    int asOne;   // -1: missing
    Tab changed;
    std::vector<Tab> moved;
};

class DateSharing : public ::testing::TestWithParam<ShareCase> {};

TEST_P(DateSharing, MovesTheRightPages) {
    const ShareCase& c = GetParam();
    UiEnv u;
    StartedMain s(u);
    // A negative value writes nothing, so the code under test meets a missing setting rather than
    // a stored 0.
    if (c.ckDate >= 0)
        u.registry().SetDword("CkDate", c.ckDate);
    if (c.asOne >= 0)
        u.registry().SetDword("AsOne", c.asOne);
    const QDate day(2026, 2, 3);
    s.main.ShareDate(c.changed, day);
    // Goes through all seven tabs, so a page that wrongly receives the date fails too; an
    // untouched page still has a null date.
    for (int tab = 0; tab < 7; ++tab) {
        const Tab t = static_cast<Tab>(tab);
        const bool moved = std::find(c.moved.begin(), c.moved.end(), t) != c.moved.end();
        EXPECT_EQ(s.main.Page(t)->GivenDate(), moved ? day : QDate()) << "tab " << tab;
    }
}

// Includes the page that changed, so with CkDate at 1 that page is given the date as well. In the
// one-workout rows only the partner page is.
const std::vector<Tab> kAll = {Tab::UpperBody, Tab::LowerBody, Tab::Aerobic, Tab::Food,
                               Tab::Calendar};

// CkDate counts only when it is exactly 1 and then overrides AsOne. Otherwise upper and lower body
// move each other unless AsOne is 1: CkDate 0 with AsOne 2 moves the partner, CkDate 2 with AsOne
// 1 moves nothing. The labels become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , DateSharing,
    ::testing::Values(ShareCase{"CkDate1_food", 1, -1, Tab::Food, kAll},
                      ShareCase{"CkDate1_upper_separate", 1, 1, Tab::UpperBody, kAll},
                      ShareCase{"CkDate1_calendar", 1, -1, Tab::Calendar, kAll},
                      ShareCase{"CkDate0_upper_oneWorkout", 0, 0, Tab::UpperBody, {Tab::LowerBody}},
                      ShareCase{
                          "missing_lower_oneWorkout", -1, -1, Tab::LowerBody, {Tab::UpperBody}},
                      ShareCase{"CkDate0_upper_separate", 0, 1, Tab::UpperBody, {}},
                      ShareCase{"CkDate2_counts_off", 2, 1, Tab::LowerBody, {}},
                      ShareCase{"AsOne2_is_one_workout", 0, 2, Tab::UpperBody, {Tab::LowerBody}},
                      ShareCase{"CkDate0_food", 0, 0, Tab::Food, {}},
                      ShareCase{"CkDate0_aerobic", 0, 0, Tab::Aerobic, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// The same running dialog ignores the first date and shares the second, because CkDate was set
// between the calls. The Today page is left out even then.
TEST(MainCommands, SettingsAreReadAtTheMomentOfUse) {
    UiEnv u;
    StartedMain s(u);
    const QDate first(2026, 1, 5), second(2026, 1, 6);
    s.main.ShareDate(Tab::Food, first);
    EXPECT_EQ(s.main.Page(Tab::UpperBody)->GivenDate(), QDate());
    u.registry().SetDword("CkDate", 1);
    s.main.ShareDate(Tab::Food, second);
    EXPECT_EQ(s.main.Page(Tab::UpperBody)->GivenDate(), second);
    EXPECT_EQ(s.main.Page(Tab::Today)->GivenDate(), QDate());
}

}  // namespace
}  // namespace zel
