// Dialog units to logical pixels: a full page of 139 x 142 units fills 240 x 260 pixels.
// Every template position goes through these.
#pragma once

#include <QRect>

namespace zel {

int DluToPixelsX(int dlu);
int DluToPixelsY(int dlu);
QRect DluRect(int x, int y, int width, int height);

}  // namespace zel
