// Fonts by name and point size as the handheld draws them (96 dots per inch on a 240 x 320
// screen). "Tahoma" is the installed Tahoma, else the platform's sans serif.
#pragma once

#include <QFont>

namespace zel {

// Registers the Tahoma files of the system, if any; call once after the application starts.
void LoadHandheldFonts();
QFont HandheldFont(const QString& family, int pointSize, bool bold = false);
inline QFont TahomaFont(int pointSize, bool bold = false) {
    return HandheldFont(QStringLiteral("Tahoma"), pointSize, bold);
}
// A font given by its cell height in pixels, as the templates give some.
QFont TahomaFontPixels(int pixelHeight, bool bold = false);

}  // namespace zel
