// The main window's menu: its dialogs and the users. The rest of the window is CMainDlg.cpp.
#include <QString>

#include "dialogs/CAboutDlg.h"
#include "dialogs/CConfirmDlg.h"
#include "dialogs/CGoalList.h"
#include "dialogs/CGoalsDlg.h"
#include "dialogs/COptionsDlg.h"
#include "dialogs/CPhotoDlg.h"
#include "dialogs/CSelectUserDlg.h"
#include "dialogs/HelpText.h"
#include "dialogs/PickLists.h"
#include "overview/CTodayPage.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"
#include "shell/CMainDlg.h"
#include "store/NamedLists.h"
#include "store/RegistryValues.h"
#include "utilities/BackupRestore.h"
#include "utilities/CUtilitiesDlg.h"

namespace zel {

using namespace ids;

void CMainDlg::ShowGoals() {
    // The dialog starts from what the today page last showed, as the page's own tap does.
    RunGoalsCommand(Env(), this, todayPage_ ? todayPage_->ShownGoals() : ReadGoals(Env().folders));
    RepaintToday();
}

void CMainDlg::ShowAbout() {
    CAboutDlg about(Env(), this);
    Env().modal.RunModal(about);
}

void CMainDlg::ShowPhoto() {
    CPhotoDlg photo(Env(), this);
    Env().modal.RunModal(photo);
}

void CMainDlg::ShowUtilities() {
    CUtilitiesDlg utilities(Env(), *this, this);
    Env().modal.RunModal(utilities);
    // A completed delete all ends the program; the next start builds blank databases.
    if (utilities.EndsProgram()) {
        done(kIdOk);
        return;
    }
    if (utilities.PagesToToday())
        MovePagesToTodayAsShown();
}

void CMainDlg::ShowOptions() {
    COptionsDlg options(Env(), this);
    Env().modal.RunModal(options);
}

void CMainDlg::ShowHelp() {
    CConfirmDlg help(Env(), this);
    help.SetMessage(HelpMessage(Env().registry));
    Env().modal.RunModal(help);
}

void CMainDlg::ChangeUser(const QString& name) {
    // The switch holds for this run even when the settings cannot keep it for the next.
    if (!user_.SetCurrentUser(name, Env().registry))
        Env().modal.ShowMessage(Env().registry.LastError());
    ShowUserInTitle();
    ReloadDataPages();
}

void CMainDlg::ShowUserInTitle() {
    setWindowTitle(QStringLiteral("Zelmora - ") + user_.DisplayName());
}

void CMainDlg::SwitchUser() {
    CSelectUserDlg select(Env(), this, this);
    Env().modal.RunModal(select);
    QString name = select.Chosen();
    if (name.isEmpty())  // closed without a choice
        return;
    if (name == kAddNewUserEntry)
        name = EditUserList(Env(), *this, this);
    // An empty name is the default user.
    ChangeUser(name);
    RepaintToday();
}

UserDeletion CMainDlg::DeleteUser(const QString& name, QString* backupPath, QString* error) {
    return DeleteUserWithBackup(Env().store, name, Env().folders.documents, backupPath, error);
}

void CMainDlg::ManageUsers() {
    const QString result = EditUserList(Env(), *this, this);
    if (result.isEmpty())
        return;
    ChangeUser(result);
    RepaintToday();
}

}  // namespace zel
