// The main window: seven pages behind a tab strip, and the command bar below it. Created once,
// run modally by the application object; its pages are created once and only shown or hidden.
#pragma once

#include <array>

#include "dialogs/ISceneWindow.h"
#include "dialogs/IUserHost.h"
#include "platform/CDialogBase.h"
#include "store/CurrentUser.h"

class QMenu;
class QTabBar;

namespace zel {

class CAerobicPage;
class CCalendarPage;
class CCommandBar;
class CFoodLogPage;
class CInitDlg;
class CLowerBodyPage;
class CPage;
class CReportsPage;
class CSetGridDlg;
class CTodayPage;
class CUpperBodyPage;

class CMainDlg : public CDialogBase, public ISceneWindow, public IUserHost {
    Q_OBJECT
public:
    explicit CMainDlg(Environment& env);
    ~CMainDlg() override;

    // The loading sequence, run once from the initializing dialog's timer.
    void LoadAll(CInitDlg& init);
    // A command of menu 129 or of a toolbar.
    void OnCommand(int command);
    // Saves the aerobic page if it is showing, then ends the modal run.
    void OnExit();

    // The menu's dialogs. Utilities is the entry point its dialog plugs into; until then it
    // shows nothing.
    void ShowGoals();
    void ShowAbout();
    void ShowPhoto();
    void ShowUtilities();
    // Every page to the current day; a hidden data page takes it only when next shown, so that
    // no day records are made for a page nobody looks at (after a compact or an export).
    void MovePagesToTodayAsShown();
    void ShowOptions();
    void ShowHelp();
    void SwitchUser();
    void ManageUsers();
    // The title bar names the current user: "Zelmora - Ann".
    void ShowUserInTitle();

    void SelectTab(int tab) override;
    void SetDateAll(const QDate& date) override;
    void SetUpperDate(const QDate& date) override;
    void SetLowerDate(const QDate& date) override;
    void SetAerobicDate(const QDate& date) override;
    void RefreshAllPages() override;
    void ReloadDataPages() override;
    void RepaintToday() override;
    void ShareDate(Tab changedPage, const QDate& date) override;
    void OpenSetGrid(const QDate& day, int exerciseType) override;
    void SetGridClosed(int exerciseType, bool saved) override;
    const CurrentUser& User() const override { return user_; }
    void ChangeUser(const QString& name) override;
    UserDeletion DeleteUser(const QString& name, QString* backupPath, QString* error) override;
    CurrentUser& MutableUser() { return user_; }

    CCommandBar* CommandBar() const { return commandBar_; }
    CDialogBase& Window() override { return *this; }
    QTabBar* TabStrip() const override { return tabs_; }
    QMenu* Menu() const { return menu_; }
    CInitDlg* InitDlg() const { return initDlg_; }
    // Made after the first paint, or at its first use if that comes sooner; nullptr before the
    // load.
    CSetGridDlg* SetGrid() override;
    // The page of a tab; nullptr before the load.
    CPage* Page(Tab tab) const override { return pages_[static_cast<int>(tab)]; }
    CTodayPage* TodayPage() const { return todayPage_; }
    CUpperBodyPage* UpperBodyPage() const { return upperPage_; }
    CLowerBodyPage* LowerBodyPage() const { return lowerPage_; }
    CAerobicPage* AerobicPage() const { return aerobicPage_; }
    CFoodLogPage* FoodLogPage() const { return foodPage_; }
    CReportsPage* ReportsPage() const { return reportsPage_; }
    CCalendarPage* CalendarPage() const { return calendarPage_; }

    // Logical size of the handheld's screen.
    static constexpr int kScreenWidth = 240;
    static constexpr int kScreenHeight = 320;
    static constexpr int kClientHeight = 268;
    static constexpr int kCommandBarHeight = 26;

protected:
    void OnInitDialog() override;
    void OnOK() override { OnExit(); }
    void OnCancel() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    void OnTabSelChange(int tab);
    void ShowTab(int tab);
    void RebuildCommandBar(int tab);
    void BuildMenu();
    template <class Page>
    Page* CreatePage(Tab tab);

    CurrentUser user_;
    CCommandBar* commandBar_ = nullptr;
    QMenu* menu_ = nullptr;
    QTabBar* tabs_ = nullptr;
    CInitDlg* initDlg_ = nullptr;
    CSetGridDlg* setGrid_ = nullptr;
    std::array<CPage*, 7> pages_{};
    // The day a hidden page is to show when next shown; null when none.
    std::array<QDate, 7> pendingDate_{};
    CTodayPage* todayPage_ = nullptr;
    CUpperBodyPage* upperPage_ = nullptr;
    CLowerBodyPage* lowerPage_ = nullptr;
    CAerobicPage* aerobicPage_ = nullptr;
    CFoodLogPage* foodPage_ = nullptr;
    CReportsPage* reportsPage_ = nullptr;
    CCalendarPage* calendarPage_ = nullptr;
};

}  // namespace zel
