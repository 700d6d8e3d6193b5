// Date and time pickers as the pages use them. A typed value counts once it is complete: when
// the field is left or Enter is pressed, so that the days passed through while typing a date
// ("2" on the way to "25") are never loaded; the arrow keys, the wheel and the calendar count
// at once. Tab leaves the field as it leaves any other field; Left and Right move between its
// parts; A and P set the AM/PM part.
//
// CDatePicker has a drop-down calendar and tells when it drops down, before the user can pick
// another day from it. CTimePicker (a time with its day kept) and CElapsedPicker (a time of day)
// are the time fields.
#pragma once

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QTimeEdit>

class QLineEdit;

namespace zel {

// The keys all pickers share; true when the key was handled.
bool HandlePickerKey(QDateTimeEdit* edit, QLineEdit* line, QKeyEvent* event);

template <class Edit>
class TypedPicker : public Edit {
public:
    explicit TypedPicker(QWidget* parent = nullptr) : Edit(parent) {
        this->setKeyboardTracking(false);
    }

    // In a dialog, Enter counts the typed value and then goes on to the default button.
    void SetEnterPressesDefault(bool on) { enterPressesDefault_ = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if ((enter && enterPressesDefault_) || !HandlePickerKey(this, this->lineEdit(), event))
            Edit::keyPressEvent(event);  // counts the text and passes Enter on
    }
    // The spin box would step through its parts; Tab goes on to the next field instead.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    bool enterPressesDefault_ = false;
};

using CTimePicker = TypedPicker<QDateTimeEdit>;
using CElapsedPicker = TypedPicker<QTimeEdit>;

class CDatePicker : public TypedPicker<QDateEdit> {
    Q_OBJECT
public:
    explicit CDatePicker(QWidget* parent = nullptr);

    // Drops the calendar down, as a tap on the arrow does.
    void DropDown();

signals:
    void droppedDown();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool calendarWatched_ = false;
};

}  // namespace zel
