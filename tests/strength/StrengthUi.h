// The real main window, started as the program starts it and shown offscreen, with its two
// strength pages and the set grid; the store on disk behind it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include "strength/CLowerBodyPage.h"
#include "strength/CSetGridDlg.h"
#include "strength/CUpperBodyPage.h"
#include "strength/StrengthTestData.h"
#include "support/MainUi.h"

namespace zel::test {

class StrengthUi : public MainUi {
protected:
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
};

}  // namespace zel::test
