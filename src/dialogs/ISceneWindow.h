// What the screenshot scenes of the subsystems need of the main window: the window to
// photograph and to parent their dialogs, its tab strip, and the set grid. The scenes reach the
// main window only through this, as the pages reach it through IMainWindow.
#pragma once

#include "dialogs/IMainWindow.h"

class QTabBar;

namespace zel {

class CDialogBase;
class CSetGridDlg;

class ISceneWindow : public IMainWindow {
public:
    // The main window itself (its environment, its picture).
    virtual CDialogBase& Window() = 0;
    virtual QTabBar* TabStrip() const = 0;
    // Made on first use; nullptr before the pages are loaded.
    virtual CSetGridDlg* SetGrid() = 0;
};

}  // namespace zel
