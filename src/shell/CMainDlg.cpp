/*
 * Runs the main window: seven pages stacked in one area, a tab strip that picks the visible one,
 * and a command bar rebuilt for each tab. The pages are created by LoadAll, which the start-up
 * dialog calls during OnInitDialog, so the methods that may run earlier test their pointers for
 * null. Menu and toolbar commands meet in OnCommand. Dates travel between pages through this
 * window, either at once or parked in pendingDate_ until ShowTab brings the page into view. The
 * set grid is a separate window laid over everything, opened by OpenSetGrid and left through
 * SetGridClosed.
 */
#include "shell/CMainDlg.h"

#include <QCloseEvent>
#include <QMenu>
#include <QTabBar>
#include <utility>

#include "aerobic/CAerobicPage.h"
#include "daily/CFoodLogPage.h"
#include "dialogs/CConfirmDlg.h"
#include "dialogs/PickLists.h"
#include "overview/CCalendarPage.h"
#include "overview/CTodayPage.h"
#include "platform/CCommandBar.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "platform/Pictures.h"
#include "platform/ResourceIds.h"
#include "reports/CReportsPage.h"
#include "shell/CInitDlg.h"
#include "shell/FirstPaintProbe.h"
#include "shell/Toolbars.h"
#include "store/Clock.h"
#include "store/NamedLists.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"
#include "strength/CLowerBodyPage.h"
#include "strength/CSetGridDlg.h"
#include "strength/CUpperBodyPage.h"

namespace zel {

using namespace ids;

namespace {

constexpr int kPageWidth = 240;
constexpr int kPageHeight = 260;
constexpr int kTabHeight = 21;
constexpr int kTabImageSize = 15;

// Tab n shows image n + 1 of the image list: bitmaps 150, 148 ... after the house.
struct TabFace {
    const char* picture;
    const char* toolTip;
};
// The order is the page numbering: the strip's index goes straight into pages_ and is compared
// with Tab values, so a tab moved here must move there too.
const std::array<TabFace, 7> kTabFaces = {{{"tab_today", "Today"},
                                           {"tab_upper", "Upper body"},
                                           {"tab_lower", "Lower body"},
                                           {"tab_aerobic", "Aerobic"},
                                           {"tab_food", "Food log"},
                                           {"tab_reports", "Reports"},
                                           {"tab_calendar", "Calendar"}}};

struct MenuItem {
    int command;
    const char* text;
};
const MenuItem kMenuItems[] = {
    {kCmdGoals, "Goals"},
    {kCmdAbout, "About"},
    {kCmdViewPhoto, "View Photo"},
    {kCmdOptions, "Options"},
    {kCmdUtilities, "Utilities"},
    {kCmdSwitchUser, "Switch User"},
    {kCmdManageUsers, "Manage Users"},
    {kCmdHelp, "Help"},
    {kCmdExit, "Exit"},
};

}  // namespace

CMainDlg::CMainDlg(Environment& env) : CDialogBase(env, nullptr) {
    setObjectName(QStringLiteral("CMainDlg"));
    setWindowTitle(QStringLiteral("Zelmora"));
    setWindowFlags(kFixedWindowFlags | Qt::WindowMinimizeButtonHint);
    setFixedSize(kScreenWidth, kClientHeight + kCommandBarHeight);
    // Only built here; the load it carries runs when OnInitDialog shows the dialog modally.
    initDlg_ = new CInitDlg(
        env, [this](CInitDlg& init) { LoadAll(init); }, this);
}

CMainDlg::~CMainDlg() {
    // The notice set in OnInitDialog captures this window, and the store outlives it, so the
    // notice has to be withdrawn first.
    Env().store.SetDamageNotice(nullptr);
    // The pages go while the main window is still whole: a page that reacts to being hidden
    // must never reach a half-destroyed main window.
    if (tabs_)
        tabs_->disconnect(this);
    delete setGrid_;
    setGrid_ = nullptr;
    // Pages are deleted through pages_ alone; the typed pointers cleared below are second names
    // for the same seven objects.
    for (CPage*& page : pages_) {
        delete page;
        page = nullptr;
    }
    todayPage_ = nullptr;
    upperPage_ = nullptr;
    lowerPage_ = nullptr;
    aerobicPage_ = nullptr;
    foodPage_ = nullptr;
    reportsPage_ = nullptr;
    calendarPage_ = nullptr;
}

// The user is loaded before the start-up dialog runs, because the pages are created inside that
// modal run. After it returns todayPage_ is set, which the first-paint watch needs.
void CMainDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // A missing key or value selects the default user; LastUser is written back either way.
    user_.LoadLastUser(Env().registry);
    ShowUserInTitle();
    // Damage that the store finds before a write is told once, whatever the write was.
    Env().store.SetDamageNotice([this](const QString& text) { Env().modal.ShowMessage(text); });
    // The first-start notices are centred on this window: it must be where it will show.
    if (!testAttribute(Qt::WA_Moved))
        CentreOnScreen(*this);
    Env().modal.RunModal(*initDlg_);
    // The check of the whole store that a start after a clean close leaves out runs from the
    // first paint on, beside the user; the first write waits for it. The hidden set grid is the
    // costliest window of all, and no use before a tap on a page.
    WatchFirstPaint(todayPage_, [this] {
        Env().store.StartBackgroundCheck();
        SetGrid();
    });
}

