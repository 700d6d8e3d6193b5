/*
 * Starts the main window in a test environment and checks what the user then meets: loading texts
 * and progress, pages, toolbars, menu, title and current user. Most tests build a Started, which
 * answers the initializing dialog and returns with the window loaded; they then act through the
 * tab strip, SelectTab, OnCommand or ChangeUser and read the result back from the window. The
 * LastUser setting is read while starting, so it has to be in place before that. The command line
 * parser is tested by itself, without a window.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSettings>
#include <QTabBar>
#include <QToolButton>

#include "aerobic/CAerobicPage.h"
#include "platform/CCommandBar.h"
#include "platform/ResourceIds.h"
#include "shell/CInitDlg.h"
#include "shell/CMainDlg.h"
#include "shell/CommandLine.h"
#include "strength/CSetGridDlg.h"
#include "support/UiEnv.h"

namespace zel {
namespace {

using test::UiEnv;

// Starts the main window as the program does, the initializing dialog's timer firing at once.
struct Started {
    // The setting and the queued answer must both be there before InitDialog, which runs the
    // initializing dialog on its way. The environment has to outlive this object, as the window is
    // built on it.
    explicit Started(UiEnv& u) : main(u.env()) {
        u.registry().SetDword("DontShow", 1);  // the first-start notices were seen before
        u.host().Expect<CInitDlg>([](CInitDlg& init) { init.FireTimer(); });
        main.InitDialog();
    }
    CMainDlg main;
};

// Lists the tabs, 0 to 6, whose page is not hidden. Comparing with a list of one proves both that
// this page shows and that the other six do not. isHidden is the page's own flag, so the main
// window need not be on screen.
std::vector<int> VisiblePages(const CMainDlg& main) {
    std::vector<int> shown;
    for (int tab = 0; tab < 7; ++tab) {
        if (!main.Page(static_cast<Tab>(tab))->isHidden())
            shown.push_back(tab);
    }
    return shown;
}

TEST(Startup, LoadsInOrderAndShowsTheTodayPage) {
    UiEnv u;
    Started s(u);
    CMainDlg& main = s.main;

    // The pages load from the last tab group towards the first, with today's items at the end.
    const QStringList expected = {
        "   Setting up Zelmora...",  "   Creating toolbars...",
        "   Loading reports...",     "   Loading food log...",
        "   Loading aerobic...",     "   Loading lower body...",
        "   Loading upper body...",  "   Loading calendar...",
        "   Loading today items...", "   Finished",
    };
    // The initializing dialog stays readable after it has finished, with its texts, progress and
    // result.
    EXPECT_EQ(main.InitDlg()->StepHistory(), expected);
    EXPECT_EQ(main.InitDlg()->Progress()->minimum(), 0);
    EXPECT_EQ(main.InitDlg()->Progress()->maximum(), 6);
    EXPECT_EQ(main.InitDlg()->Progress()->value(), 6);
    EXPECT_TRUE(main.InitDlg()->Finished());
    EXPECT_EQ(main.InitDlg()->result(), ids::kIdOk);

    EXPECT_EQ(VisiblePages(main), std::vector<int>{0});
    EXPECT_TRUE(main.SetGrid()->isHidden());
    EXPECT_EQ(main.TabStrip()->currentIndex(), 0);
    EXPECT_EQ(main.TabStrip()->count(), 7);
    // The strip begins at 247 and the pages are 260 high, so it covers their lowest 13 rows.
    EXPECT_EQ(main.TabStrip()->geometry(), QRect(0, 247, 240, 21));
    for (int tab = 0; tab < 7; ++tab) {
        EXPECT_EQ(main.Page(static_cast<Tab>(tab))->geometry(), QRect(0, 0, 240, 260));
        // The tabs show icons without text; their names are in the tool tips.
        EXPECT_TRUE(main.TabStrip()->tabText(tab).isEmpty());
        EXPECT_FALSE(main.TabStrip()->tabIcon(tab).isNull()) << "tab " << tab;
    }
    // Each entry is a kind and a value: the menu with its label, a button with its command number.
    EXPECT_EQ(main.CommandBar()->Contents(),
              (QStringList{"menu:Menu", "separator:6", "button:32832"}));
    EXPECT_TRUE(u.host().AllAnswered());
}

// Builds the window without Started, because the listener must be connected before InitDialog sets
// the first text.
TEST(Startup, ProgressStepsFallBetweenTheRightTexts) {
    UiEnv u;
    CMainDlg main(u.env());
    // What control 1008 shows, paired with the progress at that moment.
    std::vector<int> progressAtText;
    auto* text = main.InitDlg()->findChild<QLineEdit*>(QStringLiteral("1008"));
    ASSERT_TRUE(text);
    QObject::connect(text, &QLineEdit::textChanged,
                     [&] { progressAtText.push_back(main.InitDlg()->Progress()->value()); });
    u.registry().SetDword("DontShow", 1);  // the first-start notices were seen before
    u.host().Expect<CInitDlg>([](CInitDlg& init) { init.FireTimer(); });
    main.InitDialog();
    // Read beside the ten loading texts: reports and food log appear at 2, aerobic and lower body
    // at 3, upper body, calendar and today items at 4. "Finished" comes at 6, so no text is shown
    // while the bar stands at 5.
    EXPECT_EQ(progressAtText, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 4, 6}));
}

TEST(Startup, MenuHoldsEveryCommandInOrder) {
    UiEnv u;
    Started s(u);
    QStringList texts;
    std::vector<int> commands;
    // Each action carries its command number as data. Texts and numbers are collected in the same
    // pass, so equal positions belong together: "Switch User" is 32863 and "Manage Users" 32862.
    for (QAction* a : s.main.Menu()->actions()) {
        texts << a->text();
        commands.push_back(a->data().toInt());
    }
    EXPECT_EQ(texts, (QStringList{"Goals", "About", "View Photo", "Options", "Utilities",
                                  "Switch User", "Manage Users", "Help", "Exit"}));
    EXPECT_EQ(commands,
              (std::vector<int>{32829, 32831, 32834, 32835, 32836, 32863, 32862, 32861, 32833}));
}

// present separates a missing setting from an empty one; stored is used only when present is true.
struct LastUserCase {
    const char* label;
    bool present;
    const char* stored;
    const char* userName;
};

// gtest calls this for failure messages, which then show the label and not the bytes of the
// struct.
void PrintTo(const LastUserCase& c, std::ostream* os) {
    *os << c.label;
}

class StartupUser : public ::testing::TestWithParam<LastUserCase> {};

TEST_P(StartupUser, LastUserSelectsTheUserAndIsWrittenBack) {
    const LastUserCase& c = GetParam();
    UiEnv u;
    if (c.present)
        u.registry().SetString(QStringLiteral("LastUser"), QString::fromUtf8(c.stored));
    Started s(u);
    const QString name = QString::fromUtf8(c.userName);
    EXPECT_EQ(s.main.User().UserName(), name);
    // The default user's name is empty, and "Default" is only what is displayed. A stored
    // "Default" therefore gives the database name "Zel2Food" with nothing added, while "Ann" gives
    // "Zel2FoodAnn".
    EXPECT_EQ(s.main.User().DisplayName(), name.isEmpty() ? QStringLiteral("Default") : name);
    EXPECT_EQ(s.main.User().DbName(UserDb::UpperA), "Zel2AUpperBody" + name);
    EXPECT_EQ(s.main.User().DbName(UserDb::Food), "Zel2Food" + name);
    // Written back, empty for the default user, and present even when it was missing.
    QSettings ini(u.settingsPath(), QSettings::IniFormat);
    // Checked first, because value() would give an empty text for a missing key too.
    ASSERT_TRUE(ini.contains(QStringLiteral("LastUser")));
    EXPECT_EQ(ini.value(QStringLiteral("LastUser")).toString(), name);
}

INSTANTIATE_TEST_SUITE_P(, StartupUser,
                         ::testing::Values(LastUserCase{"missing", false, "", ""},
                                           LastUserCase{"empty", true, "", ""},
                                           LastUserCase{"Default", true, "Default", ""},
                                           LastUserCase{"Ann", true, "Ann", "Ann"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MainWindow, ChoosingATabShowsItsPageAloneAndItsToolbar) {
    UiEnv u;
    Started s(u);
    // Indexed by tab number. Tabs 3, 5 and 6 have the menu alone.
    const std::vector<QStringList> bars = {
        {"menu:Menu", "separator:6", "button:32832"},
        {"menu:Menu", "separator:6", "button:32793", "button:32794", "button:32795", "button:32796",
         "button:32797", "button:32837"},
        {"menu:Menu", "separator:6", "button:32816", "button:32817", "button:32819", "button:32820",
         "button:32838", "button:32839"},
        {"menu:Menu"},
        {"menu:Menu", "separator:6", "button:32828"},
        {"menu:Menu"},
        {"menu:Menu"},
    };
    // Starts away from tab 0, which is already current, so that each step is a real change. Bare
    // bars follow full ones, 6 after 1 and 5 after 2, so buttons left over from the tab before
    // would show.
    for (int tab : {3, 1, 6, 2, 5, 4, 0}) {
        s.main.TabStrip()->setCurrentIndex(tab);
        EXPECT_EQ(VisiblePages(s.main), std::vector<int>{tab});
        EXPECT_EQ(s.main.CommandBar()->Contents(), bars[tab]) << "tab " << tab;
    }
}

TEST(MainWindow, SelectTabOutsideOneToSixShowsToday) {
    UiEnv u;
    Started s(u);
    for (int tab : {7, -1, 0}) {
        // Moves off the Today page first; otherwise a call that did nothing would pass as well.
        s.main.SelectTab(4);
        s.main.SelectTab(tab);
        EXPECT_EQ(VisiblePages(s.main), std::vector<int>{0}) << "tab " << tab;
        EXPECT_EQ(s.main.TabStrip()->currentIndex(), 0);
        EXPECT_EQ(s.main.CommandBar()->Contents().size(), 3);
    }
}

// The window is not run modally here, so its end is read from the finished flag and the result.
TEST(MainWindow, ExitEndsTheModalRunWithOk) {
    UiEnv u;
    Started s(u);
    s.main.OnCommand(ids::kCmdExit);
    EXPECT_TRUE(s.main.Finished());
    EXPECT_EQ(s.main.result(), ids::kIdOk);
}

TEST(CommandLine, Options) {
    AppOptions o;
    QString text;
    // A value may follow its option as the next word or after an equals sign; both forms are used
    // in this one line.
    EXPECT_EQ(ParseCommandLine({"zelmora", "--data-dir", "/d", "--documents-dir=/docs", "--scale",
                                "2", "--screenshots", "/s"},
                               o, &text),
              CommandLineAction::Run);
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.documentsDir, "/docs");
    EXPECT_EQ(o.screenshotDir, "/s");
    EXPECT_EQ(o.scale, 2.0);

    // In turn: a value missing at the end, a scale that is no number, a scale of zero, an unknown
    // option, and an empty value after the equals sign.
    for (const QStringList& bad :
         {QStringList{"zelmora", "--data-dir"}, QStringList{"zelmora", "--scale", "huge"},
          QStringList{"zelmora", "--scale", "0"}, QStringList{"zelmora", "--frobnicate"},
          QStringList{"zelmora", "--screenshots="}}) {
        AppOptions ignored;
        EXPECT_EQ(ParseCommandLine(bad, ignored, &text), CommandLineAction::Error)
            << bad.join(' ').toStdString();
    }
    EXPECT_EQ(ParseCommandLine({"zelmora", "--help"}, o, &text), CommandLineAction::ShowText);
    EXPECT_TRUE(text.contains("--data-dir"));
    EXPECT_EQ(ParseCommandLine({"zelmora", "--version"}, o, &text), CommandLineAction::ShowText);
    EXPECT_TRUE(text.startsWith("zelmora "));
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(MainWindow, TabsAndToolbarButtonsHaveTipsAndTheTitleNamesTheUser) {
    UiEnv u;
    Started s(u);
    const QStringList tips = {"Today",    "Upper body", "Lower body", "Aerobic",
                              "Food log", "Reports",    "Calendar"};
    QTabBar* tabs = s.main.TabStrip();
    ASSERT_EQ(tabs->count(), tips.size());
    for (int tab = 0; tab < tabs->count(); ++tab) {
        EXPECT_EQ(tabs->tabToolTip(tab), tips[tab]);
        tabs->setCurrentIndex(tab);
        for (QToolButton* b : s.main.CommandBar()->findChildren<QToolButton*>()) {
            // findChildren returns hidden buttons as well, so those are passed over, as is the
            // button that opens the menu.
            if (!b->isHidden() && !b->menu()) {
                EXPECT_FALSE(b->toolTip().isEmpty()) << "tab " << tab;
            }
        }
    }
    tabs->setCurrentIndex(1);
    EXPECT_EQ(s.main.CommandBar()->ButtonFor(ids::kCmdChest)->toolTip(), "Chest");

    EXPECT_EQ(s.main.windowTitle(), "Zelmora - Default");
    s.main.ChangeUser(QStringLiteral("Ann"));
    EXPECT_EQ(s.main.windowTitle(), "Zelmora - Ann");
    // An empty name goes back to the default user, and the title takes the display name, not the
    // empty one.
    s.main.ChangeUser(QString());
    EXPECT_EQ(s.main.windowTitle(), "Zelmora - Default");
}

}  // namespace
}  // namespace zel
