#include "platform/CDatePicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QMouseEvent>

namespace zel {

CDatePicker::CDatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
}

bool CDatePicker::event(QEvent* event) {
    // The popup's calendar is made before the first press or key that could drop it down, so
    // that its showing can be watched; most pickers of a day are never opened.
    if (!calendarWatched_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        calendarWatched_ = true;
        calendarWidget()->installEventFilter(this);
    }
    return QDateEdit::event(event);
}

void CDatePicker::DropDown() {
    // A tap on the arrow at the right end.
    const QPointF at(width() - 4, height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(this, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(this, &release);
}

bool CDatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (calendarWatched_ && watched == calendarWidget() && event->type() == QEvent::Show)
        emit droppedDown();
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace zel
