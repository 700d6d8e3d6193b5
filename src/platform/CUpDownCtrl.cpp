/*
 * Draws two stacked arrow buttons and steps a number by one for each left press. The press picks
 * the direction from the half that was hit and calls Step, which prefers the number in the buddy
 * box over the stored position, writes the result back and emits stepped. The stored position is
 * an integer, so a fraction survives only in the buddy's text.
 */
#include "platform/CUpDownCtrl.h"

#include "platform/NumberExchange.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zel {

CUpDownCtrl::CUpDownCtrl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

// Bounds may come in either order, because std::clamp needs the lower one first: (10, 0) becomes 0
// to 10. Moving the position into range neither rewrites the buddy nor emits stepped.
void CUpDownCtrl::SetRange(int lower, int upper) {
    lower_ = std::min(lower, upper);
    upper_ = std::max(lower, upper);
    pos_ = std::clamp(pos_, lower_, upper_);
}

void CUpDownCtrl::Step(int delta) {
    double next = std::clamp(pos_ + delta, lower_, upper_);
    if (buddy_) {
        double shown = 0.0;
        // A number in the box is where the arrows start, fraction and all.
        if (!buddy_->text().trimmed().isEmpty() && ParseNumber(buddy_->text(), &shown)) {
            // Rounding against the direction first makes the step land on the neighbouring whole
            // number: 7.2 down is 8 - 1 = 7, and 7.2 up is 7 + 1 = 8.
            if (whole_)
                shown = delta > 0 ? std::floor(shown) : std::ceil(shown);
            next = std::clamp(shown + delta, double(lower_), double(upper_));
        }
        buddy_->setText(FormatNumber(next));
    }
    // Updated after the buddy's text, so a textChanged handler still sees the old Pos(). A shown
    // 63.5 is stored and emitted as 63.
    pos_ = static_cast<int>(std::trunc(next));
    emit stepped(pos_);
}

void CUpDownCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal half = r.height() / 2;
    for (int part = 0; part < 2; ++part) {
        const QRectF box(r.left(), r.top() + part * half, r.width(), half);
        const bool down = pressed_ == (part == 0 ? 1 : -1);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setBrush(down ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xEC, 0xEC, 0xEC));
        p.drawRect(box);
        const QPointF c = box.center();
        // Half the arrow's width, taken from the shorter side: a 20 by 10 half gives 3, so the
        // arrow is 6 wide and 3 high.
        const qreal w = std::min(box.width(), box.height()) * 0.3;
        QPainterPath arrow;
        if (part == 0) {
            arrow.moveTo(c.x() - w, c.y() + w / 2);
            arrow.lineTo(c.x() + w, c.y() + w / 2);
            arrow.lineTo(c.x(), c.y() - w / 2);
        } else {
            arrow.moveTo(c.x() - w, c.y() - w / 2);
            arrow.lineTo(c.x() + w, c.y() - w / 2);
            arrow.lineTo(c.x(), c.y() + w / 2);
        }
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? Qt::black : Qt::gray);
        p.drawPath(arrow);
    }
}

void CUpDownCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = event->position().y() < height() / 2.0 ? 1 : -1;
    update();
    Step(pressed_);
}

void CUpDownCtrl::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = 0;
    update();
}

}  // namespace zel
