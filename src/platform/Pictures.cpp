#include "platform/Pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace zel {

namespace {

QString PicturePath(const QString& name) {
    return QStringLiteral(":/images/%1.svg").arg(name);
}

}  // namespace

QPixmap RenderPicture(const QString& name, QSize logicalSize, qreal devicePixelRatio) {
    if (logicalSize.isEmpty() || !(devicePixelRatio > 0.0)) {
        return QPixmap();
    }
    const QString path = PicturePath(name);
    // QSvgRenderer warns on a missing file; a missing picture is an expected answer here.
    if (!QFile::exists(path)) {
        return QPixmap();
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return QPixmap();
    }
    const QSize deviceSize(qRound(logicalSize.width() * devicePixelRatio),
                           qRound(logicalSize.height() * devicePixelRatio));
    QPixmap pixmap(deviceSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn in device pixels before the ratio is set, so the whole pixmap is covered.
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(deviceSize)));
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon PictureIcon(const QString& name, QSize logicalSize) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        const QPixmap pixmap = RenderPicture(name, logicalSize, ratio);
        if (pixmap.isNull()) {
            return QIcon();
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace zel
