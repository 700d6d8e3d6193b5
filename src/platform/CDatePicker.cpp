#include "platform/CDatePicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>

namespace zel {

CDatePicker::CDatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    // The popup's calendar is created here, so its showing can be watched.
    calendarWidget()->installEventFilter(this);
}

void CDatePicker::DropDown() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(this, &press);
}

bool CDatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == calendarWidget() && event->type() == QEvent::Show)
        emit droppedDown();
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace zel
