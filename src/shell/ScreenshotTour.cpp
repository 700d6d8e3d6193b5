#include "shell/ScreenshotTour.h"

#include <QApplication>
#include <QTabBar>
#include <array>

#include "aerobic/AerobicScreenshots.h"
#include "daily/FoodScreenshots.h"
#include "dialogs/CAboutDlg.h"
#include "dialogs/CConfirmDlg.h"
#include "dialogs/CGoalList.h"
#include "dialogs/CGoalsDlg.h"
#include "dialogs/CListEditDlg.h"
#include "dialogs/COptionsDlg.h"
#include "dialogs/CPhotoDlg.h"
#include "dialogs/CQuestionDlg.h"
#include "dialogs/CSelectUserDlg.h"
#include "dialogs/HelpText.h"
#include "overview/OverviewScreenshots.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "reports/ReportScreenshots.h"
#include "shell/CMainDlg.h"
#include "store/NamedLists.h"
#include "store/RegistryValues.h"
#include "strength/StrengthScreenshots.h"
#include "utilities/UtilitiesScreenshots.h"

namespace zel {

namespace {

void RunConfirm(CMainDlg& main, const QString& name, const QString& message, bool requireYes,
                bool dontShow) {
    CConfirmDlg confirm(main.Env(), &main);
    confirm.setObjectName(name);
    confirm.SetMessage(message);
    confirm.SetRequireYes(requireYes);
    confirm.SetDontShow(dontShow);
    main.Env().modal.RunModal(confirm);
}

// The dialogs of the shell, each pictured by the unattended host and closed with OK. None of
// them may change what the user has stored.
void SaveShellDialogs(CMainDlg& main) {
    Environment& env = main.Env();
    CQuestionDlg::Ask(
        env, QStringLiteral("This will delete all exercises for the selected group.  Continue?"),
        &main);
    RunConfirm(main, QStringLiteral("CConfirmDlg_plain"), HelpMessage(env.registry), false, false);
    // OK with the field empty confirms nothing.
    RunConfirm(main, QStringLiteral("CConfirmDlg_requireYes"),
               QStringLiteral("This will delete the user and their Zelmora data.  To proceed, "
                              "type 'yes' in the box and click OK."),
               true, false);
    // OK without the tick writes nothing.
    RunConfirm(main, QStringLiteral("CConfirmDlg_dontShow"),
               QStringLiteral("- For best performance, perform a soft reset of your Pocket PC "
                              "after installing Zelmora.  Periodically, if the program seems to "
                              "load slowly, a soft reset can help."),
               false, true);

    // The chest list as a pick list would first create it, with its defaults.
    const QString chest = ListNameForCategory(1101);
    EnsureNamedList(env.store, chest);
    {
        CListEditDlg editor(env, chest, &main);
        env.modal.RunModal(editor);
    }
    {
        // Unattended, "<add new user>" is chosen: the user stays.
        CSelectUserDlg select(env, nullptr, &main);
        env.modal.RunModal(select);
    }
    {
        CListEditDlg users(env, kUserList, &main);
        users.setObjectName(QStringLiteral("CListEditDlg_users"));
        users.SetUserHost(&main);
        env.modal.RunModal(users);
    }
    {
        // OK writes all six settings; put back any that it changed.
        const QStringList names = {"PullLast", "PullWt", "FillIn", "CkDate", "AsOne", "ShowBox"};
        std::array<std::uint32_t, 6> before{};
        for (int i = 0; i < 6; ++i)
            before[i] = env.registry.GetDword(names[i]);
        COptionsDlg options(env, &main);
        env.modal.RunModal(options);
        for (int i = 0; i < 6; ++i) {
            if (env.registry.GetDword(names[i]) != before[i])
                env.registry.SetDword(names[i], before[i]);
        }
    }
    {
        // The dialog alone: the Goals command would write the goals file.
        CGoalsDlg goals(env, &main);
        goals.SetGoals(ReadGoals(env.folders));
        env.modal.RunModal(goals);
    }
    {
        CPhotoDlg photo(env, &main);
        env.modal.RunModal(photo);
    }
    {
        CAboutDlg about(env, &main);
        env.modal.RunModal(about);
    }
}

}  // namespace

void RunScreenshotTour(CMainDlg& main, const QString& dir) {
    static const std::array<const char*, 7> kNames = {"today", "upper",   "lower",   "aerobic",
                                                      "food",  "reports", "calendar"};
    QApplication::processEvents();
    for (int tab = 0; tab < 7; ++tab) {
        main.TabStrip()->setCurrentIndex(tab);
        QApplication::processEvents();
        SaveScreenshot(main, dir,
                       QStringLiteral("main_%1_%2").arg(tab).arg(QString::fromLatin1(kNames[tab])));
    }
    SaveStrengthScreenshots(main, dir);
    SaveFoodScreenshots(main, dir);
    SaveAerobicScreenshots(main, dir);
    SaveReportScreenshots(main, dir);
    SaveOverviewScreenshots(main, dir);
    main.TabStrip()->setCurrentIndex(0);
    SaveShellDialogs(main);
    SaveUtilitiesScreenshots(main);
    main.OnExit();
}

}  // namespace zel
