#include "platform/CDatePicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace zel {

namespace {

// The parts of a picker's text: its runs of letters and digits ("3/14/26", "9:30 AM").
QList<std::pair<int, int>> Parts(const QString& text) {
    QList<std::pair<int, int>> parts;
    for (int i = 0; i < text.size();) {
        if (!text[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const int begin = i;
        while (i < text.size() && text[i].isLetterOrNumber())
            ++i;
        parts.append({begin, i - begin});
    }
    return parts;
}

}  // namespace

bool HandlePickerKey(QDateTimeEdit* edit, QLineEdit* line, QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End: {
            if (mods != Qt::NoModifier)
                return false;
            const auto parts = Parts(line->text());
            if (parts.isEmpty())
                return false;
            const int at =
                line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            int current = 0;
            while (current + 1 < parts.size() && parts[current + 1].first <= at)
                ++current;
            int next = current;
            switch (event->key()) {
                case Qt::Key_Left:
                    next = std::max(0, current - 1);
                    break;
                case Qt::Key_Right:
                    next = std::min<int>(parts.size() - 1, current + 1);
                    break;
                case Qt::Key_Home:
                    next = 0;
                    break;
                default:
                    next = static_cast<int>(parts.size()) - 1;
                    break;
            }
            // Selected in the line, not through the picker, which would take what was typed into
            // the part being left as the new value at once.
            line->setSelection(parts[next].first, parts[next].second);
            event->accept();
            return true;
        }
        case Qt::Key_A:
        case Qt::Key_P: {
            if ((mods & ~Qt::ShiftModifier) != Qt::NoModifier ||
                edit->currentSection() != QDateTimeEdit::AmPmSection)
                return false;
            // What was typed into the other parts counts first.
            edit->interpretText();
            const QTime time = edit->time();
            const bool pm = event->key() == Qt::Key_P;
            if ((time.hour() >= 12) != pm)
                edit->setTime(time.addSecs(pm ? 12 * 3600 : -12 * 3600));
            edit->setSelectedSection(QDateTimeEdit::AmPmSection);
            event->accept();
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The typed value counts; the key goes no further, where it would press a button.
            edit->interpretText();
            edit->selectAll();
            emit edit->editingFinished();
            event->accept();
            return true;
        default:
            return false;
    }
}

CDatePicker::CDatePicker(QWidget* parent) : TypedPicker<QDateEdit>(parent) {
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
    return TypedPicker<QDateEdit>::event(event);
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
    return TypedPicker<QDateEdit>::eventFilter(watched, event);
}

}  // namespace zel
