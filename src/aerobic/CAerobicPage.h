// The aerobic page: one day, and of it one exercise at a time (slot 1, 2 or 3), written to the
// aerobic day record as soon as a field changes. Button 1 and Button 2 move between the day's
// exercises and add the second and third; "del" removes the exercise shown.
//
// State: (exercise count, current slot). Loading the day shows slot 1 and sets the count from
// the record, or for a new day from the day it began from. A new second exercise is written the
// moment it is shown, a new third one only by its first change.
#pragma once

#include <QDate>
#include <array>
#include <memory>

#include "aerobic/AerobicRecords.h"
#include "aerobic/CRatingBoxes.h"
#include "dialogs/CPage.h"
#include "platform/CPickCombo.h"
#include "workout/CWorkoutHeader.h"

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

namespace zel {

class CDatePicker;
class CImageButton;
class CUpDownCtrl;

class CAerobicPage : public CPage {
    Q_OBJECT
public:
    inline static const QString kDeleteQuestion =
        QStringLiteral("OK to delete this aerobic exercise?");

    CAerobicPage(Environment& env, IMainWindow& main, QWidget* parent);

    AerobicRecords Records() const;
    const QDate& Day() const { return day_; }
    int CurrentSlot() const { return slot_; }
    int ExerciseCount() const { return count_; }

    void SetPageDate(const QDate& date) override;
    void RefreshPage() override { LoadDay(); }
    void ReloadPage() override;

    // Stores the exercise being shown; run when the page is left and at Exit.
    void SaveCurrentExercise() { SaveCurrentSlot(); }
    // Reads the fields and writes the current slot; false (after a message) when it could not.
    bool SaveCurrentSlot();
    // Shows slot 1 of the page's day, creating the day's record when it has none.
    void LoadDay();
    // What Button 1, Button 2 and "del" do.
    void OnButton1();
    void OnButton2();
    void OnDelete();
    // Shows or hides the rating boxes and their labels by ShowBox; run at every paint.
    void ApplyShowBox();

    CDatePicker* DayPicker() const { return header_->DayPicker(); }
    CImageButton* StartNowButton() const { return header_->StartNowButton(); }
    QDateTimeEdit* StartPicker() const { return header_->StartPicker(); }
    CImageButton* EndNowButton() const { return header_->EndNowButton(); }
    QDateTimeEdit* EndPicker() const { return header_->EndPicker(); }
    QCheckBox* CompletedBox() const { return header_->CompletedBox(); }
    CImageButton* DeleteButton() const { return delButton_; }
    QLabel* TimeLabel() const { return header_->TimeLabel(); }
    QTimeEdit* ElapsedPicker() const { return header_->ElapsedPicker(); }
    QLabel* ExerciseLabel() const { return exerciseLabel_; }
    CPickCombo* ExerciseBox() const { return exerciseBox_; }
    CImageButton* ExerciseListButton() const { return exerciseList_; }
    QLabel* CourseLabel() const { return courseLabel_; }
    CPickCombo* CourseBox() const { return courseBox_; }
    CImageButton* CourseListButton() const { return courseList_; }
    QLabel* DistanceLabel() const { return distanceLabel_; }
    QLineEdit* DistanceEdit() const { return distanceEdit_; }
    CUpDownCtrl* DistanceUpDown() const { return distanceUpDown_; }
    QLabel* HeartRateLabel() const { return heartRateLabel_; }
    QLineEdit* HeartRateEdit() const { return heartRateEdit_; }
    CUpDownCtrl* HeartRateUpDown() const { return heartRateUpDown_; }
    QPlainTextEdit* NotesEdit() const { return header_->NotesEdit(); }
    QLabel* RatingLabel(int row) const { return ratings_->Label(row); }  // row 0..2
    CPickCombo* RatingBox(int minute) const { return ratings_->Box(minute); }
    QPushButton* Button1() const { return button1_; }
    QPushButton* Button2() const { return button2_; }

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTimeChanged(TimeChange change);
    void OnDayChanged();
    void OnFieldChanged();
    void ShowSlot(int slot);
    void EmptyOnlyExercise();
    void FillExerciseBox();
    void FillCourseBox();
    void SetButtons(const QString& text1, const QString& text2, bool show2);
    void ShowFields();
    // The distance and heart rate as typed; false (after a message naming the field and its
    // range) when either does not read.
    bool ReadNumbers(double& distance, std::uint16_t& heartRate);
    bool Report(AerobicOutcome outcome, const AerobicRecords& records, const QString& notFound);

    QDate day_;
    int slot_ = 1;
    int count_ = 1;
    AerobicExercise exercise_;
    // Gone before the page's controls, so their last signals reach nothing.
    std::unique_ptr<CWorkoutHeader> header_;

    CImageButton* delButton_;
    QLabel* exerciseLabel_;
    CPickCombo* exerciseBox_;
    CImageButton* exerciseList_;
    QLabel* courseLabel_;
    CPickCombo* courseBox_;
    CImageButton* courseList_;
    QLabel* distanceLabel_;
    QLineEdit* distanceEdit_;
    CUpDownCtrl* distanceUpDown_;
    QLabel* heartRateLabel_;
    QLineEdit* heartRateEdit_;
    CUpDownCtrl* heartRateUpDown_;
    std::unique_ptr<CRatingBoxes> ratings_;
    QPushButton* button1_;
    QPushButton* button2_;
};

}  // namespace zel
