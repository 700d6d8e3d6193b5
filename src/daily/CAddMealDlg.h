// The add-meal dialog: a time of day and up to four food items, each picked from its list or
// typed. OK stores the meal in the day's meals (add mode) or rewrites one slot (edit mode), then
// the meals are in time order again; the dialog closes in every case.
#pragma once

#include <QDate>
#include <QTime>
#include <array>

#include "daily/FoodRecords.h"
#include "platform/CDialogBase.h"
#include "platform/CPickCombo.h"

class QDateTimeEdit;
class QPushButton;

namespace zel {

class CImageButton;

class CAddMealDlg : public CDialogBase {
    Q_OBJECT
public:
    // The four boxes, in the order they are filled.
    enum Box { Protein = 0, Carbohydrate = 1, Vegetable = 2, Other = 3 };
    static const std::array<QString, 4> kLists;

    // foodDatabase: the current user's food database.
    CAddMealDlg(Environment& env, QString foodDatabase, QWidget* parent);

    // Before the dialog runs.
    void SetAddMode(const QDate& day);
    void SetEditMode(const QDate& day, int slot, const Meal& meal);

    bool IsEditMode() const { return edit_; }
    QDateTimeEdit* TimePicker() const { return timePicker_; }
    CImageButton* NowButton() const { return nowButton_; }
    CPickCombo* ItemBox(Box box) const { return boxes_[box]; }
    CImageButton* EditListButton(Box box) const { return editButtons_[box]; }

    // Runs the list editor on the box's list, then fills the box again.
    void EditBoxList(Box box);

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FillBox(Box box);

    const QString database_;
    bool edit_ = false;
    int slot_ = 0;
    QDate day_;
    QTime time_;
    Meal meal_;

    QDateTimeEdit* timePicker_;
    CImageButton* nowButton_;
    QPushButton* okButton_;
    std::array<CPickCombo*, 4> boxes_{};
    std::array<CImageButton*, 4> editButtons_{};
};

}  // namespace zel
