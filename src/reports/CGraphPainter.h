// Draws a report series onto a QPainter in the page's pixels: the plot spans x 20 to 225 and
// y 25 (top) to 225 (bottom). Rectangles and lines follow the handheld's drawing rules: a
// rectangle (l, t)-(r, b) covers the pixels l..r-1 and t..b-1, a line stops one pixel short of
// its end. The painter keeps nothing between paints; the page owns the point pointSlots that the
// tap popup reads.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "reports/ReportSeries.h"

class QFontMetrics;
class QPainter;

namespace zel {

// A rectangle by its edges, right and bottom outside it.
struct GraphRect {
    int left = -1, top = -1, right = -2, bottom = -2;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const GraphRect&) const = default;
};

// One drawn point: what a tap on its marker shows. Reset: value 0 and a box no tap can hit.
struct CGraphPoint {
    double value = 0;
    FileTime day = 0;
    GraphRect box;
};
using GraphPointSlots = std::array<CGraphPoint, kMaxReportPoints>;

struct GraphPopup {
    GraphRect rect;
    QString text;  // "%.1f, %d-%d-%d": value, month, day, year
};

class CGraphPainter {
public:
    // defaultFont: the page's font, for "No entries found".
    CGraphPainter(QPainter& painter, QFont defaultFont);

    static void ResetSlots(GraphPointSlots& pointSlots);
    // The whole graph of a series as its outcome asks; a line series fills the pointSlots.
    void Draw(const ReportSeries& series, GraphPointSlots& pointSlots);

    void DrawAxes();
    // The value scale (eleven ticks) and the two date labels of the period.
    void DrawLabels(double low, double high, bool wholeNumbers, const QDate& firstDay,
                    const QDate& today);
    void DrawLineSeries(const ReportSeries& series, GraphPointSlots& pointSlots);
    void DrawWeeklyBars(const ReportSeries& series);
    void DrawNoEntries();
    void DrawPopup(const GraphPopup& popup);

    // The popup of a stylus-down at (x, y): of the last slot, in slot order, whose marker grown
    // by 3 pixels holds the point; nullopt when none does.
    static std::optional<GraphPopup> PopupAt(const GraphPointSlots& pointSlots, int x, int y);
    // The date label's room: from x 5 to 55, and from 190 to the window's edge at 240, less a
    // pixel so that today's label does not touch the edge.
    static constexpr int kDateLabelWidth = 49;
    // The value scale's labels keep a pixel from the window's edge and from the ticks at 18.
    static constexpr int kScaleLabelWidth = 16;
    // The date as the locale's short date, or "%d.%d.%d" (month, day, year) when it gives none
    // or its text is wider than kDateLabelWidth in the given font; with a two-digit year when
    // even that is too wide.
    static QString DateLabel(const QDate& date, const QFontMetrics& metrics);
    // The labels' font: Tahoma 7 point, a pixel smaller at a time until each label fits
    // kScaleLabelWidth.
    static QFont ScaleFont(const QStringList& labels);

    // Positions of the Part's formulas, for the painter and its tests.
    static int PointX(int dayIndex, int days);
    static int PointY(double value, double low, double high);
    // The eleven labels of the value scale, from the bottom (low) up to high.
    static QStringList ScaleLabels(double low, double high, bool wholeNumbers);

private:
    void Rectangle(int left, int top, int right, int bottom);
    void Line(int x1, int y1, int x2, int y2);
    void Text(int left, int top, int right, int bottom, int flags, const QString& text);

    QPainter& p_;
    QFont defaultFont_;
    QFont smallFont_;
};

}  // namespace zel
