// --screenshots: the reports page with sample data: body weight over four weeks, a strength
// series with its filter list open, workouts per week, a tap popup, and "No entries found".
#pragma once

#include <QString>

namespace zel {

class ISceneWindow;

// The sample records are written inside one store transaction that is rolled back afterwards,
// so that the data folder is left as it was; the page is left with no kind chosen.
void SaveReportScreenshots(ISceneWindow& main, const QString& dir);

}  // namespace zel
