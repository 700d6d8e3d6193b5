// The aerobic page: one day, and of it one exercise at a time (slot 1, 2 or 3), written to the
// aerobic day record as soon as a field changes. Button 1 and Button 2 move between the day's
// exercises and add the second and third; "del" removes the exercise shown.
//
// State: (exercise count, current slot). Loading the day shows slot 1 and sets the count from
// the record, or for a new day from the day it began from. A new second exercise is written the
// moment it is shown, a new third one only by its first change.
#pragma once

#include <QDate>
#include <QStringList>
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

    CDatePicker* DayPicker() const {
        EnsureControls();
        return header_->DayPicker();
    }
    CImageButton* StartNowButton() const {
        EnsureControls();
        return header_->StartNowButton();
    }
    QDateTimeEdit* StartPicker() const {
        EnsureControls();
        return header_->StartPicker();
    }
    CImageButton* EndNowButton() const {
        EnsureControls();
        return header_->EndNowButton();
    }
    QDateTimeEdit* EndPicker() const {
        EnsureControls();
        return header_->EndPicker();
    }
    QCheckBox* CompletedBox() const {
        EnsureControls();
        return header_->CompletedBox();
    }
    CImageButton* DeleteButton() const {
        EnsureControls();
        return delButton_;
    }
    QLabel* TimeLabel() const {
        EnsureControls();
        return header_->TimeLabel();
    }
    QTimeEdit* ElapsedPicker() const {
        EnsureControls();
        return header_->ElapsedPicker();
    }
    QLabel* ExerciseLabel() const {
        EnsureControls();
        return exerciseLabel_;
    }
    CPickCombo* ExerciseBox() const {
        EnsureControls();
        return exerciseBox_;
    }
    CImageButton* ExerciseListButton() const {
        EnsureControls();
        return exerciseList_;
    }
    QLabel* CourseLabel() const {
        EnsureControls();
        return courseLabel_;
    }
    CPickCombo* CourseBox() const {
        EnsureControls();
        return courseBox_;
    }
    CImageButton* CourseListButton() const {
        EnsureControls();
        return courseList_;
    }
    QLabel* DistanceLabel() const {
        EnsureControls();
        return distanceLabel_;
    }
    QLineEdit* DistanceEdit() const {
        EnsureControls();
        return distanceEdit_;
    }
    CUpDownCtrl* DistanceUpDown() const {
        EnsureControls();
        return distanceUpDown_;
    }
    QLabel* HeartRateLabel() const {
        EnsureControls();
        return heartRateLabel_;
    }
    QLineEdit* HeartRateEdit() const {
        EnsureControls();
        return heartRateEdit_;
    }
    CUpDownCtrl* HeartRateUpDown() const {
        EnsureControls();
        return heartRateUpDown_;
    }
    QPlainTextEdit* NotesEdit() const {
        EnsureControls();
        return header_->NotesEdit();
    }
    QLabel* RatingLabel(int row) const {  // row 0..2
        EnsureControls();
        return ratings_->Label(row);
    }
    CPickCombo* RatingBox(int minute) const {
        EnsureControls();
        return ratings_->Box(minute);
    }
    QPushButton* Button1() const {
        EnsureControls();
        return button1_;
    }
    QPushButton* Button2() const {
        EnsureControls();
        return button2_;
    }

protected:
    void CreateControls() override;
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
    // Button 1's and Button 2's texts and whether Button 2 shows, kept for when they exist.
    void SetButtons(const QString& text1, const QString& text2, bool show2);
    void ShowButtons();
    void ShowFields();
    // The distance and heart rate as typed; false (after a message naming the field and its
    // range) when either does not read.
    bool ReadNumbers(double& distance, std::uint16_t& heartRate);
    bool Report(AerobicOutcome outcome, const AerobicRecords& records, const QString& notFound);

    QDate day_;
    int slot_ = 1;
    int count_ = 1;
    AerobicExercise exercise_;
    std::array<QString, 2> buttonTexts_;
    bool showButton2_ = true;
    bool buttonsSet_ = false;
    // The pick lists as read at the page's start, for its boxes once they are made.
    QStringList exerciseItems_;
    QStringList courseItems_;
    // Gone before the page's controls, so their last signals reach nothing.
    std::unique_ptr<CWorkoutHeader> header_;

    CImageButton* delButton_ = nullptr;
    QLabel* exerciseLabel_ = nullptr;
    CPickCombo* exerciseBox_ = nullptr;
    CImageButton* exerciseList_ = nullptr;
    QLabel* courseLabel_ = nullptr;
    CPickCombo* courseBox_ = nullptr;
    CImageButton* courseList_ = nullptr;
    QLabel* distanceLabel_ = nullptr;
    QLineEdit* distanceEdit_ = nullptr;
    CUpDownCtrl* distanceUpDown_ = nullptr;
    QLabel* heartRateLabel_ = nullptr;
    QLineEdit* heartRateEdit_ = nullptr;
    CUpDownCtrl* heartRateUpDown_ = nullptr;
    std::unique_ptr<CRatingBoxes> ratings_;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
};

}  // namespace zel