// Enters the page in pages_ before InitDialog, so a call back into this window during the page's
// set-up finds it by its tab. The typed member is assigned only after the return and is still null
// during that set-up.
template <class Page>
Page* CMainDlg::CreatePage(Tab tab) {
    auto* page = new Page(Env(), *this, this);
    pages_[static_cast<int>(tab)] = page;
    page->hide();
    page->InitDialog();
    return page;
}

void CMainDlg::LoadAll(CInitDlg& init) {
    // Step() is called six times in this method, matching the start-up dialog's range of 0 to 6; a
    // step added or dropped here needs that range changed as well.
    init.Step();
    init.SetStepText(QStringLiteral("   Setting up Zelmora..."));

    setWindowIcon(PictureIcon(QStringLiteral("app_icon"), QSize(32, 32)));

    init.SetStepText(QStringLiteral("   Creating toolbars..."));
    commandBar_ = new CCommandBar(this);
    commandBar_->setObjectName(QStringLiteral("commandBar"));
    commandBar_->setGeometry(0, kClientHeight, kScreenWidth, kCommandBarHeight);
    connect(commandBar_, &CCommandBar::commandTriggered, this, &CMainDlg::OnCommand);
    // The menu has to exist before RebuildCommandBar, which puts menu_ into the bar.
    BuildMenu();
    RebuildCommandBar(static_cast<int>(Tab::Today));
    commandBar_->show();

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QString::number(kCtlTabStrip));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(true);
    tabs_->setDrawBase(false);
    // Seven tabs share the 240 pixels, as on the handheld: no scroll buttons.
    tabs_->setUsesScrollButtons(false);
    // A tab takes 24 + 8 pixels of content and padding plus 2 of border, 34 in all, so seven take
    // 238 of the 240.
    tabs_->setStyleSheet(QStringLiteral(
        "QTabBar::tab { width: 24px; height: 19px; padding: 0px 0px 0px 8px; margin: 0px;"
        " border: 1px solid #a0a0a0; border-top: none; background: #ececec; }"
        "QTabBar::tab:selected { background: white; }"));
    tabs_->setIconSize(QSize(kTabImageSize, kTabImageSize));
    for (const TabFace& face : kTabFaces) {
        const int tab = tabs_->addTab(
            PictureIcon(QString::fromLatin1(face.picture), QSize(kTabImageSize, kTabImageSize)),
            QString());
        tabs_->setTabToolTip(tab, QString::fromLatin1(face.toolTip));
    }

    init.Step();
    init.SetStepText(QStringLiteral("   Loading reports..."));
    tabs_->setGeometry(0, kScreenHeight - 73, kScreenWidth, kTabHeight);
    reportsPage_ = CreatePage<CReportsPage>(Tab::Reports);

    init.SetStepText(QStringLiteral("   Loading food log..."));
    foodPage_ = CreatePage<CFoodLogPage>(Tab::Food);
    init.Step();

    init.SetStepText(QStringLiteral("   Loading aerobic..."));
    aerobicPage_ = CreatePage<CAerobicPage>(Tab::Aerobic);

    init.SetStepText(QStringLiteral("   Loading lower body..."));
    lowerPage_ = CreatePage<CLowerBodyPage>(Tab::LowerBody);
    init.Step();

    init.SetStepText(QStringLiteral("   Loading upper body..."));
    upperPage_ = CreatePage<CUpperBodyPage>(Tab::UpperBody);

    init.SetStepText(QStringLiteral("   Loading calendar..."));
    calendarPage_ = CreatePage<CCalendarPage>(Tab::Calendar);

    init.SetStepText(QStringLiteral("   Loading today items..."));
    // Today comes last, and other code leans on that: a non-null todayPage_ means all seven pages
    // exist. Until then RepaintToday does nothing and SetGrid returns null.
    todayPage_ = CreatePage<CTodayPage>(Tab::Today);
    init.Step();

    // No null test is needed in these two loops, as each slot was filled above. Today is the page
    // left visible because the first tab added to the strip is its current one.
    for (CPage* page : pages_)
        page->setGeometry(0, 0, kPageWidth, kPageHeight);
    for (CPage* page : pages_)
        page->setVisible(page == todayPage_);
    // Only now: a tab change signalled while the strip was filled must not pick a page.
    connect(tabs_, &QTabBar::currentChanged, this, &CMainDlg::OnTabSelChange);
    // Widgets created later stack above earlier siblings, so the pages would cover the strip
    // wherever they overlap it.
    tabs_->raise();

    commandBar_->raise();
    init.Step();
    init.SetStepText(QStringLiteral("   Finished"));
}

