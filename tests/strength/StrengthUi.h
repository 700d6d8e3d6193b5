// The real main window, started as the program starts it and shown offscreen, with its two
// strength pages and the set grid; the store on disk behind it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>

#include "shell/CInitDlg.h"
#include "shell/CMainDlg.h"
#include "strength/CLowerBodyPage.h"
#include "strength/CSetGridDlg.h"
#include "strength/CUpperBodyPage.h"
#include "strength/StrengthTestData.h"
#include "support/UiEnv.h"

namespace zel::test {

class StrengthUi : public ::testing::Test {
protected:
    // The clock of UiEnv: 2026-03-14 09:30.
    static inline const QDate kToday{2026, 3, 14};

    StrengthUi() {
        u.registry().SetDword("DontShow", 1);  // the first-start notices were seen before
        u.host().Expect<CInitDlg>([](CInitDlg& init) { init.FireTimer(); });
        main.InitDialog();
        main.show();
        QApplication::processEvents();
    }
    ~StrengthUi() override { EXPECT_TRUE(u.host().AllAnswered()); }

    CUpperBodyPage& upper() { return *main.UpperBodyPage(); }
    CLowerBodyPage& lower() { return *main.LowerBodyPage(); }
    CSetGridDlg& grid() { return *main.SetGrid(); }
    StrengthRecords Records(BodyRegion region) {
        return StrengthRecords(u.store(), main.User(), region);
    }
    std::optional<StoreRecord> Stored(const char* db, const QDate& day = kToday) {
        return ReadDayRecord(u.store(), QString::fromLatin1(db), day);
    }
    void DeleteDayRecord(const char* db, const QDate& day = kToday) {
        StoreDatabase d(u.store());
        ASSERT_TRUE(d.Open(QString::fromLatin1(db)));
        ASSERT_TRUE(d.SeekEqual(DayKeyProp(day)));
        ASSERT_TRUE(d.DeleteCurrent());
    }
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
