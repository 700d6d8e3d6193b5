// The header of a workout day, as the strength and aerobic pages show it: the day, the start and
// end times with their Now buttons, the elapsed time, Completed and the notes. It makes the
// controls on the page, moves the page's values in and out of them, keeps the times consistent
// (WorkoutTime.h) and empties the notes placeholder when the notes are entered. What is written,
// and when, stays with the page.
#pragma once

#include <QObject>
#include <QRect>

#include "workout/WorkoutTime.h"

class QCheckBox;
class QDate;
class QDateTimeEdit;
class QLabel;
class QPlainTextEdit;
class QTimeEdit;
class QWidget;

namespace zel {

class CDatePicker;
class CImageButton;
class DataExchange;

class CWorkoutHeader : public QObject {
    Q_OBJECT
public:
    // Where the controls sit on the page.
    struct Layout {
        QRect day, startNow, start, endNow, end, completed, timeLabel, elapsed;
    };
    // The page's members the controls show.
    struct Fields {
        QDate& day;
        QDateTime& start;
        QDateTime& end;
        QTime& elapsed;
        int& completed;
        QString& notes;
    };

    // Makes the controls on page in the order of Layout; notes is the page's own notes field.
    // filling is the page's filling depth, raised while the header fills its controls.
    CWorkoutHeader(QWidget* page, const Layout& layout, QPlainTextEdit* notes, Fields fields,
                   int& filling);

    // The day's and the elapsed time's display formats, set at the page's first showing.
    void SetFormats();
    // Every field of the header, in the page's data exchange.
    void Exchange(DataExchange& dx);
    void ExchangeTimes(DataExchange& dx);
    // Reads the three times, applies change at localNow and shows the times again.
    void ApplyTimeChange(TimeChange change, const QDateTime& localNow);

    CDatePicker* DayPicker() const { return dayPicker_; }
    CImageButton* StartNowButton() const { return startNow_; }
    QDateTimeEdit* StartPicker() const { return startPicker_; }
    CImageButton* EndNowButton() const { return endNow_; }
    QDateTimeEdit* EndPicker() const { return endPicker_; }
    QCheckBox* CompletedBox() const { return completedBox_; }
    QLabel* TimeLabel() const { return timeLabel_; }
    QTimeEdit* ElapsedPicker() const { return elapsedPicker_; }
    QPlainTextEdit* NotesEdit() const { return notesEdit_; }

signals:
    // A time field changed or a Now button was pressed; the page decides whether it counts.
    void timeChanged(TimeChange change);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Fields fields_;
    int& filling_;

    CDatePicker* dayPicker_;
    CImageButton* startNow_;
    QDateTimeEdit* startPicker_;
    CImageButton* endNow_;
    QDateTimeEdit* endPicker_;
    QCheckBox* completedBox_;
    QLabel* timeLabel_;
    QTimeEdit* elapsedPicker_;
    QPlainTextEdit* notesEdit_;
};

}  // namespace zel
