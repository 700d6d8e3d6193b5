/*
 * Runs the screenshot tour over the whole shell in an environment with known settings and no one
 * to answer, then checks two things: that each listed dialog and page was pictured once, and that
 * the tour left the user's data as it was. Settings, lists, the food day and the database names
 * are compared with their state before or with fixed values.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/ModalHost.h"
#include "shell/CMainDlg.h"
#include "shell/ScreenshotTour.h"
#include "store/NamedLists.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthTestData.h"
#include "support/UiEnv.h"

namespace zel {
namespace {

TEST(ScreenshotTour, PicturesEveryShellDialogAndChangesNothingStored) {
    test::UiEnv u;
    u.registry().SetString("LastUser", "Ann");
    u.registry().SetDword("PullWt", 0);
    u.registry().SetDword("FillIn", 1);  // OK in the options dialog alone would clear it
    u.registry().SetDword("DontShow", 0);
    QTemporaryDir shots;
    // This host stands in for the scripted one of UiEnv, so the tour must get past each dialog
    // without registered answers. Clock, settings and store remain those of UiEnv, which lets the
    // checks below read them.
    UnattendedModalHost host(shots.path());
    Environment env{u.clock(), u.registry(), u.store(), host, u.env().folders, shots.path()};
    // Taken before the main dialog exists, since its pages create databases as they load.
    const QStringList before = StoreDatabase::Names(u.store());
    {
        // Lives in its own block so that it is destroyed before the pictures and the store are
        // examined.
        CMainDlg main(env);
        main.InitDialog();
        RunScreenshotTour(main, shots.path());
        EXPECT_TRUE(main.Finished());
        EXPECT_EQ(main.User().UserName(), "Ann");
    }
    const QStringList files = QDir(shots.path()).entryList({"*.png"}, QDir::Files, QDir::Name);
    for (const char* dialog :
         {"CQuestionDlg", "CConfirmDlg_plain", "CConfirmDlg_requireYes", "CConfirmDlg_dontShow",
          "CListEditDlg", "CSelectUserDlg", "CListEditDlg_users", "COptionsDlg", "CAddMealDlg",
          "CGoalsDlg", "CPhotoDlg", "CAboutDlg", "CUtilitiesDlg", "CConfirmDlg_utilitiesHelp",
          "CConfirmDlg_restore", "CConfirmDlg_deleteAll", "CConfirmDlg_export", "CSelectWorkoutDlg",
          "CConfirmDlg_releaseNotes"})
        EXPECT_EQ(files.filter(QString("_%1.png").arg(dialog)).size(), 1)
            << dialog << " in " << files.join(' ').toStdString();

    EXPECT_EQ(u.registry().GetString("LastUser"), "Ann");
    // The tour opens the options dialog with PullWt at 0, where an OK would store 0 here.
    EXPECT_EQ(u.registry().GetDword("FillIn"), 1u);
    EXPECT_EQ(u.registry().GetDword("DontShow"), 0u);
    EXPECT_EQ(ReadListItems(u.store(), kUserList), (QStringList{"<add new user>", "Default"}));
    // The four default exercises and nothing added by the tour.
    EXPECT_EQ(ReadListItems(u.store(), "ZelChestList").size(), 4);
    for (const char* page : {"food_meals.png", "today_summary.png", "calendar_month.png"})
        EXPECT_EQ(files.filter(page).size(), 1) << page;
    // The sample day went away: Ann's food day holds only its key and the notes placeholder.
    const auto food = test::ReadDayRecord(u.store(), "Zel2FoodAnn", u.clock().Now().date());
    ASSERT_TRUE(food);
    EXPECT_EQ(food->PropCount(), 2);
    EXPECT_FALSE(StoreDatabase::Exists(u.store(), "temp"));
    EXPECT_FALSE(QFile::exists(QDir(u.dataDir()).filePath("goals.dat")));
    // New are only lists, as their first use creates them, and Ann's day databases, which her
    // pages create when they load.
    for (const QString& name : StoreDatabase::Names(u.store())) {
        if (!before.contains(name)) {
            EXPECT_TRUE(name.endsWith("List") || name.endsWith("Ann")) << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace zel
