// --screenshots: after start-up, pictures every page and every dialog that can be opened.
#pragma once

#include <QString>

namespace zel {

class CMainDlg;

// Saves the pages (tab by tab, as the user chooses them) and the dialogs into dir, then exits
// the main window. Dialogs opened through an unattended modal host picture themselves.
void RunScreenshotTour(CMainDlg& main, const QString& dir);

}  // namespace zel
