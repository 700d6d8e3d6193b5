#include "platform/CDatePicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMouseEvent>

namespace zel {

CDatePicker::CDatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    // The popup's calendar is created here, so its showing can be watched.
    calendarWidget()->installEventFilter(this);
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
    if (watched == calendarWidget() && event->type() == QEvent::Show)
        emit droppedDown();
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace zel
