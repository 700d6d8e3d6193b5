// --screenshots: the utilities dialog, its help, the restore confirmation and the delete-all
// confirmation. Nothing is backed up, restored or deleted.
#pragma once

#include <QString>

namespace zel {

class ISceneWindow;

void SaveUtilitiesScreenshots(ISceneWindow& main);

}  // namespace zel
