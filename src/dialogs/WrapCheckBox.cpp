/*
 * Paints the check box in two steps, the indicator through the style and the text by hand, so that
 * the text can wrap.
 */
#include "dialogs/WrapCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace zel {

void WrapCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    // The box sits beside the first line of the text.
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const int lineHeight = fontMetrics().height();
    // Centres the box on the first line: a line of 15 and a box of 13 give top 1. A box taller
    // than the line stays at 0.
    option.rect =
        QRect(box.left(), qMax(0, (lineHeight - box.height()) / 2), box.width(), box.height());
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    // right() is the box's last pixel, so a box at 0 with width 13 puts the text at 12 + 5 = 17.
    const QRect textRect = rect().adjusted(box.right() + 5, 0, 0, 0);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}

}  // namespace zel
