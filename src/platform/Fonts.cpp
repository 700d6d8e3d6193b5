#include "platform/Fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace zel {

void LoadHandheldFonts() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;
    for (const char* path :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        if (QFile::exists(QString::fromLatin1(path)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    }
}

QFont HandheldFont(const QString& family, int pointSize, bool bold) {
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    // Point sizes are of the 96 dpi screen; the window works in its logical pixels.
    font.setPixelSize(qMax(1, (pointSize * 96 + 36) / 72));
    font.setBold(bold);
    return font;
}

QFont TahomaFontPixels(int pixelHeight, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    // A cell height holds ascent and descent: Tahoma's em is 2048 of its 2472 units.
    font.setPixelSize(qMax(1, (pixelHeight * 2048 + 1236) / 2472));
    font.setBold(bold);
    return font;
}

}  // namespace zel
