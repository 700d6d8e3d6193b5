// --screenshots: the utilities dialog, its help, the restore confirmation and the delete-all
// confirmation. Nothing is backed up, restored or deleted.
#pragma once

#include <QString>

namespace zel {

class CMainDlg;

void SaveUtilitiesScreenshots(CMainDlg& main);

}  // namespace zel
