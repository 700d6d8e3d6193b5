// The strength page of one body region: the day's workout header (start, end, elapsed time,
// completed, notes), written as soon as it changes, and the list of the day's recorded sets.
// The sets themselves are edited in the set grid, which the page opens through the main
// window for one body part at a time. CUpperBodyPage and CLowerBodyPage only pick the region.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <memory>

#include "dialogs/CPage.h"
#include "strength/StrengthRecords.h"
#include "workout/CWorkoutHeader.h"
#include "workout/WorkoutTime.h"

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QPlainTextEdit;
class QTimeEdit;

namespace zel {

class CContextListCtrl;
class CDatePicker;
class CImageButton;

class CStrengthPage : public CPage {
    Q_OBJECT
public:
    // The item menu's commands.
    static constexpr int kCmdDeleteGroup = 40101;
    static constexpr int kCmdEditGroup = 40102;

    CStrengthPage(Environment& env, IMainWindow& main, QWidget* parent, BodyRegion region);

    BodyRegion Region() const { return region_; }
    const QDate& Day() const { return day_; }
    const RecordedSets& Listed() const { return listed_; }
    StrengthRecords Records() const;

    void SetPageDate(const QDate& date) override;
    void RefreshPage() override { Refresh(); }
    void ReloadPage() override;
    // A body-part command (toolbar or empty-space menu), Delete or Edit.
    void OnCommand(int command) override;

    // Ensures the databases and the day records, then loads.
    void Refresh();
    // Shows the day's header and recorded sets from the records.
    void Load();
    // The other strength page's header, when the two count as one workout: shown and written
    // for this page's own day. Notes are not passed.
    void TakeHeader(const QDateTime& start, const QDateTime& end, const QTime& elapsed,
                    int completed);
    // Opens the set grid for this page's day and one body part (1101..1206).
    void OpenBodyPart(int exerciseType);

    CDatePicker* DayPicker() const {
        EnsureControls();
        return header_->DayPicker();
    }
    QDateTimeEdit* StartPicker() const {
        EnsureControls();
        return header_->StartPicker();
    }
    QDateTimeEdit* EndPicker() const {
        EnsureControls();
        return header_->EndPicker();
    }
    QTimeEdit* ElapsedPicker() const {
        EnsureControls();
        return header_->ElapsedPicker();
    }
    CImageButton* StartNowButton() const {
        EnsureControls();
        return header_->StartNowButton();
    }
    CImageButton* EndNowButton() const {
        EnsureControls();
        return header_->EndNowButton();
    }
    QCheckBox* CompletedBox() const {
        EnsureControls();
        return header_->CompletedBox();
    }
    QPlainTextEdit* NotesEdit() const {
        EnsureControls();
        return header_->NotesEdit();
    }
    QLabel* TimeLabel() const {
        EnsureControls();
        return header_->TimeLabel();
    }
    CContextListCtrl* SetList() const {
        EnsureControls();
        return list_;
    }

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTimeChanged(TimeChange change);
    void OnCompletedClicked();
    void OnDayChanged();
    // Reads the controls and writes the header; false (after a message) when it could not.
    bool SaveHeader();
    // The recorded sets of the last load into the list.
    void ShowSets();
    void PassHeaderOn();
    void DeleteSelectedGroup();
    void EditSelectedGroup();
    void Report(RecordOutcome outcome, const StrengthRecords& records, const QString& notFound);
    CStrengthPage* OtherPage() const;

    const BodyRegion region_;
    QDate day_;
    QDateTime start_;
    QDateTime end_;
    QTime elapsed_{0, 0, 0};
    int completed_ = 0;
    QString notes_;
    RecordedSets listed_;
    bool editingNotes_ = false;

    // Gone before the page's controls, so their last signals reach nothing.
    std::unique_ptr<CWorkoutHeader> header_;
    CContextListCtrl* list_ = nullptr;
};

}  // namespace zel
