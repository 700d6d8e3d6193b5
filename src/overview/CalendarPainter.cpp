/*
 * Draws a month as a grid of day cells under a title and a row of weekday names, all at fixed
 * pixel positions. CellRect holds the grid's geometry, and both Paint and CellAt use it, so a tap
 * finds the cell that was drawn at that point. Paint keeps nothing between calls; it needs
 * view.cells to hold kCalendarCells entries in grid order, row by row.
 */
#include "overview/CalendarPainter.h"

#include <QPainter>
#include <array>

#include "platform/Fonts.h"
#include "platform/Pictures.h"

namespace zel {

namespace {

constexpr int kColumns = 7;
// Seven columns of 34 take 238 pixels, so from a left edge of 1 the grid covers x 1 to 238.
constexpr int kCellWidth = 34;
constexpr int kCellHeight = 36;
constexpr int kGridLeft = 1;
constexpr int kGridTop = 31;
constexpr int kHeaderTop = 17;
constexpr int kIconSize = 16;

// The first column is Sunday, so the cells have to begin on a Sunday for the names to fit the
// dates.
const std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thurs", "Fri", "Sat"};
const std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};

}  // namespace

// Index 9 is row 1, column 2, which puts its corner at x 1 + 68 = 69 and y 31 + 36 = 67.
QRect CalendarPainter::CellRect(int index) {
    const int row = index / kColumns, column = index % kColumns;
    return QRect(kGridLeft + kCellWidth * column, kGridTop + kCellHeight * row, kCellWidth,
                 kCellHeight);
}

// The cells touch but do not overlap, so at most one holds the point: (70, 70) gives 9. The title,
// the header and the margins give -1.
int CalendarPainter::CellAt(const QPoint& point) {
    for (int i = 0; i < kCalendarCells; ++i) {
        if (CellRect(i).contains(point))
            return i;
    }
    return -1;
}

QString CalendarPainter::IconName(const CalendarCell& cell, bool inShownMonth) {
    const bool strength = cell.upper || cell.lower;
    const char* name = nullptr;
    // The mixed case has to come first: the strength branches further down do not test for aerobic
    // and would hide it. A cell with none of the three gives an empty name, which Paint takes as
    // no icon.
    if (cell.aerobic && strength)
        name = inShownMonth ? "cal_mixed" : "cal_mixed_grey";
    else if (cell.aerobic)
        name = inShownMonth ? "cal_heart" : "cal_heart_grey";
    else if (cell.upper && cell.lower)
        name = "cal_dumbbell";  // the same in both
    else if (cell.upper)
        name = inShownMonth ? "cal_upper" : "cal_upper_grey";
    else if (cell.lower)
        name = inShownMonth ? "cal_legs" : "cal_legs_grey";
    return name ? QString::fromLatin1(name) : QString();
}

// Months count from 1, so 3 picks kMonths[2], "March"; 0 must not be passed. The year is padded to
// four digits.
QString CalendarPainter::MonthTitle(int year, int month) {
    return QString::fromLatin1(kMonths[(month - 1) % 12]) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

void CalendarPainter::Paint(QPainter& p, const CalendarView& view) const {
    p.save();
    p.setBackgroundMode(Qt::TransparentMode);
    p.setFont(TahomaFont(7));

    for (int column = 0; column < kColumns; ++column) {
        const QRect header(kGridLeft + kCellWidth * column, kHeaderTop, kCellWidth,
                           kGridTop - kHeaderTop);
        p.fillRect(header, kHeaderColour);
        p.setPen(Qt::black);
        p.drawText(header, Qt::AlignCenter, QString::fromLatin1(kWeekdays[column]));
    }

    const bool showingToday = view.today.year() == view.year && view.today.month() == view.month;
    for (int i = 0; i < kCalendarCells; ++i) {
        const CalendarCell& cell = view.cells[i];
        const QRect r = CellRect(i);
        const bool inShownMonth = cell.date.year() == view.year && cell.date.month() == view.month;
        // Today gets its colour only while its own month is shown. As a neighbour day in the grid
        // of another month it keeps the neighbour colour.
        QColor fill = inShownMonth ? QColor(Qt::white) : kNeighbourColour;
        if (showingToday && inShownMonth && cell.date == view.today)
            fill = kTodayColour;
        p.fillRect(r, fill);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's size, so it is shrunk to stay
        // inside the cell.
        p.drawRect(r.adjusted(0, 0, -1, -1));

        // The 12-pixel box starts 13 before the cell's outer edge, which keeps the digits off the
        // border: cell 0 covers x 1 to 34 and its number 22 to 33.
        const QRect number(r.right() + 1 - 13, r.top(), 12, 12);
        p.drawText(number, Qt::AlignRight | Qt::AlignTop, QString::number(cell.date.day()));
        if (cell.minutes > 0) {
            p.setPen(kMinutesColour);
            p.drawText(QRect(r.left(), r.top() + 25, r.width(), r.height() - 25),
                       Qt::AlignHCenter | Qt::AlignTop, QString::number(cell.minutes));
        }
        const QString icon = IconName(cell, inShownMonth);
        if (!icon.isEmpty()) {
            // The picture is asked for at the device's pixel ratio, or at 1.0 when the painter has
            // no device.
            const QPixmap pixmap =
                RenderPicture(icon, QSize(kIconSize, kIconSize),
                              p.device() ? p.device()->devicePixelRatioF() : 1.0);
            // The offsets centre the icon: (34 - 16) / 2 = 9 across and (36 - 16) / 2 = 10 down.
            p.drawPixmap(r.left() + 9, r.top() + 10, pixmap);
        }
    }

    p.setPen(Qt::black);
    p.setFont(TahomaFont(9, true));
    // The rectangle runs from y 1 to 41, over the header and into the first row, so the title is
    // drawn after their fills.
    p.drawText(QRect(8, 1, 104, 41), Qt::AlignLeft | Qt::AlignTop,
               MonthTitle(view.year, view.month));
    p.restore();
}

}  // namespace zel
