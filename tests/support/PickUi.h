// A user's hand on the pick list boxes: choosing from the open drop-down list, typing and leaving
// a box, turning the wheel over a box.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

namespace zel::test {

// Opens the drop-down, moves to the item and presses Enter in the list, as the user does.
inline void ChooseFromList(QComboBox* box, const QString& text) {
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << text.toStdString();
    box->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = box->view();
    list->setCurrentIndex(list->model()->index(index, box->modelColumn(), box->rootModelIndex()));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    QApplication::processEvents();
}

// Types the text key by key into an editable box, then leaves it.
inline void TypeAndLeave(QComboBox* box, const QString& text) {
    QLineEdit* edit = box->lineEdit();
    ASSERT_NE(edit, nullptr);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    edit->selectAll();
    edit->del();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
    QApplication::processEvents();
}

// One notch of the wheel, downwards, over the middle of the widget; true when it was taken.
inline bool WheelOver(QWidget* w, int notches = -1) {
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    return wheel.isAccepted();
}

// The pixels a closed box has for its text: the edit field less the line edit's own margins and
// its caret, or the style's field of a drop-down list less its text margins.
inline int TextRoom(const QComboBox* box) {
    if (const QLineEdit* edit = box->lineEdit()) {
        const QMargins m = edit->textMargins();
        return edit->contentsRect().width() - m.left() - m.right() - 2 * 2 - 1;
    }
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    return field.width() - 2;
}

}  // namespace zel::test
