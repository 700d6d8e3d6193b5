/*
 * Paints one report graph at fixed pixel positions and finds the popup for a point on it. Draw
 * chooses by the series' outcome between bare axes with a message, a curve and weekly bars. The
 * curve records value, day and box of its points in the caller's slots; PopupAt later searches
 * those slots, and DrawPopup paints what it returns. Draw does not clear the slots, so ResetSlots
 * must run before a new graph, or boxes of the old one still answer.
 */
#include "reports/CGraphPainter.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "platform/Fonts.h"
#include "store/DayKey.h"

namespace zel {

namespace {

// The plot is 205 pixels wide and 200 high. PointX, PointY, the tick spacing and the bars use
// these sizes as plain numbers, so a change here must be made there too.
constexpr int kLeft = 20, kRight = 225, kTop = 25, kBottom = 225;
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGray(132, 132, 132);

}  // namespace

CGraphPainter::CGraphPainter(QPainter& painter, QFont defaultFont)
    : p_(painter), defaultFont_(std::move(defaultFont)), smallFont_(TahomaFont(7)) {
    // Shapes are placed to the pixel, and smoothing would blur their edges; only text is smoothed.
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
}

void CGraphPainter::ResetSlots(GraphPointSlots& pointSlots) {
    pointSlots.fill(CGraphPoint{});
}

int CGraphPainter::PointX(int dayIndex, int days) {
    // The first day falls on x 20 and the last, days - 1, on 225. With 31 days, index 15 gives 15
    // / 30 * 205 = 102.5, cut to 102, so x 122. Needs at least 2 days.
    return kLeft + static_cast<int>(std::trunc(static_cast<double>(dayIndex) / (days - 1) * 205));
}

int CGraphPainter::PointY(double value, double low, double high) {
    // A value of 75 between 50 and 100 gives 100, so y 125. When low equals high the division
    // yields no finite number, and the point goes to the base line.
    double offset = std::trunc((value - low) / (high - low) * 200);
    // Stored values are not trusted to keep the arithmetic finite.
    if (!std::isfinite(offset))
        offset = 0;
    // Clamped before the cast, because converting a double beyond int's range is undefined. Values
    // outside low to high still land outside the plot.
    return kBottom - static_cast<int>(std::clamp(offset, -100000.0, 100000.0));
}

QStringList CGraphPainter::ScaleLabels(double low, double high, bool wholeNumbers) {
    const double step = (high - low) * 0.1;
    // Decimals go once the top reaches 100, or passes 99 for other numbers. A scale from 0 to 10
    // reads 0.0, 1.0 up to 10.0; one from 50 to 100 reads 50, 55 up to 100.
    const bool noDecimals = wholeNumbers ? high >= 100 : high > 99.0;
    QStringList labels;
    double label = low;
    for (int i = 0; i < 11; ++i) {
        labels << QString::asprintf(noDecimals ? "%.0f" : "%.1f", label);
        label += step;
    }
    return labels;
}

void CGraphPainter::Rectangle(int left, int top, int right, int bottom) {
    // Right and bottom are exclusive, so anything less than a pixel wide or high has nothing to
    // draw.
    if (right - left < 1 || bottom - top < 1)
        return;
    // A 1-pixel cosmetic pen outlines QRect(x, y, w, h) over w + 1 by h + 1 pixels.
    p_.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void CGraphPainter::Line(int x1, int y1, int x2, int y2) {
    // The end pixel stays undrawn.
    const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
    if (dx == 0 && dy == 0)
        return;
    // Taking a pixel off both ends' coordinates would change the slope of a slanted line, so it is
    // drawn to its given end.
    if (dx != 0 && dy != 0) {
        p_.drawLine(x1, y1, x2, y2);
        return;
    }
    // dx and dy are the direction as -1, 0 or 1: from x 18 to 22 the pixels 18 to 21 are drawn.
    p_.drawLine(x1, y1, x2 - dx, y2 - dy);
}

void CGraphPainter::Text(int left, int top, int right, int bottom, int flags, const QString& text) {
    p_.drawText(QRect(left, top, right - left, bottom - top), flags, text);
}

void CGraphPainter::DrawAxes() {
    p_.setPen(QPen(Qt::black, 0));
    Line(kLeft, kTop, kLeft, kBottom);
    Line(kLeft, kBottom, kRight, kBottom);
}

// Tries the locale's form, then month.day.year, then a two-digit year, and takes the first that
// fits. The metrics must belong to the font the label is drawn in.
QString CGraphPainter::DateLabel(const QDate& date, const QFontMetrics& metrics) {
    const QString text = QLocale().toString(date, QLocale::ShortFormat);
    // A locale's short date may spell the month or the whole year; the label has 50 pixels.
    if (!text.isEmpty() && metrics.horizontalAdvance(text) <= kDateLabelWidth)
        return text;
    const QString numeric = QString::asprintf("%d.%d.%d", date.month(), date.day(), date.year());
    if (metrics.horizontalAdvance(numeric) <= kDateLabelWidth)
        return numeric;
    // "12.28.2026" is a pixel too wide in Tahoma; the year's century is the part to spare.
    return QString::asprintf("%d.%d.%02d", date.month(), date.day(), date.year() % 100);
}

QFont CGraphPainter::ScaleFont(const QStringList& labels) {
    // The 7 point labels, smaller where one of them would touch the window's edge or the ticks.
    QFont font = TahomaFont(7);
    // Starts at 9 pixels, which is 7 points, and goes down to 6. The size 6 is kept even if a
    // label is still too wide. All labels share one size.
    for (int pixels = font.pixelSize(); pixels > 5; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (std::all_of(labels.begin(), labels.end(), [&metrics](const QString& label) {
                return metrics.horizontalAdvance(label) <= kScaleLabelWidth;
            }))
            break;
    }
    return font;
}

void CGraphPainter::DrawLabels(double low, double high, bool wholeNumbers, const QDate& firstDay,
                               const QDate& today) {
    p_.setPen(QPen(Qt::black, 0));
    const QStringList labels = ScaleLabels(low, high, wholeNumbers);
    p_.setFont(ScaleFont(labels));
    for (int i = 0; i < 11; ++i) {
        // Label 0, the low end, sits at y 225 and label 10 at y 25, a tenth of the plot height
        // apart.
        const int y = kBottom - 20 * i;
        Line(18, y, 22, y);
        Text(0, y - 5, 18, y + 5, Qt::AlignCenter, labels[i]);
    }
    p_.setFont(smallFont_);
    for (int x : {kLeft, kRight})
        Line(x, 223, x, 228);
    const QFontMetrics metrics(smallFont_);
    Text(5, 232, 55, 242, Qt::AlignLeft | Qt::AlignTop, DateLabel(firstDay, metrics));
    Text(190, 232, 260, 242, Qt::AlignLeft | Qt::AlignTop, DateLabel(today, metrics));
}

void CGraphPainter::DrawLineSeries(const ReportSeries& series, GraphPointSlots& pointSlots) {
    // The labels run from labelLow to labelHigh, while the curve is scaled by low and high.
    DrawLabels(series.labelLow, series.labelHigh, series.wholeNumberLabels, series.firstDay,
               series.today);
    QPolygon line;
    for (const ReportPoint& point : series.points)
        line << QPoint(PointX(point.dayIndex, series.days),
                       PointY(point.value, series.low, series.high));
    p_.setPen(QPen(kRed, 2));
    // A single point makes no line; its box below still shows it.
    if (line.size() > 1)
        p_.drawPolyline(line);

    p_.setPen(QPen(Qt::black, 0));
    p_.setFont(smallFont_);
    Text(170, 20, 230, 40, Qt::AlignRight | Qt::AlignTop,
         QString::asprintf("Avg: %.1f", series.average));

    p_.setBrush(Qt::white);
    // Points beyond the number of slots stay part of the curve but get no box and no popup. The
    // polygon was filled in the order of the points, so one index serves both.
    for (std::size_t i = 0; i < series.points.size() && i < pointSlots.size(); ++i) {
        const QPoint at = line[static_cast<int>(i)];
        // Eight pixels each way with the far edges exclusive: a point at x 122 gets a box over 117
        // to 124.
        const GraphRect box{at.x() - 5, at.y() - 5, at.x() + 3, at.y() + 3};
        Rectangle(box.left, box.top, box.right, box.bottom);
        pointSlots[i] = {series.points[i].value, series.points[i].day, box};
    }
    // Put back so that shapes drawn later are not filled white.
    p_.setBrush(Qt::NoBrush);
}

void CGraphPainter::DrawWeeklyBars(const ReportSeries& series) {
    const int weeks = series.weeks;
    // With 4 weeks a bar is 26 pixels wide and the centres lie at 62, 104, 147 and 189, leaving
    // gaps between them. weeks must be at least 1.
    const int width = 104 / weeks, half = width / 2;
    for (int k = 1; k <= weeks; ++k) {
        // Multiplied before dividing, since integer division first would lose the fraction and
        // shift the bars.
        const int xc = k * 212 / (weeks + 1) + 20;
        const double value = series.windows[static_cast<std::size_t>(k - 1)];
        // The tallest bar has the full 200 pixels. A value of 3 with a maximum of 6 gives h 100
        // and top 126, so the fill covers rows 126 to 224 and ends just above the axis.
        const int h = static_cast<int>(std::trunc(value * 200 / series.maximum));
        const int top = 226 - h;
        // Blue pen and brush alike: the bar is the filled rectangle.
        if (h > 1)
            p_.fillRect(QRect(xc - half, top, 2 * half, kBottom - top), kBlue);
    }
    if (series.sixPerWeekMark) {
        // With a maximum of 10 the mark lies 120 pixels up, at y 105. It is drawn after the bars
        // and so crosses over them.
        const int y6 = kBottom - static_cast<int>(std::trunc(6 * 200 / series.maximum));
        p_.setPen(QPen(kGray, 0));
        Line(kLeft, y6, kRight, y6);
    }
    DrawLabels(0, series.labelHigh, true, series.firstDay, series.today);
    // Last, so that the axes stay visible over the bars; for a curve they come first and the curve
    // covers them.
    DrawAxes();
}

void CGraphPainter::DrawNoEntries() {
    p_.setPen(QPen(Qt::black, 0));
    p_.setFont(defaultFont_);
    Text(70, 100, 220, 150, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("No entries found"));
}

void CGraphPainter::Draw(const ReportSeries& series, GraphPointSlots& pointSlots) {
    switch (series.outcome) {
        case ReportSeries::Outcome::NoEntries:
            DrawAxes();
            DrawNoEntries();
            break;
        case ReportSeries::Outcome::Line:
            DrawAxes();
            DrawLineSeries(series, pointSlots);
            break;
        case ReportSeries::Outcome::Bars:
            DrawWeeklyBars(series);
            break;
        // Any other outcome leaves the page as it was.
        default:
            break;
    }
}

std::optional<GraphPopup> CGraphPainter::PopupAt(const GraphPointSlots& pointSlots, int x, int y) {
    std::optional<GraphPopup> popup;
    // The search does not stop at the first hit: where boxes overlap, the last slot wins, which is
    // also the box painted on top.
    for (const CGraphPoint& slot : pointSlots) {
        // A reset box grown by 3 would reach the page's corner pixel.
        if (slot.box.right <= slot.box.left)
            continue;
        const GraphRect hit{slot.box.left - 3, slot.box.top - 3, slot.box.right + 3,
                            slot.box.bottom + 3};
        if (!hit.Contains(x, y))
            continue;
        // Opens to the right edge of 100 in the left part, else leftward from the pointer. At
        // (150, 120) it covers 50 to 150 across and 95 to 120 down.
        GraphRect r = x <= 100 ? GraphRect{0, y - 25, 100, y} : GraphRect{x - 100, y - 25, x, y};
        // Near the top the popup goes below the pointer instead: at y 40 it spans 40 to 65, not 15
        // to 40.
        if (y < 50) {
            r.top += 25;
            r.bottom += 25;
        }
        // A day that cannot be converted still gives a popup, with the date parts of a default
        // BrokenDownTime.
        const auto t = FromFileTime(slot.day).value_or(BrokenDownTime{});
        popup =
            GraphPopup{r, QString::asprintf("%.1f, %d-%d-%d", slot.value, t.month, t.day, t.year)};
    }
    return popup;
}

void CGraphPainter::DrawPopup(const GraphPopup& popup) {
    p_.setPen(QPen(Qt::black, 0));
    p_.setBrush(Qt::white);
    // The white box goes first, as it covers the graph beneath and would cover the text too.
    Rectangle(popup.rect.left, popup.rect.top, popup.rect.right, popup.rect.bottom);
    p_.setBrush(Qt::NoBrush);
    p_.setFont(smallFont_);
    Text(popup.rect.left, popup.rect.top, popup.rect.right, popup.rect.bottom, Qt::AlignCenter,
         popup.text);
}

}  // namespace zel
