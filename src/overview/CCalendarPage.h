// The calendar page (template 182, tab 6): a month of completed workouts, drawn by
// CalendarPainter from cells read afresh at every paint. A tap on a day with a workout moves
// the matching page to that day and shows it.
#pragma once

#include "dialogs/CPage.h"
#include "overview/CalendarPainter.h"

namespace zel {

class CImageButton;

class CCalendarPage : public CPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 182;
    static constexpr int kCtlPrevious = 1002;
    static constexpr int kCtlNext = 1003;
    static constexpr int kCtlCurrent = 1004;

    CCalendarPage(Environment& env, IMainWindow& main, QWidget* parent);

    int ShownYear() const { return year_; }
    int ShownMonth() const { return month_; }
    // The shown month as the next paint draws it.
    CalendarView View() const;
    // The month buttons.
    void OnPreviousMonth();
    void OnNextMonth();
    void OnCurrentMonth();
    // Takes the month of the date; shown at the next paint.
    void SetPageDate(const QDate& date) override;
    // The month drawn again from the databases: a page on screen is not repainted by itself
    // when a dialog over it changes the data or the user.
    void RefreshPage() override { update(); }
    void ReloadPage() override { update(); }
    // A stylus tap at a point of the page; false when no cell holds it.
    bool Tap(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int year_;
    int month_;
};

}  // namespace zel
