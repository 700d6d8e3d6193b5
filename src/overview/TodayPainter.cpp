/*
 * Paints the today page at fixed pixel positions, 240 wide. The order is also the stacking: the
 * band lies under the date, and the user line goes over the pictures. The font is painter state
 * shared by the texts that follow it, so moving a text to another group changes its size.
 */
#include "overview/TodayPainter.h"

#include <QPainter>

#include "dialogs/CImageFile.h"
#include "overview/OverviewRecords.h"
#include "platform/Fonts.h"

namespace zel {

namespace {

// (left, top)-(right, bottom) with right and bottom outside, as the page's coordinates are given.
QRect Span(int left, int top, int right, int bottom) {
    // Span(0, 28, 240, 53) covers rows 28 to 52, which is 25 pixels.
    return QRect(left, top, right - left, bottom - top);
}

// Text with its own background behind it, as the page draws every text.
void DrawText(QPainter& p, const QRect& rect, int flags, const QString& text, const QColor& ink,
              const QColor& background) {
    p.setPen(ink);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(background);
    p.drawText(rect, flags, text);
}

}  // namespace

void TodayPainter::Paint(QPainter& p, const TodayView& view) const {
    // Pen, font and background are changed below; the caller gets them back at restore.
    p.save();
    // A line 25 pixels wide along y 40.
    p.fillRect(Span(0, 28, 240, 53), kBandColour);

    p.setFont(TahomaFontPixels(11, true));
    DrawText(p, Span(0, 40, 240, 60), Qt::AlignHCenter | Qt::AlignTop, view.date, Qt::white,
             kBandColour);

    const int wrap = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    p.setFont(TahomaFontPixels(14, true));
    DrawText(p, Span(44, 60, 235, 75), wrap, QStringLiteral("Today's workout:"), Qt::black,
             Qt::white);
    DrawText(p, Span(44, 105, 235, 120), wrap, QStringLiteral("My next meal:"), Qt::black,
             Qt::white);
    DrawText(p, Span(44, 150, 235, 165), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("My goals:"),
             Qt::black, Qt::white);

    p.setFont(TahomaFont(8));
    // Cutting twice does no harm: a cut text has 28 characters, and a second cut keeps the same 25
    // and adds the same dots.
    DrawText(p, Span(44, 75, 235, 90), wrap, CutSummary(view.workout), Qt::black, Qt::white);
    DrawText(p, Span(44, 120, 235, 160), wrap, view.meal, Qt::black, Qt::white);

    DrawPictureFile(p, folders_, QStringLiteral("today.bmp"), 0, 0);
    DrawPictureFile(p, folders_, QStringLiteral("workout.bmp"), 6, 55);
    DrawPictureFile(p, folders_, QStringLiteral("food.bmp"), 6, 105);
    DrawPictureFile(p, folders_, QStringLiteral("goals.bmp"), 6, 150);

    p.setFont(TahomaFontPixels(11, true));
    DrawText(p, Span(0, 0, 240, 30), Qt::AlignRight | Qt::AlignTop,
             QStringLiteral("User: ") + view.userName, Qt::white, kBandColour);
    p.restore();
}

}  // namespace zel
