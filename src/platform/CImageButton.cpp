#include "platform/CImageButton.h"

#include <QPainter>

#include "platform/Pictures.h"

namespace zel {

CImageButton::CImageButton(const QString& upPicture, const QString& downPicture, QWidget* parent)
    : QAbstractButton(parent), up_(upPicture), down_(downPicture) {
    setFocusPolicy(Qt::TabFocus);
}

void CImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Rendered at the button's own size, so a scaled window stays sharp.
    const QPixmap picture =
        RenderPicture(isDown() ? down_ : up_, size(), painter.device()->devicePixelRatioF());
    if (!picture.isNull())
        painter.drawPixmap(0, 0, picture);
}

}  // namespace zel