// Creates the grid at most once, on whichever comes first: the first paint of the Today page or a
// call of OpenSetGrid. Callers must accept null while the pages are still loading.
CSetGridDlg* CMainDlg::SetGrid() {
    if (!setGrid_ && todayPage_) {
        setGrid_ = new CSetGridDlg(Env(), *this, this);
        setGrid_->setGeometry(0, 0, kPageWidth, kPageHeight);
        setGrid_->hide();
    }
    return setGrid_;
}

void CMainDlg::BuildMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QString::number(kMenuMain));
    for (const MenuItem& item : kMenuItems) {
        QAction* action = menu_->addAction(QString::fromLatin1(item.text));
        action->setData(item.command);
        const int command = item.command;
        // The command number is captured by value, so a menu entry takes the same way through
        // OnCommand as a toolbar button.
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
}

// Clearing drops the menu as well, so it is put back each time. Toolbar 0 stands for a tab without
// buttons, which leaves the menu alone in the bar.
void CMainDlg::RebuildCommandBar(int tab) {
    commandBar_->Clear();
    commandBar_->InsertMenuBar(QStringLiteral("Menu"), menu_);
    const int toolbar = ToolbarOfTab(tab);
    if (toolbar == 0)
        return;
    commandBar_->AddSeparator(6);
    for (const ToolbarButton& b : ToolbarButtons(toolbar))
        commandBar_->AddButton(b.command,
                               PictureIcon(QString::fromLatin1(b.picture), QSize(16, 16)),
                               QString::fromLatin1(b.toolTip));
}

// Reached only from a change signalled by the strip. The aerobic save must come before ShowTab,
// which hides the page and would make the visibility test fail.
void CMainDlg::OnTabSelChange(int tab) {
    if (aerobicPage_ && aerobicPage_->isVisible())
        aerobicPage_->SaveCurrentExercise();
    ShowTab(tab);
}

void CMainDlg::ShowTab(int tab) {
    // Keeps the index within pages_: 0, 7 and the -1 that QTabBar signals when no tab is current
    // all end at Today.
    if (tab < 1 || tab > 6)
        tab = static_cast<int>(Tab::Today);
    CPage* shown = pages_[tab];
    for (CPage* page : pages_) {
        if (page && page != shown)
            page->hide();
    }
    // The day is handed over while the page is still hidden, so it appears with the right day. The
    // exchange empties the slot before GiveDate starts, so a parked day is delivered once.
    if (shown && pendingDate_[tab].isValid())
        shown->GiveDate(std::exchange(pendingDate_[tab], QDate()));
    if (shown)
        shown->show();
    if (commandBar_)
        RebuildCommandBar(tab);
    if (tabs_)
        tabs_->raise();
}

