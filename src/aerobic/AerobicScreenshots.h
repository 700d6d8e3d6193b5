// --screenshots: the aerobic page with a first exercise and its ratings shown, and the page
// showing the day's second exercise.
#pragma once

#include <QString>

namespace zel {

class ISceneWindow;

// The sample exercises are written inside one store transaction that is rolled back afterwards,
// and the ShowBox setting is put back, so that the data folder is left as it was.
void SaveAerobicScreenshots(ISceneWindow& main, const QString& dir);

}  // namespace zel
