// The program's own pictures (icons, tab images, toolbar and image-button bitmaps), drawn as SVG
// files compiled into the resources under ":/images/". They are rendered at the logical pixel
// size of the control that shows them, so that a scaled window stays crisp.
// Both functions need a QGuiApplication and must run on the user-interface thread.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace zel {

// Renders ":/images/<name>.svg" stretched over logicalSize * devicePixelRatio device pixels on a
// transparent background; the pixmap carries the ratio, so it paints at logicalSize. Returns a
// null pixmap when the picture does not exist or the size or ratio is not positive.
QPixmap RenderPicture(const QString& name, QSize logicalSize, qreal devicePixelRatio = 1.0);

// Renders the SVG file at path (a resource or a file) the same way, over a background colour.
QPixmap RenderSvg(const QString& path, QSize logicalSize, qreal devicePixelRatio,
                  const QColor& background);

// The picture at 1x, 2x and 3x (or whatever size is asked for), for toolbar buttons and window
// icons, rendered when first shown; null when it does not exist.
QIcon PictureIcon(const QString& name, QSize logicalSize);

}  // namespace zel