// With the strip's signal blocked, ShowTab has to be called by hand. That also covers a tab that
// is already current, for which the strip would signal nothing, as on the return from the set
// grid.
void CMainDlg::SelectTab(int tab) {
    if (!tabs_)
        return;
    {
        // Making the tab current is not the user's choice: no aerobic save.
        QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(tab < 1 || tab > 6 ? 0 : tab);
    }
    ShowTab(tab);
}

void CMainDlg::SetDateAll(const QDate& date) {
    // Parked days are older than this one; if they stayed, ShowTab would later move a page back to
    // them.
    pendingDate_ = {};
    for (Tab tab : {Tab::UpperBody, Tab::LowerBody, Tab::Aerobic, Tab::Food, Tab::Calendar}) {
        if (CPage* page = Page(tab))
            page->GiveDate(date);
    }
}

void CMainDlg::SetUpperDate(const QDate& date) {
    // The direct date replaces a parked one here too, as in the lower body and aerobic setters
    // below.
    pendingDate_[static_cast<int>(Tab::UpperBody)] = QDate();
    if (upperPage_)
        upperPage_->GiveDate(date);
}

void CMainDlg::SetLowerDate(const QDate& date) {
    pendingDate_[static_cast<int>(Tab::LowerBody)] = QDate();
    if (lowerPage_)
        lowerPage_->GiveDate(date);
}

void CMainDlg::SetAerobicDate(const QDate& date) {
    pendingDate_[static_cast<int>(Tab::Aerobic)] = QDate();
    if (aerobicPage_)
        aerobicPage_->GiveDate(date);
}

// Spares hidden pages a load until they are needed. With the upper body page in view, it and the
// calendar get today at once, while lower body, aerobic and food keep it in pendingDate_ for
// ShowTab.
void CMainDlg::MovePagesToTodayAsShown() {
    // Read once, so the pages agree on the day even if midnight passes during the loop.
    const QDate today = Env().clock.Now().date();
    for (Tab tab : {Tab::UpperBody, Tab::LowerBody, Tab::Aerobic, Tab::Food, Tab::Calendar}) {
        CPage* page = Page(tab);
        if (!page)
            continue;
        // The calendar only reads; a page in view shows its day as ever.
        if (tab == Tab::Calendar || page->isVisible())
            page->GiveDate(today);
        else
            pendingDate_[static_cast<int>(tab)] = today;
    }
}

// Reports is never given a parked day, so it is refreshed on every call once it exists.
void CMainDlg::RefreshAllPages() {
    for (Tab tab :
         {Tab::UpperBody, Tab::LowerBody, Tab::Aerobic, Tab::Food, Tab::Calendar, Tab::Reports}) {
        // A page waiting for its day loads when shown.
        if (CPage* page = Page(tab); page && !pendingDate_[static_cast<int>(tab)].isValid())
            page->RefreshPage();
    }
    RepaintToday();
}

// Goes through the same pages as RefreshAllPages with the same skip, but calls ReloadPage and
// leaves the Today page alone.
void CMainDlg::ReloadDataPages() {
    for (Tab tab :
         {Tab::UpperBody, Tab::LowerBody, Tab::Aerobic, Tab::Food, Tab::Calendar, Tab::Reports}) {
        if (CPage* page = Page(tab); page && !pendingDate_[static_cast<int>(tab)].isValid())
            page->ReloadPage();
    }
}

void CMainDlg::RepaintToday() {
    if (todayPage_)
        todayPage_->RefreshPage();
}

