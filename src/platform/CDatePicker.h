// A date picker with a drop-down calendar that tells when the calendar drops down, before
// the user can pick another day from it.
#pragma once

#include <QDateEdit>

namespace zel {

class CDatePicker : public QDateEdit {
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
