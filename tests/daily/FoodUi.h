// The real main window, started as the program starts it, with its food page; the store on disk
// behind it. Meals go in through the add-meal dialog, answered by the scripted host.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>

#include "daily/CAddMealDlg.h"
#include "daily/CFoodLogPage.h"
#include "platform/CContextListCtrl.h"
#include "platform/ResourceIds.h"
#include "shell/CInitDlg.h"
#include "shell/CMainDlg.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthTestData.h"
#include "support/UiEnv.h"

namespace zel::test {

class FoodUi : public ::testing::Test {
protected:
    // The clock of UiEnv: 2026-03-14 09:30.
    static inline const QDate kToday{2026, 3, 14};

    FoodUi() {
        u.registry().SetDword("DontShow", 1);  // the first-start notices were seen before
        u.host().Expect<CInitDlg>([](CInitDlg& init) { init.FireTimer(); });
        main.InitDialog();
        main.show();
        main.SelectTab(static_cast<int>(Tab::Food));
        QApplication::processEvents();
    }
    ~FoodUi() override { EXPECT_TRUE(u.host().AllAnswered()); }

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
    static void Focus(QWidget* w, QEvent::Type type) {
        QFocusEvent event(type, Qt::MouseFocusReason);
        QApplication::sendEvent(w, &event);
    }
    static void Choose(QMenu* menu, const QString& text) {
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            if (a->text() == text) {
                menu->hide();
                a->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
    }
    static QStringList MenuTexts(const QMenu* menu) {
        QStringList texts;
        for (const QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }

    UiEnv u;
    CMainDlg main{u.env()};
};

}  // namespace zel::test
