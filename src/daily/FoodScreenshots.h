// --screenshots: the food page with a few meals and values, and the add-meal dialog.
#pragma once

#include <QString>

namespace zel {

class ISceneWindow;

// The sample day is written inside one store transaction that is rolled back afterwards, so
// that the data folder is left as it was.
void SaveFoodScreenshots(ISceneWindow& main, const QString& dir);

}  // namespace zel
