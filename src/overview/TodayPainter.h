// Draws the today page from plain texts, in the page's pixels: the blue band with the date, the
// three headings, the workout and meal texts, the four pictures and the user line. The goals are
// not painted: they are in the page's goals field.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "platform/Environment.h"

class QPainter;

namespace zel {

struct TodayView {
    QString date;     // the long date
    QString workout;  // the summary as shown, cut to 25 characters (the painter cuts it too)
    QString meal;
    QString userName;  // the display name
};

class TodayPainter {
public:
    explicit TodayPainter(Folders folders) : folders_(std::move(folders)) {}

    void Paint(QPainter& painter, const TodayView& view) const;

    // The tap areas, tested in this order.
    static QRect WorkoutArea() { return QRect(QPoint(2, 56), QPoint(228, 89)); }
    static QRect MealArea() { return QRect(QPoint(4, 109), QPoint(216, 140)); }
    static QRect GoalsArea() { return QRect(QPoint(3, 149), QPoint(216, 210)); }

    static inline const QColor kBandColour{0, 0, 255};

private:
    Folders folders_;
};

}  // namespace zel
