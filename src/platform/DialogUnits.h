// Dialog units to logical pixels. Across, a full page of 139 units fills the 240 pixels. Down,
// a unit is 1.75 pixels (a dialog base height of 14 pixels): the templates' lower controls, at
// up to 140 units, end above the tab strip at y 247, and a field placed under a heading painted
// down to y 165 (at 95 units) starts below it. Every template position goes through these.
#pragma once

#include <QRect>

namespace zel {

int DluToPixelsX(int dlu);
int DluToPixelsY(int dlu);
QRect DluRect(int x, int y, int width, int height);

}  // namespace zel
