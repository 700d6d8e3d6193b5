/*
 * Shows one month of workouts and turns a tap on a day into a jump to another page. The shown year
 * and month are the page's only state of its own; the buttons and SetPageDate change them and ask
 * for a repaint. View() builds the cells from the store, once for a paint and again for a tap. A
 * tap goes from point to cell to tab, then sets the date and last selects the tab.
 */
#include "overview/CCalendarPage.h"

#include <QMouseEvent>
#include <QPainter>

#include "dialogs/IMainWindow.h"
#include "overview/CSelectWorkoutDlg.h"
#include "platform/CImageButton.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "store/Clock.h"
#include "store/RegistryValues.h"

namespace zel {

namespace {

// The picture name stands for a pair: "cal_prev" loads cal_prev_up and cal_prev_down. The position
// is in dialog units but the size is in pixels.
CImageButton* MakeButton(QWidget* parent, int id, const char* picture, int xDlu) {
    const QString name = QString::fromLatin1(picture);
    auto* button =
        new CImageButton(name + QStringLiteral("_up"), name + QStringLiteral("_down"), parent);
    button->setObjectName(QString::number(id));
    // Sized to its pictures.
    button->setGeometry(DluToPixelsX(xDlu), DluToPixelsY(1), 16, 14);
    return button;
}

}  // namespace

CCalendarPage::CCalendarPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CCalendarPage"));
    const QDate today = env.clock.Now().date();
    year_ = today.year();
    month_ = today.month();
    // Left to right at the top right: previous, current, next.
    connect(MakeButton(this, kCtlPrevious, "cal_prev", 102), &QAbstractButton::clicked, this,
            &CCalendarPage::OnPreviousMonth);
    connect(MakeButton(this, kCtlCurrent, "cal_current", 114), &QAbstractButton::clicked, this,
            &CCalendarPage::OnCurrentMonth);
    connect(MakeButton(this, kCtlNext, "cal_next", 126), &QAbstractButton::clicked, this,
            &CCalendarPage::OnNextMonth);
}

CalendarView CCalendarPage::View() const {
    Environment& env = Env();
    CalendarView view;
    view.year = year_;
    view.month = month_;
    view.today = env.clock.Now().date();
    // AsOne 1: upper and lower body are separate workouts. Read at the moment of use.
    const bool separate = env.registry.GetDword(QStringLiteral("AsOne")) == 1;
    view.cells = ReadCalendarMonth(env.store, Main().User(), year_, month_, separate);
    return view;
}

void CCalendarPage::OnPreviousMonth() {
    // Both fields are handed over because a step back from January changes the year too.
    StepMonth(year_, month_, -1);
    update();
}

void CCalendarPage::OnNextMonth() {
    StepMonth(year_, month_, 1);
    update();
}

void CCalendarPage::OnCurrentMonth() {
    const QDate today = Env().clock.Now().date();
    year_ = today.year();
    month_ = today.month();
    update();
}

// An invalid date leaves the shown month alone; its year and month would both read as 0.
void CCalendarPage::SetPageDate(const QDate& date) {
    if (!date.isValid())
        return;
    year_ = date.year();
    month_ = date.month();
    update();
}

// True means the tap fell on a cell, even when that day has no workout or the choice led to no
// tab.
bool CCalendarPage::Tap(const QPoint& point) {
    const int index = CalendarPainter::CellAt(point);
    if (index < 0)
        return false;
    // A copy, because View() returns a temporary and the cell is still needed after the dialog has
    // run.
    const CalendarCell cell = View().cells[index];
    int tab = 0;
    // One workout needs no question and two or more open the dialog. A count of 0 leaves tab at 0,
    // which ends the tap below.
    if (cell.count == 1) {
        tab = TabOfSingleKind(cell);
    } else if (cell.count >= 2) {
        CSelectWorkoutDlg choose(Env(), WorkoutOptions(cell), this);
        Env().modal.RunModal(choose);
        tab = TabOfOption(choose.Result());
    }
    if (tab == 0)
        return true;
    // The date is set before SelectTab, so the page already has its day when it comes up. Without
    // CkDate 1 just the target page moves, and the last branch takes every tab that is neither
    // upper nor lower body.
    if (Env().registry.GetDword(QStringLiteral("CkDate")) == 1) {
        Main().SetDateAll(cell.date);
    } else if (tab == static_cast<int>(Tab::UpperBody)) {
        Main().SetUpperDate(cell.date);
    } else if (tab == static_cast<int>(Tab::LowerBody)) {
        Main().SetLowerDate(cell.date);
    } else {
        Main().SetAerobicDate(cell.date);
    }
    Main().SelectTab(tab);
    return true;
}

void CCalendarPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CalendarPainter().Paint(painter, View());
}

void CCalendarPage::mousePressEvent(QMouseEvent* event) {
    // Other buttons and points outside the grid go on to the base class.
    if (event->button() == Qt::LeftButton && Tap(event->position().toPoint()))
        return;
    CPage::mousePressEvent(event);
}

}  // namespace zel