// With CkDate at 1 the date goes to all five dated pages, the changed one included. Otherwise only
// upper and lower body follow each other, and only while AsOne is not 1; a change on the aerobic,
// food or calendar page then stays where it was made.
void CMainDlg::ShareDate(Tab changedPage, const QDate& date) {
    // Read at the moment of use, never cached.
    if (Env().registry.GetDword(QStringLiteral("CkDate")) == 1) {
        SetDateAll(date);
        return;
    }
    // AsOne is stored inverted: anything but 1 means the two count as one workout.
    const bool asOne = Env().registry.GetDword(QStringLiteral("AsOne")) != 1;
    if (changedPage == Tab::UpperBody && asOne)
        SetLowerDate(date);
    else if (changedPage == Tab::LowerBody && asOne)
        SetUpperDate(date);
}

void CMainDlg::OpenSetGrid(const QDate& day, int exerciseType) {
    // A grid exists only after the Today page, the last one created, so past this test the pages,
    // strip and bar can be used without null checks.
    if (!SetGrid())
        return;
    // The grid takes the whole window, with its own command bar in place of the main one.
    for (CPage* page : pages_)
        page->hide();
    tabs_->hide();
    commandBar_->hide();
    // The grid was created at page size; here it grows over the strip and the command bar's area
    // too.
    setGrid_->setGeometry(0, 0, kScreenWidth, kClientHeight + kCommandBarHeight);
    setGrid_->OpenFor(day, exerciseType);
    // The title says which body part the grid edits.
    setWindowTitle(setGrid_->windowTitle());
    setGrid_->show();
    setGrid_->raise();
}

void CMainDlg::SetGridClosed(int exerciseType, bool saved) {
    if (!setGrid_)
        return;
    setGrid_->hide();
    ShowUserInTitle();
    tabs_->show();
    commandBar_->show();
    // Types below 1200 return to upper body and the rest to lower body: 1199 goes to upper, 1200
    // to lower. Selecting the tab comes before the refresh because ShowTab delivers a parked day,
    // and RefreshAllPages skips pages that still have one.
    SelectTab(static_cast<int>(exerciseType < 1200 ? Tab::UpperBody : Tab::LowerBody));
    if (saved)
        RefreshAllPages();
}

// Takes menu entries and toolbar buttons alike. Exercise group and meal commands are passed on to
// the page that owns them, if it exists; unknown numbers are ignored.
void CMainDlg::OnCommand(int command) {
    switch (command) {
        case kCmdGoals:
            ShowGoals();
            return;
        case kCmdAbout:
            ShowAbout();
            return;
        case kCmdViewPhoto:
            ShowPhoto();
            return;
        case kCmdOptions:
            ShowOptions();
            return;
        case kCmdUtilities:
            ShowUtilities();
            return;
        case kCmdSwitchUser:
            SwitchUser();
            return;
        case kCmdManageUsers:
            ManageUsers();
            return;
        case kCmdHelp:
            ShowHelp();
            return;
        case kCmdExit:
            OnExit();
            return;
        case kCmdRefreshToday:
            RepaintToday();
            return;
        case kCmdChest:
        case kCmdShoulders:
        case kCmdBack:
        case kCmdTriceps:
        case kCmdBiceps:
        case kCmdMisc:
            if (upperPage_)
                upperPage_->OnCommand(command);
            return;
        case kCmdQuads:
        case kCmdHamstrings:
        case kCmdCalves:
        case kCmdAbs:
        case kCmdMisc1:
        case kCmdMisc2:
            if (lowerPage_)
                lowerPage_->OnCommand(command);
            return;
        case kCmdAddMeal:
            if (foodPage_)
                foodPage_->OnCommand(command);
            return;
        case kCmdEmpty1:
        case kCmdEmpty2:
        default:
            return;
    }
}

void CMainDlg::OnExit() {
    // Leaving the program does not pass through OnTabSelChange, so an aerobic exercise in view is
    // saved here instead.
    if (aerobicPage_ && aerobicPage_->isVisible())
        aerobicPage_->SaveCurrentExercise();
    done(kIdOk);
}

void CMainDlg::closeEvent(QCloseEvent* event) {
    // The window's close box is the desktop's Exit.
    if (!Finished())
        OnExit();
    event->accept();
}

}  // namespace zel
