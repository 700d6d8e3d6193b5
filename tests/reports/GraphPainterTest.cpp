#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include "platform/Fonts.h"
#include "reports/CGraphPainter.h"
#include "store/DayKey.h"
#include "strength/StrengthTestData.h"

namespace zel::test {
namespace {

const QDate kToday(2026, 3, 18);
const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kRed(255, 0, 0), kBlue(0, 0, 255),
    kGray(132, 132, 132);

// A line series of the past N days: value per whole days back from today.
ReportSeries Line(int days, std::vector<std::pair<int, double>> daysBackAndValue, double low,
                  double high) {
    ReportSeries s;
    s.outcome = ReportSeries::Outcome::Line;
    s.days = days;
    s.today = kToday;
    s.firstDay = kToday.addDays(-(days - 1));
    double sum = 0;
    for (const auto& [back, value] : daysBackAndValue) {
        s.points.push_back({DayKey(kToday.addDays(-back)), days - 1 - back, value});
        sum += value;
    }
    s.low = s.labelLow = low;
    s.high = s.labelHigh = high;
    s.average = sum / static_cast<double>(s.points.size());
    return s;
}

ReportSeries Bars(std::vector<double> windows, double maximum, bool mark) {
    ReportSeries s;
    s.outcome = ReportSeries::Outcome::Bars;
    s.weeks = static_cast<int>(windows.size());
    s.days = s.weeks == 52 ? 365 : 7 * s.weeks;
    s.today = kToday;
    s.firstDay = kToday.addDays(-(s.days - 1));
    s.windows = std::move(windows);
    s.maximum = maximum;
    s.labelHigh = maximum;
    s.sixPerWeekMark = mark;
    return s;
}

struct Canvas {
    QImage image{240, 260, QImage::Format_RGB32};
    GraphPointSlots pointSlots;
    Canvas() {
        image.fill(Qt::white);
        CGraphPainter::ResetSlots(pointSlots);
    }
    void Draw(const ReportSeries& series) {
        QPainter p(&image);
        CGraphPainter(p, TahomaFont(8)).Draw(series, pointSlots);
    }
    void Popup(const GraphPopup& popup) {
        QPainter p(&image);
        CGraphPainter(p, TahomaFont(8)).DrawPopup(popup);
    }
    QColor At(int x, int y) const { return image.pixelColor(x, y); }
    // Pixels of a colour inside [l, r) x [t, b).
    int Count(const QColor& c, int l, int t, int r, int b) const {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += image.pixelColor(x, y) == c;
        return n;
    }
    int NonWhite(int l, int t, int r, int b) const {
        return (r - l) * (b - t) - Count(kWhite, l, t, r, b);
    }
};

TEST(GraphPainterTest, PointPositionsFollowTheDaysAndTheBounds) {
    // Past Week: today at the right end, three days ago at 20 + trunc(3 / 6 x 205).
    EXPECT_EQ(CGraphPainter::PointX(6, 7), 225);
    EXPECT_EQ(CGraphPainter::PointX(3, 7), 122);
    EXPECT_EQ(CGraphPainter::PointX(0, 365), 20);
    EXPECT_EQ(CGraphPainter::PointY(150, 140, 170), 159);
    EXPECT_EQ(CGraphPainter::PointY(100, 95, 105), 125);
    EXPECT_EQ(CGraphPainter::PointY(170, 140, 170), 25);
    EXPECT_EQ(CGraphPainter::PointY(std::nan(""), 0, 10), 225);
}

TEST(GraphPainterTest, LineSeriesMarkersLineAndSlots) {
    Canvas c;
    c.Draw(Line(7, {{3, 150}, {0, 160}}, 140, 170));
    const int x1 = 122, y1 = 159, x2 = 225, y2 = 92;
    for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
        SCOPED_TRACE(x);
        // The marker: (x - 5, y - 5) to (x + 3, y + 3), its last column and row inside.
        EXPECT_EQ(c.At(x - 5, y - 5), kBlack);
        EXPECT_EQ(c.At(x + 2, y + 2), kBlack);
        EXPECT_EQ(c.At(x - 5, y + 2), kBlack);
        EXPECT_EQ(c.At(x, y), kWhite);  // filled white over the line
        EXPECT_NE(c.At(x + 3, y + 3), kBlack);
    }
    // The red line between the two markers.
    EXPECT_GT(c.Count(kRed, x1 + 4, 95, x2 - 6, 157), 50);
    EXPECT_EQ(c.Count(kRed, 0, 0, x1 - 6, 260), 0);
    // The pointSlots hold the points and their markers; the rest stay reset.
    EXPECT_EQ(c.pointSlots[0].value, 150);
    EXPECT_EQ(c.pointSlots[0].day, DayKey(kToday.addDays(-3)));
    EXPECT_EQ(c.pointSlots[0].box, (GraphRect{x1 - 5, y1 - 5, x1 + 3, y1 + 3}));
    EXPECT_EQ(c.pointSlots[1].box, (GraphRect{x2 - 5, y2 - 5, x2 + 3, y2 + 3}));
    EXPECT_EQ(c.pointSlots[2].box, GraphRect{});
    // Axes and ticks, each line one pixel short of its end.
    EXPECT_EQ(c.At(20, 25), kBlack);
    EXPECT_EQ(c.At(20, 224), kBlack);
    EXPECT_EQ(c.At(224, 225), kBlack);
    EXPECT_EQ(c.At(18, 205), kBlack);
    EXPECT_EQ(c.At(21, 205), kBlack);
    EXPECT_EQ(c.At(22, 205), kWhite);
    EXPECT_EQ(c.At(225, 223), kBlack);
    EXPECT_EQ(c.At(225, 227), kBlack);
    EXPECT_EQ(c.At(225, 228), kWhite);
    // "Avg: 155.0" right-aligned in (170, 20)-(230, 40); date labels under the axis.
    EXPECT_GT(c.NonWhite(170, 20, 230, 40), 10);
    EXPECT_GT(c.NonWhite(5, 232, 55, 242), 10);
    EXPECT_GT(c.NonWhite(190, 232, 240, 242), 10);
}

TEST(GraphPainterTest, ASinglePointHasItsMarkerAtMidHeightAndNoLine) {
    Canvas c;
    c.Draw(Line(7, {{0, 100}}, 95, 105));
    EXPECT_EQ(c.At(220, 120), kBlack);
    EXPECT_EQ(c.At(227, 127), kBlack);
    EXPECT_EQ(c.Count(kRed, 0, 0, 240, 260), 0);
}

TEST(GraphPainterTest, ScaleLabelsByTheTwoVariants) {
    // Body weight 150 to 160: bounds 140 and 170, steps of 3.
    const QStringList weight = CGraphPainter::ScaleLabels(140, 170, true);
    EXPECT_EQ(weight.front(), "140");
    EXPECT_EQ(weight[1], "143");
    EXPECT_EQ(weight.back(), "170");
    // Body fat 10.2 to 12.8: labels from 5 to 17 in steps of 1.2.
    EXPECT_EQ(CGraphPainter::ScaleLabels(5, 17, true),
              (QStringList{"5.0", "6.2", "7.4", "8.6", "9.8", "11.0", "12.2", "13.4", "14.6",
                           "15.8", "17.0"}));
    EXPECT_EQ(CGraphPainter::ScaleLabels(0, 99, true).back(), "99.0");
    EXPECT_EQ(CGraphPainter::ScaleLabels(0, 100, true).back(), "100");
    EXPECT_EQ(CGraphPainter::ScaleLabels(0.5, 99.0, false).back(), "99.0");
    EXPECT_EQ(CGraphPainter::ScaleLabels(0.5, 99.5, false).back(), "100");
}

TEST(GraphPainterTest, WorkoutsPerWeekBarsAndTheSixPerWeekMark) {
    Canvas c;
    c.Draw(Bars({0, 0, 1, 3}, 10, true));
    // Window 4: centre 4 x 212 / 5 + 20 = 189, 26 wide, 60 high from 226 - 60.
    EXPECT_EQ(c.At(189, 166), kBlue);
    EXPECT_EQ(c.At(189, 165), kWhite);
    EXPECT_EQ(c.At(176, 200), kBlue);
    EXPECT_EQ(c.At(201, 200), kBlue);
    EXPECT_EQ(c.At(175, 200), kWhite);
    EXPECT_EQ(c.At(202, 200), kWhite);
    // Window 3: 1 of 10 is 20 pixels.
    EXPECT_EQ(c.At(147, 206), kBlue);
    EXPECT_EQ(c.At(147, 205), kWhite);
    // The mark at 225 - 6 x 200 / 10 = 105, across the plot and over the bars.
    EXPECT_EQ(c.At(30, 105), kGray);
    EXPECT_EQ(c.At(224, 105), kGray);
    EXPECT_EQ(c.At(30, 104), kWhite);
    // The axes over the bars.
    EXPECT_EQ(c.At(189, 225), kBlack);
    // Nothing to tap.
    EXPECT_FALSE(CGraphPainter::PopupAt(c.pointSlots, 189, 190));
}

TEST(GraphPainterTest, FiftyTwoWeeklyBarsAreTwoPixelsWide) {
    std::vector<double> windows(52, 0.0);
    windows[9] = 5;    // window 10: centre 10 x 212 / 53 + 20 = 60
    windows[10] = 10;  // window 11: centre 64
    Canvas c;
    c.Draw(Bars(windows, 10, false));
    EXPECT_EQ(c.At(59, 150), kBlue);
    EXPECT_EQ(c.At(60, 150), kBlue);
    EXPECT_EQ(c.At(58, 150), kWhite);
    EXPECT_EQ(c.At(61, 150), kWhite);
    EXPECT_EQ(c.At(60, 126), kBlue);
    EXPECT_EQ(c.At(60, 125), kWhite);
    EXPECT_EQ(c.At(63, 26), kBlue);
    EXPECT_EQ(c.At(64, 26), kBlue);
    EXPECT_EQ(c.At(65, 150), kWhite);
    EXPECT_EQ(c.Count(kGray, 21, 26, 240, 225), 0);
}

TEST(GraphPainterTest, NoEntriesFoundKeepsTheAxes) {
    Canvas c;
    ReportSeries none;
    none.outcome = ReportSeries::Outcome::NoEntries;
    c.Draw(none);
    EXPECT_GT(c.NonWhite(70, 100, 220, 150), 20);
    EXPECT_EQ(c.At(20, 100), kBlack);
    EXPECT_EQ(c.NonWhite(0, 0, 19, 260), 0);  // no labels
    EXPECT_EQ(c.NonWhite(21, 0, 240, 99), 0);
}

TEST(GraphPainterTest, NothingForNoKindOrError) {
    for (auto outcome : {ReportSeries::Outcome::NoKind, ReportSeries::Outcome::Error}) {
        Canvas c;
        ReportSeries s;
        s.outcome = outcome;
        c.Draw(s);
        EXPECT_EQ(c.NonWhite(0, 0, 240, 260), 0);
    }
}

TEST(GraphPainterTest, TapPopupPlacementAndText) {
    Canvas c;
    c.Draw(Line(7, {{6, 62}, {3, 100}, {1, 150.24}}, 57, 155));
    // Slot 0: today - 6 at x 20, y 202; slot 1 at x 122, y 138; slot 2 at x 190, y 35.
    const GraphRect m0 = c.pointSlots[0].box, m1 = c.pointSlots[1].box, m2 = c.pointSlots[2].box;
    ASSERT_EQ(m0.left, 15);
    // Hit areas grow the marker by 3 pixels on every side.
    EXPECT_TRUE(CGraphPainter::PopupAt(c.pointSlots, m1.left - 3, m1.top - 3));
    EXPECT_TRUE(CGraphPainter::PopupAt(c.pointSlots, m1.right + 2, m1.bottom + 2));
    EXPECT_FALSE(CGraphPainter::PopupAt(c.pointSlots, m1.left - 4, m1.top));
    EXPECT_FALSE(CGraphPainter::PopupAt(c.pointSlots, m1.right + 3, m1.top));

    // Near the left edge: x 0 to 100, above the tap point.
    const int y0 = m0.top + 5;
    auto left = CGraphPainter::PopupAt(c.pointSlots, 20, y0);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->rect, (GraphRect{0, y0 - 25, 100, y0}));
    EXPECT_EQ(left->text, "62.0, 3-12-2026");
    // Right of x 100: ending at the tap point.
    const int y1 = m1.top + 5;
    auto mid = CGraphPainter::PopupAt(c.pointSlots, 124, y1);
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->rect, (GraphRect{24, y1 - 25, 124, y1}));
    EXPECT_EQ(mid->text, "100.0, 3-15-2026");
    // Near the top the popup goes below the tap point.
    ASSERT_EQ(m2.top, 30);
    auto top = CGraphPainter::PopupAt(c.pointSlots, 190, 32);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->rect, (GraphRect{90, 32, 190, 57}));
    EXPECT_EQ(top->text, "150.2, 3-17-2026");

    // Drawn: a black frame, white inside, the text in the middle.
    c.Popup(*left);
    EXPECT_EQ(c.At(0, y0 - 25), kBlack);
    EXPECT_EQ(c.At(99, y0 - 1), kBlack);
    EXPECT_EQ(c.At(3, y0 - 3), kWhite);
    EXPECT_GT(c.NonWhite(10, y0 - 20, 90, y0 - 5), 20);
}

