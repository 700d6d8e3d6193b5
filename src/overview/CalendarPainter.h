// Draws a month of the calendar page from its cells, in the page's pixels: the weekday header,
// 42 cells (today yellow, the shown month white, neighbouring days grey) with their day numbers,
// minutes and one icon per day with a workout, and the month title.
#pragma once

#include <QColor>
#include <QDate>
#include <QRect>
#include <QString>

#include "overview/OverviewRecords.h"

class QPainter;

namespace zel {

struct CalendarView {
    int year = 2000;
    int month = 1;
    QDate today;
    CalendarMonth cells;
};

class CalendarPainter {
public:
    void Paint(QPainter& painter, const CalendarView& view) const;

    // Cell i, row by row from the top left.
    static QRect CellRect(int index);
    // The first cell containing the point, or -1.
    static int CellAt(const QPoint& point);
    // The picture of a cell's icon (see Pictures.h); empty for a day without a workout.
    static QString IconName(const CalendarCell& cell, bool inShownMonth);
    static QString MonthTitle(int year, int month);

    static inline const QColor kHeaderColour{0, 109, 255};
    static inline const QColor kTodayColour{255, 255, 64};
    static inline const QColor kNeighbourColour{192, 192, 192};
    static inline const QColor kMinutesColour{255, 0, 0};
};

}  // namespace zel
