/*
 * Gathers the day's texts for TodayPainter, keeps the goals field equal to the goals file, and
 * turns taps into tab changes or the goals command. OnInitDialog runs the first-start checks.
 * After that each paint reads the clock, the store and the goals file again, so update() is enough
 * to show changed data. painted_ records that the goals field has been filled once, which decides
 * where ShownGoals looks.
 */
#include "overview/CTodayPage.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include "daily/FoodRecords.h"
#include "dialogs/CConfirmDlg.h"
#include "dialogs/CGoalList.h"
#include "dialogs/CGoalsDlg.h"
#include "dialogs/HelpText.h"
#include "dialogs/IMainWindow.h"
#include "overview/EarlierData.h"
#include "overview/OverviewRecords.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "store/Clock.h"
#include "store/CurrentUser.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"
#include "store/StoreDatabase.h"

namespace zel {

QString ReleaseNotes(const RegistryValues& registry) {
    return QStringLiteral(
               "*Zelmora 2.0 Release Notes:\n\n"
               "- For best performance, perform a soft reset of your Pocket PC after "
               "installing Zelmora.  Periodically, if the program seems to load "
               "slowly, a soft reset can help.\n\n"
               "- The user guide is online at ") +
           GuideUrl(registry) + QStringLiteral(".  For questions or suggestions, e-mail ") +
           SupportEmail(registry) +
           QStringLiteral(".  Best of luck in achieving your fitness goals!");
}

CTodayPage::CTodayPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent), goals_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("CTodayPage"));
    goals_->setObjectName(QString::number(kCtlGoals));
    goals_->setFont(TahomaFont(8));
    goals_->setReadOnly(true);
    // Read-only and never focused: no caret.
    goals_->setFocusPolicy(Qt::NoFocus);
    // Without text interaction the field offers no selecting or link clicking either.
    goals_->setTextInteractionFlags(Qt::NoTextInteraction);
    goals_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    goals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The template's field reaches past the window's right edge and under the tab strip: it
    // keeps its top left and ends at both.
    const QRect field = DluRect(25, 95, 115, 48);
    // setGeometry wants sizes, so each limit is turned into the room left from the field's own
    // corner: a field starting at x 40 may be at most 240 - 40 = 200 wide.
    goals_->setGeometry(field.x(), field.y(), qMin(field.width(), kGoalsRight - field.x()),
                        qMin(field.height(), kGoalsBottom - field.y()));
}

void CTodayPage::OnInitDialog() {
    CPage::OnInitDialog();
    FirstStartChecks();
}

void CTodayPage::FirstStartChecks() {
    Environment& env = Env();
    // DontShow at 1 silences both the version 1 message and the release notes. The conversion
    // below does not look at it.
    if (env.registry.GetDword(QStringLiteral("DontShow")) != 1) {
        if (HasVersion1Data(env.store))
            env.modal.ShowMessage(kMsgVersionOneData);
        // The notes run as a modal dialog, so the conversion starts only after they are closed.
        CConfirmDlg notes(env, this);
        notes.setObjectName(QStringLiteral("CConfirmDlg_releaseNotes"));
        notes.SetMessage(ReleaseNotes(env.registry));
        notes.SetDontShow();
        env.modal.RunModal(notes);
    }
    if (StoreDatabase::Exists(env.store, kEarlierUpperBody)) {
        // The hooks let the conversion show messages and refresh the pages without knowing the
        // page or the main window.
        ConversionHooks hooks;
        hooks.showMessage = [&env](const QString& text) { env.modal.ShowMessage(text); };
        hooks.refreshAllPages = [this] { Main().RefreshAllPages(); };
        ConvertEarlierData(env.store, Main().User(), hooks);
    }
}

TodayView CTodayPage::View() const {
    Environment& env = Env();
    // The time is taken once, so the date line, the workouts and the next meal belong to the same
    // day even when midnight passes during the reads.
    const QDateTime now = env.clock.Now();
    const CurrentUser& user = Main().User();
    TodayView view;
    view.date = QLocale().toString(now.date(), QLocale::LongFormat);
    // Just the painted text goes through CutSummary; Tap works out its tab from the full summary.
    view.workout = CutSummary(WorkoutSummary(env.store, user, now.date()));
    view.meal = NextMealText(env.store, user, now.date(), now.time());
    view.userName = user.DisplayName();
    return view;
}

void CTodayPage::RefreshPage() {
    update();
}

void CTodayPage::paintEvent(QPaintEvent*) {
    const QString goals = ReadGoals(Env().folders);
    // Set only when it differs: setPlainText on every paint would throw the scroll position back
    // to the top and cause another repaint of the field.
    if (goals_->toPlainText() != goals)
        goals_->setPlainText(goals);
    painted_ = true;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    TodayPainter(Env().folders).Paint(painter, View());
}

QString CTodayPage::ShownGoals() const {
    // Until the first paint the field is still empty, so the file is read instead. Afterwards the
    // field wins, even if the file has changed since, so the goals command gets the text that was
    // on screen.
    return painted_ ? goals_->toPlainText() : ReadGoals(Env().folders);
}

void CTodayPage::Tap(const QPoint& point) {
    // Every area that holds the point acts.
    if (TodayPainter::WorkoutArea().contains(point)) {
        // The summary is read again at the tap, so it may be newer than the painted one. Tab 0 is
        // this page itself, so there is nowhere to go.
        if (const int tab =
                TabOfSummary(WorkoutSummary(Env().store, Main().User(), Env().clock.Now().date()));
            tab != 0) {
            Main().SelectTab(tab);
        }
    }
    if (TodayPainter::MealArea().contains(point))
        Main().SelectTab(static_cast<int>(Tab::Food));
    if (TodayPainter::GoalsArea().contains(point)) {
        // The repaint after the command reads the goals file again, so the field follows whatever
        // the file now holds.
        RunGoalsCommand(Env(), this, ShownGoals());
        update();
    }
}

void CTodayPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Tap(event->position().toPoint());
    // The press is passed on even when an area has acted on it.
    CPage::mousePressEvent(event);
}

}  // namespace zel
