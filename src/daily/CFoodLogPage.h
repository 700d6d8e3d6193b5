// The food and daily log page: one day's measurements, notes and meals. Every change of a value
// is written at once (all fifteen measurement properties together); meals are added, edited and
// deleted through the meal list's tap-and-hold menus, the toolbar and the add-meal dialog.
#pragma once

#include <QDate>
#include <array>

#include "daily/FoodRecords.h"
#include "dialogs/CPage.h"
#include "platform/CPickCombo.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zel {

class CContextListCtrl;
class CDatePicker;
class CUpDownCtrl;

class CFoodLogPage : public CPage {
    Q_OBJECT
public:
    // The item menu's commands; Add Meal is the toolbar's command.
    static constexpr int kCmdDeleteMeal = 40201;
    static constexpr int kCmdEditMeal = 40202;

    CFoodLogPage(Environment& env, IMainWindow& main, QWidget* parent);

    FoodRecords Records() const;
    const QDate& Day() const { return day_; }
    const FoodDay& Shown() const { return shown_; }

    void SetPageDate(const QDate& date) override;
    void RefreshPage() override { ReadTheDay(); }
    void ReloadPage() override;
    // Add Meal (toolbar or either menu), Edit or Delete.
    void OnCommand(int command) override;

    // Creates the database and the day record where missing, then reads the day.
    void LoadTheDay();
    // Shows the day's values and meals from the record.
    void ReadTheDay();
    // Reads and checks every field, then writes the fifteen properties; false after a message
    // naming the first field out of range (nothing is written, the typed text stays).
    bool SaveMeasurements();

    void AddMeal();
    void EditSelectedMeal();
    void DeleteSelectedMeal();

    CDatePicker* DayPicker() const {
        EnsureControls();
        return dayPicker_;
    }
    QLineEdit* Field(Measure m) const {
        EnsureControls();
        return fields_[static_cast<int>(m)];
    }
    // Every numeric field has one, body fat's in tenths of a percent.
    CUpDownCtrl* UpDown(Measure m) const {
        EnsureControls();
        return upDowns_[static_cast<int>(m)];
    }
    CPickCombo* SleepQualityList() const {
        EnsureControls();
        return sleepQuality_;
    }
    CPickCombo* FeelingList() const {
        EnsureControls();
        return feeling_;
    }
    QPlainTextEdit* NotesEdit() const {
        EnsureControls();
        return notesEdit_;
    }
    CContextListCtrl* MealList() const {
        EnsureControls();
        return list_;
    }
    QLabel* ProteinCount() const {
        EnsureControls();
        return counters_[0];
    }
    QLabel* CarbCount() const {
        EnsureControls();
        return counters_[1];
    }
    QLabel* VegCount() const {
        EnsureControls();
        return counters_[2];
    }

    // "h:mmt": 8:05A, 12:30P (the letter from the locale's AM and PM texts).
    static QString MealTimeText(const QTime& time);

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowValues();
    void ShowMeals();
    void OnDayChanged();
    void OnFieldChanged();
    void ShowMessages(const FoodRecords& records);

    QDate day_;
    FoodDay shown_;
    // The meals of the last read, and the counts of their protein, carbohydrate and vegetable
    // items: what the list and the counters show once they exist.
    std::vector<Meal> listedMeals_;
    std::array<int, 3> counts_{};
    bool editingNotes_ = false;

    CDatePicker* dayPicker_ = nullptr;
    std::array<QLineEdit*, kMeasureCount> fields_{};
    std::array<CUpDownCtrl*, kMeasureCount> upDowns_{};
    QLineEdit* bodyFatTenths_ = nullptr;  // the body-fat arrows' hidden buddy
    CPickCombo* sleepQuality_ = nullptr;
    CPickCombo* feeling_ = nullptr;
    QPlainTextEdit* notesEdit_ = nullptr;
    CContextListCtrl* list_ = nullptr;
    std::array<QLabel*, 3> counters_{};
};

}  // namespace zel
