// The real main window, started as the program starts it and shown offscreen, the store on disk
// behind it; with the user's hand on focus and pop-up menus. The page fixtures build on it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>

#include "shell/CInitDlg.h"
#include "shell/CMainDlg.h"
#include "support/UiEnv.h"

namespace zel::test {

class MainUi : public ::testing::Test {
protected:
    // The clock of UiEnv: 2026-03-14 09:30.
    static inline const QDate kToday{2026, 3, 14};

    // Starts the main window on tab, or on the tab it opens with.
    explicit MainUi(int tab = -1) {
        u.registry().SetDword("DontShow", 1);  // the first-start notices were seen before
        u.host().Expect<CInitDlg>([](CInitDlg& init) { init.FireTimer(); });
        main.InitDialog();
        main.show();
        if (tab >= 0)
            main.SelectTab(tab);
        QApplication::processEvents();
    }
    ~MainUi() override { EXPECT_TRUE(u.host().AllAnswered()); }

    // Focus as the user moves it, without depending on an active window.
    static void Focus(QWidget* w, QEvent::Type type) {
        QFocusEvent event(type, Qt::MouseFocusReason);
        QApplication::sendEvent(w, &event);
    }
    // Picks an item of a pop-up menu the way a tap does: the menu closes, then the item acts.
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
