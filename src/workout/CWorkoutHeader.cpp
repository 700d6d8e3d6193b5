/*
 * Builds the controls of a workout day on a page and binds them to the page's own variables, held
 * here by reference. The pickers and Now buttons feed one timeChanged signal that carries which of
 * them moved; the header does not act on it itself, so the times stay unreconciled until the page
 * calls ApplyTimeChange. That call reads the three times, has the function of the same name in
 * WorkoutTime compute the dependent one, and shows the result while the page's filling count is
 * raised.
 */
#include "workout/CWorkoutHeader.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "platform/CDatePicker.h"
#include "platform/CImageButton.h"
#include "platform/DataExchange.h"
#include "platform/DateTimeExchange.h"

namespace zel {

namespace {

QDateTimeEdit* MakeTimePicker(QWidget* page, const QString& name, const QRect& rect) {
    auto* picker = new CTimePicker(page);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("h:mm AP"));
    picker->setTimeSpec(Qt::UTC);  // wall-clock values, see WorkoutTime.h
    picker->setGeometry(rect);
    return picker;
}

CImageButton* MakeNowButton(QWidget* page, const QString& name, const QRect& rect) {
    auto* button =
        new CImageButton(QStringLiteral("btn_now_up"), QStringLiteral("btn_now_down"), page);
    button->setObjectName(name);
    button->setGeometry(rect);
    return button;
}

}  // namespace

// The page's variables and its filling count must outlive the header, since both are kept as
// references. The controls are children of page and go with it, but the header itself gets no
// QObject parent, so whoever creates it must delete it.
CWorkoutHeader::CWorkoutHeader(QWidget* page, const Layout& layout, QPlainTextEdit* notes,
                               Fields fields, int& filling)
    : fields_(fields), filling_(filling), notesEdit_(notes) {
    dayPicker_ = new CDatePicker(page);
    dayPicker_->setObjectName(QStringLiteral("dayPicker"));
    dayPicker_->setGeometry(layout.day);

    startNow_ = MakeNowButton(page, QStringLiteral("startNowButton"), layout.startNow);
    startPicker_ = MakeTimePicker(page, QStringLiteral("startPicker"), layout.start);
    endNow_ = MakeNowButton(page, QStringLiteral("endNowButton"), layout.endNow);
    endPicker_ = MakeTimePicker(page, QStringLiteral("endPicker"), layout.end);

    completedBox_ = new QCheckBox(QStringLiteral("Completed"), page);
    completedBox_->setObjectName(QStringLiteral("completedBox"));
    completedBox_->setGeometry(layout.completed);

    timeLabel_ = new QLabel(QStringLiteral("Time:"), page);
    timeLabel_->setGeometry(layout.timeLabel);
    elapsedPicker_ = new CElapsedPicker(page);
    elapsedPicker_->setObjectName(QStringLiteral("elapsedPicker"));
    elapsedPicker_->setGeometry(layout.elapsed);

    // Installed after the page's own filter, so this one sees the focus first.
    notesEdit_->installEventFilter(this);

    // Qt emits the pickers' change signals for values set by code as well as for typed ones, so
    // every showing of the times also arrives at timeChanged.
    connect(startPicker_, &QDateTimeEdit::dateTimeChanged, this,
            [this] { emit timeChanged(TimeChange::Start); });
    connect(endPicker_, &QDateTimeEdit::dateTimeChanged, this,
            [this] { emit timeChanged(TimeChange::End); });
    connect(elapsedPicker_, &QTimeEdit::timeChanged, this,
            [this] { emit timeChanged(TimeChange::Elapsed); });
    connect(startNow_, &QAbstractButton::clicked, this,
            [this] { emit timeChanged(TimeChange::StartNow); });
    connect(endNow_, &QAbstractButton::clicked, this,
            [this] { emit timeChanged(TimeChange::EndNow); });
}

void CWorkoutHeader::SetFormats() {
    dayPicker_->setDisplayFormat(QStringLiteral("M/d/yy"));
    elapsedPicker_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
}

void CWorkoutHeader::Exchange(DataExchange& dx) {
    DdxDateTime(dx, dayPicker_, fields_.day);
    ExchangeTimes(dx);
    DdxCheck(dx, completedBox_, fields_.completed);
    DdxText(dx, notesEdit_, fields_.notes);
}

// Kept apart from Exchange so that ApplyTimeChange can move the times without touching the day,
// Completed or the notes.
void CWorkoutHeader::ExchangeTimes(DataExchange& dx) {
    DdxDateTime(dx, startPicker_, fields_.start);
    DdxDateTime(dx, endPicker_, fields_.end);
    DdxDateTime(dx, elapsedPicker_, fields_.elapsed);
}

void CWorkoutHeader::ApplyTimeChange(TimeChange change, const QDateTime& localNow) {
    // Only the times are read and shown again: a value the page refused elsewhere stays as typed.
    {
        DataExchange read(true);
        ExchangeTimes(read);
    }
    // The zel:: is needed because the member of the same name hides the free function.
    zel::ApplyTimeChange(change, localNow, fields_.start, fields_.end, fields_.elapsed);
    // Without the raised count the pickers' own signals would count as new changes. An elapsed
    // time of 1:30:15 from 7:00 gives an end of 8:30:15; taken as a change of the end, that would
    // recompute the elapsed time as 1:30:00 and lose the seconds.
    FillingGuard guard(filling_);
    DataExchange show(false);
    ExchangeTimes(show);
}

// Clears the field only while it holds exactly the placeholder, so real notes survive a return to
// the field. The event is passed on, as the editor still needs its focus. The guard covers the
// text change that clear() signals.
bool CWorkoutHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == notesEdit_ && event->type() == QEvent::FocusIn &&
        notesEdit_->toPlainText() == kNotesPlaceholder) {
        FillingGuard guard(filling_);
        notesEdit_->clear();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zel
