// The set grid: the twelve sets of one body part on one day, shown by the main window over the
// whole window, with its own command bar. Opening it prepares the rows (from the day record, or
// from an earlier workout); nothing is written until Save, which writes the body part's whole
// set group. The body part's database stays open from opening to Save or Cancel.
#pragma once

#include <QDate>
#include <array>
#include <memory>

#include "platform/CDialogBase.h"
#include "platform/CPickCombo.h"
#include "strength/StrengthRecords.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace zel {

class CCommandBar;
class CImageButton;
class CUpDownCtrl;
class IMainWindow;
class StoreDatabase;

class CSetGridDlg : public CDialogBase {
    Q_OBJECT
public:
    // The grid's own commands: the "Clear..." menu and the three toolbar buttons.
    static constexpr int kCmdClearAll = 40201;
    static constexpr int kCmdClearCurrent = 40202;
    static constexpr int kCmdClearBelow = 40203;
    static constexpr int kCmdEditList = 40204;
    static constexpr int kCmdCancel = 40205;
    static constexpr int kCmdSave = 40206;

    static constexpr int kRows = kSetsPerGroup;
    static constexpr int kRowHeight = 20;
    // A weight outside 0 to kMaxWeight does not read, like a text that is not a number.
    static constexpr int kMaxWeight = 999;

    CSetGridDlg(Environment& env, IMainWindow& main, QWidget* parent);
    ~CSetGridDlg() override;

    // Prepares the twelve rows for one body part of a day; the main window then shows the grid,
    // with the grid's title ("Chest - Zelmora") as its own.
    void OpenFor(const QDate& day, int exerciseType);
    void OnCommand(int command);
    void Save();
    void Cancel();

    const QDate& Day() const { return day_; }
    int ExerciseType() const { return exerciseType_; }
    const QString& DatabaseName() const { return dbName_; }
    // Identifier of set 1's exercise; reps, weight, rest and intensity follow it.
    std::uint16_t BaseIdent() const { return SetGroupBase(group_); }
    // The grid values as last read from or shown in the rows.
    const SetGroup& Values() const { return sets_; }
    int CurrentRow() const { return currentRow_; }
    bool DatabaseOpen() const;

    // Rows 1 to 12.
    QLabel* RowLabel(int row) const { return rows_[row - 1].label; }
    CPickCombo* ExerciseBox(int row) const { return rows_[row - 1].exercise; }
    CPickCombo* RepsBox(int row) const { return rows_[row - 1].reps; }
    QLineEdit* WeightBox(int row) const { return rows_[row - 1].weight; }
    CUpDownCtrl* WeightUpDown(int row) const { return rows_[row - 1].upDown; }
    CPickCombo* RestBox(int row) const { return rows_[row - 1].rest; }
    CPickCombo* IntensityBox(int row) const { return rows_[row - 1].intensity; }
    QScrollBar* ScrollBar() const { return scroll_; }
    CCommandBar* CommandBar() const { return commandBar_; }
    QMenu* ClearMenu() const { return clearMenu_; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { Save(); }
    void OnCancel() override { Cancel(); }
    // Enter is the dialog's OK (Save), Escape its Cancel.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Row {
        QLabel* label = nullptr;
        CPickCombo* exercise = nullptr;
        CPickCombo* reps = nullptr;
        QLineEdit* weight = nullptr;
        CUpDownCtrl* upDown = nullptr;
        CPickCombo* rest = nullptr;
        CPickCombo* intensity = nullptr;
    };

    void Prepare();
    void ExchangeRow(DataExchange& dx, int row);
    // Reads every row; on a box that is not a number, says so, puts the caret there and
    // returns false.
    bool ReadRows();
    void ShowRows(int first, int last);
    void ClearRows(int first);
    void ClearRows(int first, int last);
    void FillExerciseBoxes(const QString& listName);
    void EditExerciseList();
    void PullByExercise(int index);
    void SetCurrentRow(int row);
    void LayoutRows();
    void OnScrollAction(int action);
    void Close(bool saved);

    IMainWindow& main_;
    QDate day_;
    int exerciseType_ = 0;
    QString dbName_;
    int group_ = 1;
    std::unique_ptr<StoreDatabase> db_;
    SetGroup sets_;
    int currentRow_ = 1;
    int scrollPos_ = 0;

    std::array<Row, kRows> rows_;
    CImageButton* topBar_;
    QScrollBar* scroll_;
    CCommandBar* commandBar_;
    QMenu* clearMenu_;
};

}  // namespace zel
