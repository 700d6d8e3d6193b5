// --screenshots: both strength pages with a few recorded sets, and the set grid open on Chest.
#pragma once

#include <QString>

namespace zel {

class ISceneWindow;

// The sample sets are written inside one store transaction that is rolled back afterwards, so
// that the data folder is left as it was.
void SaveStrengthScreenshots(ISceneWindow& main, const QString& dir);

}  // namespace zel