TEST(GraphPainterTest, ResetSlotsHitNothing) {
    GraphPointSlots pointSlots;
    pointSlots[4] = {1, 1, {10, 10, 18, 18}};
    CGraphPainter::ResetSlots(pointSlots);
    for (const CGraphPoint& slot : pointSlots)
        EXPECT_EQ(slot.box, (GraphRect{-1, -1, -2, -2}));
    // Not even the corner pixel, which the reset box grown by 3 would reach.
    EXPECT_FALSE(CGraphPainter::PopupAt(pointSlots, 0, 0));
    EXPECT_FALSE(CGraphPainter::PopupAt(pointSlots, 12, 12));
}

TEST(GraphPainterTest, DateLabelsInTheLocalesShortFormatWhereItFitsElseNumeric) {
    const QLocale before;
    const QFontMetrics label(TahomaFont(7));
    const struct {
        QLocale locale;
        QDate date;
        const char* shown;  // nullptr: whatever fits
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QDate(2026, 3, 8), "3/8/26"},
        {QLocale(QLocale::German, QLocale::Germany), QDate(2026, 3, 8), "08.03.26"},
        // Its short date spells the month: "18 Dec 2026" is wider than the label's room.
        {QLocale::c(), QDate(2026, 12, 28), nullptr},
        // "2026. 12. 28." is too wide.
        {QLocale(QLocale::Hungarian, QLocale::Hungary), QDate(2026, 12, 28), "12.28.2026"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QDate(2026, 12, 28), nullptr},
        {QLocale(QLocale::French, QLocale::France), QDate(2026, 12, 28), nullptr},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        const QString text = CGraphPainter::DateLabel(c.date, label);
        SCOPED_TRACE(c.locale.name().toStdString() + " " + text.toStdString());
        EXPECT_LE(label.horizontalAdvance(text), CGraphPainter::kDateLabelWidth);
        if (c.shown) {
            EXPECT_EQ(text, c.shown);
        }
    }
    // In a font too wide even for that, the year loses its century.
    QFont wide = TahomaFont(7);
    wide.setPixelSize(30);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(CGraphPainter::DateLabel(QDate(2026, 3, 8), QFontMetrics(wide)), "3.8.26");
    QLocale::setDefault(before);
}

TEST(GraphPainterTest, ScaleLabelsKeepClearOfTheWindowsEdgeAndTheTicks) {
    const struct {
        double low, high;
    } bounds[] = {{165, 194}, {0, 99}, {0, 10}, {5.2, 17.8}, {0, 1000}, {140, 170}};
    for (const auto& b : bounds) {
        SCOPED_TRACE(testing::Message() << b.low << " to " << b.high);
        Canvas c;
        QPainter p(&c.image);
        CGraphPainter(p, TahomaFont(8)).DrawLabels(b.low, b.high, true, kToday.addDays(-6), kToday);
        p.end();
        // Between the ticks the labels are drawn; x 0 and x 17 stay white all the way down.
        EXPECT_GT(c.NonWhite(1, 18, 17, 232), 0);
        EXPECT_EQ(c.NonWhite(0, 18, 1, 232), 0);
        EXPECT_EQ(c.NonWhite(17, 18, 18, 232), 0);
    }
}

}  // namespace
}  // namespace zel::test
