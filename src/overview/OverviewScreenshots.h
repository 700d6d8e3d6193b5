// --screenshots: the today page with a workout summary, a next meal and goals; the calendar of a
// month with every kind of icon, minutes and today marked; the choose-workout dialog.
#pragma once

#include <QString>

namespace zel {

class ISceneWindow;

// The sample workouts and meals are written inside one store transaction that is rolled back
// afterwards; sample goals are written only when there is no goals file, and removed again.
void SaveOverviewScreenshots(ISceneWindow& main, const QString& dir);

}  // namespace zel
