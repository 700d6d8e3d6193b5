// The main window's size and place on the desktop: the whole-number scale at which the
// handheld's 320-pixel-high window fills about two thirds of a large screen, and the position
// the window had when it was last closed (kept in the settings).
#pragma once

#include <QString>

class QWidget;

namespace zel {

class RegistryValues;

inline const QString kWindowPosValue = QStringLiteral("WindowPos");

// The scale for a screen of this height in logical pixels: the largest whole number at which
// the window takes at most two thirds of it, and 1 on small screens.
int ScaleForScreenHeight(int screenHeight);

// For main() before the QApplication exists: the scale for the primary screen, found by a short
// probe of the display (argv is not changed). 1 when there is no screen to measure.
int ScaleForPrimaryScreen(int argc, char** argv);

// Moves the window to the saved position when that position is on a screen now; otherwise the
// window keeps the place the desktop gives it. Call before the window is first shown.
void RestoreWindowPosition(QWidget& window, const RegistryValues& registry);
// Keeps the window's position for the next start. False when the settings could not be written.
// Does nothing where the desktop does not tell windows where they are (Wayland).
bool SaveWindowPosition(const QWidget& window, RegistryValues& registry);

}  // namespace zel
