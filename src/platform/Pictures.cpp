#include "platform/Pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace zel {

namespace {

QString PicturePath(const QString& name) {
    return QStringLiteral(":/images/%1.svg").arg(name);
}

constexpr qreal kIconRatios[] = {1.0, 2.0, 3.0};

// Renders on demand, at the size asked for: a window shows one scale of each icon, and most
// icons (the toolbars of other tabs) are never shown at all.
class PictureIconEngine : public QIconEngine {
public:
    PictureIconEngine(const QString& name, QSize logicalSize)
        : name_(name), logicalSize_(logicalSize) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap pixmap = RenderPicture(name_, size);
        if (mode == QIcon::Normal || mode == QIcon::Active || pixmap.isNull())
            return pixmap;
        // Greyed or selected as the style draws it for any other icon.
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        QStyle* style = QApplication::style();
        return style ? style->generatedIconPixmap(mode, pixmap, &option) : pixmap;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const qreal ratio : kIconRatios)
            sizes << logicalSize_ * ratio;
        return sizes;
    }
    QIconEngine* clone() const override { return new PictureIconEngine(name_, logicalSize_); }
    QString key() const override { return QStringLiteral("zelmora-picture"); }

private:
    QString name_;
    QSize logicalSize_;
};

}  // namespace

QPixmap RenderPicture(const QString& name, QSize logicalSize, qreal devicePixelRatio) {
    return RenderSvg(PicturePath(name), logicalSize, devicePixelRatio, Qt::transparent);
}

QPixmap RenderSvg(const QString& path, QSize logicalSize, qreal devicePixelRatio,
                  const QColor& background) {
    if (logicalSize.isEmpty() || !(devicePixelRatio > 0.0)) {
        return QPixmap();
    }
    const QSize deviceSize(qRound(logicalSize.width() * devicePixelRatio),
                           qRound(logicalSize.height() * devicePixelRatio));
    // Buttons draw their picture at every paint; each size is parsed and drawn once.
    const QString key = QStringLiteral("zelmora-picture:%1:%2x%3:%4")
                            .arg(path)
                            .arg(deviceSize.width())
                            .arg(deviceSize.height())
                            .arg(background.rgba());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        pixmap.setDevicePixelRatio(devicePixelRatio);
        return pixmap;
    }
    // QSvgRenderer warns on a missing file; a missing picture is an expected answer here.
    if (!QFile::exists(path)) {
        return QPixmap();
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return QPixmap();
    }
    pixmap = QPixmap(deviceSize);
    pixmap.fill(background);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn in device pixels before the ratio is set, so the whole pixmap is covered.
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(deviceSize)));
    }
    QPixmapCache::insert(key, pixmap);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon PictureIcon(const QString& name, QSize logicalSize) {
    if (logicalSize.isEmpty() || !QFile::exists(PicturePath(name)))
        return QIcon();
    return QIcon(new PictureIconEngine(name, logicalSize));
}

}  // namespace zel
