// The real main window, started as the program starts it, with its food page; the store on disk
// behind it. Meals go in through the add-meal dialog, answered by the scripted host.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include "daily/CAddMealDlg.h"
#include "daily/CFoodLogPage.h"
#include "platform/CContextListCtrl.h"
#include "platform/ResourceIds.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthTestData.h"
#include "support/MainUi.h"

namespace zel::test {

class FoodUi : public MainUi {
protected:
    FoodUi() : MainUi(static_cast<int>(Tab::Food)) {}

    CFoodLogPage& page() { return *main.FoodLogPage(); }
    std::optional<StoreRecord> Stored(const QDate& day = kToday) {
        return ReadDayRecord(u.store(), QStringLiteral("Zel2Food"), day);
    }
    bool TempExists() { return StoreDatabase::Exists(u.store(), QStringLiteral("temp")); }

    // Answers the next add-meal dialog with a time and the four texts, then OK.
    void AnswerMeal(const QTime& time, const QStringList& items) {
        u.host().Expect<CAddMealDlg>([time, items](CAddMealDlg& d) {
            d.TimePicker()->setTime(time);
            for (int b = 0; b < 4; ++b)
                d.ItemBox(static_cast<CAddMealDlg::Box>(b))->setEditText(items.value(b));
            d.PressOk();
        });
    }
    void AddMeal(const QTime& time, const QStringList& items) {
        AnswerMeal(time, items);
        page().OnCommand(ids::kCmdAddMeal);
    }
    QStringList Column(int column) {
        QStringList texts;
        for (int r = 0; r < page().MealList()->RowCount(); ++r)
            texts << page().MealList()->RowText(r, column);
        return texts;
    }
};

}  // namespace zel::test
