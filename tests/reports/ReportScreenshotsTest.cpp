/*
 * Runs the screenshot writer on a main window in a test environment, then checks what it produced
 * and what it left behind. The names and record counts of the stored databases are taken before
 * the call and compared afterwards, so records added on the way must be gone again. The pictures
 * are read back from a temporary folder and checked by file name and by the colour of their
 * pixels.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "reports/CReportsPage.h"
#include "reports/ReportScreenshots.h"
#include "shell/CInitDlg.h"
#include "shell/CMainDlg.h"
#include "store/StoreDatabase.h"
#include "support/UiEnv.h"

namespace zel::test {
namespace {

TEST(ReportScreenshots, PicturesTheGraphsAndLeavesTheStoreAsItWas) {
    UiEnv u;
    u.registry().SetDword("DontShow", 1);  // the first-start notices were seen before
    // The handler has to be in place before the main window is initialised, because it is what
    // fires the start dialog's timer.
    u.host().Expect<CInitDlg>([](CInitDlg& init) { init.FireTimer(); });
    CMainDlg main(u.env());
    main.InitDialog();
    main.show();
    const QStringList before = StoreDatabase::Names(u.store());
    QList<int> countsBefore;
    for (const QString& name : before) {
        StoreDatabase db(u.store());
        ASSERT_TRUE(db.Open(name));
        countsBefore.append(db.RecordCount());
    }
    QTemporaryDir shots;
    SaveReportScreenshots(main, shots.path());

    for (const char* name : {"reports_body_weight", "reports_tap_popup", "reports_strength_filter",
                             "reports_workouts_per_week", "reports_no_entries"}) {
        const QImage shot(QDir(shots.path()).filePath(QString::fromLatin1(name) + ".png"));
        EXPECT_FALSE(shot.isNull()) << name;
    }
    // The line graph has its red line; the bars are blue; the list lies over the picture.
    const QImage line(QDir(shots.path()).filePath("reports_body_weight.png"));
    const QImage bars(QDir(shots.path()).filePath("reports_workouts_per_week.png"));
    int red = 0, blue = 0;
    for (int y = 25; y < 225; ++y)
        for (int x = 20; x < 226; ++x) {
            red += line.pixelColor(x, y) == QColor(255, 0, 0);
            blue += bars.pixelColor(x, y) == QColor(0, 0, 255);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 1000);

    EXPECT_EQ(StoreDatabase::Names(u.store()), before);
    for (qsizetype i = 0; i < before.size(); ++i) {
        StoreDatabase db(u.store());
        ASSERT_TRUE(db.Open(before[i]));
        EXPECT_EQ(db.RecordCount(), countsBefore[i]) << before[i].toStdString();
    }
    // No report kind is left selected: -1 is a combo box's index for no current item.
    EXPECT_EQ(main.ReportsPage()->KindBox()->currentIndex(), -1);
}

}  // namespace
}  // namespace zel::test
