#include <QComboBox>
#include <QImage>

#include "journeys/Journey.h"
#include "reports/CReportsPage.h"
#include "reports/ReportTestData.h"
#include "shell/CMainDlg.h"

namespace zel::journey {
namespace {

class Reports : public Journey {
protected:
    CReportsPage* Page() { return Main().ReportsPage(); }
    // The series of the graph as the page last drew it, once the window has caught up.
    const ReportSeries& Drawn() {
        QApplication::processEvents();
        return Page()->LastSeries();
    }
    QComboBox* Box(const QString& name) { return Find<QComboBox>(Page(), name); }
    // The top of a point's marker in column x of the graph as the page shows it, or -1.
    int MarkerTop(int x) {
        const QImage shown = Page()->grab().toImage();
        for (int y = 25; y < 225; ++y)
            if (shown.pixelColor(x, y) == QColor(Qt::black) &&
                shown.pixelColor(x + 7, y) == QColor(Qt::black))
                return y;
        return -1;
    }
};

TEST_F(Reports, AKindAPeriodAFilterAndAClickOnAPoint) {
    Prepare([](RecordStore& store) {
        for (int d = 0; d < 28; ++d)
            test::PutDay(
                store, test::DbOf(UserDb::Food), kToday.addDays(-d),
                {StoreProperty::MakeUInt16(1002, static_cast<std::uint16_t>(170 + d % 5))});
        for (int d : {1, 8, 15})
            test::PutStrengthSet(store, UserDb::UpperA, kToday.addDays(-d), 106, 1,
                                 d == 8 ? "Dumbbell Flyes" : "Barbell Bench Press", 100 + d);
    });
    Start();
    ClickTab(Main(), 5);
    ASSERT_TRUE(Page()->isVisible());

    Pick(Box(QStringLiteral("Report")), QStringLiteral("Body Weight"));
    EXPECT_EQ(Drawn().points.size(), 7u);
    Pick(Box(QStringLiteral("Period")), QStringLiteral("Past Four Weeks"));
    EXPECT_EQ(Drawn().points.size(), 28u);

    // Today's point is at the right end of the graph: a click shows its value and day, and the
    // value stays after the button is up.
    const int top = MarkerTop(220);
    ASSERT_GE(top, 25);
    Click(Page(), QPoint(222, top + 3));
    ASSERT_TRUE(Page()->Popup());
    EXPECT_EQ(Page()->Popup()->text, QStringLiteral("170.0, 3-14-2026"));
    QApplication::processEvents();
    EXPECT_TRUE(Page()->Popup());
    // The next click, beside every point, takes it away.
    Click(Page(), QPoint(120, 235));
    EXPECT_FALSE(Page()->Popup());

    // The chest weights of set 1, for one exercise of the filter.
    Pick(Box(QStringLiteral("Report")), QStringLiteral("Wt Chest, Set #"));
    Pick(Box(QStringLiteral("Set")), QStringLiteral("Set 1"));
    EXPECT_EQ(Drawn().points.size(), 3u);
    Pick(Box(QStringLiteral("Exercise")), QStringLiteral("Dumbbell Flyes"));
    ASSERT_EQ(Drawn().points.size(), 1u);
    EXPECT_EQ(Drawn().points[0].value, 108);
    EXPECT_TRUE(AllAnswered());
}

}  // namespace
}  // namespace zel::journey
