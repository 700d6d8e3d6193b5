/*
 * Scales dialog units by one fixed ratio for each axis, and builds rectangles from their scaled
 * edges.
 */
#include "platform/DialogUnits.h"

namespace zel {

namespace {
// Rounded to nearest, as the platform's MulDiv does.
int Scale(int dlu, int pixels, int units) {
    // Widened before multiplying, so that a large dlu cannot overflow int.
    const long long n = static_cast<long long>(dlu) * pixels;
    // Division truncates toward zero, so the half takes the sign of n: 2 units down give (28 + 4)
    // / 8 = 4, and -2 give -4.
    return static_cast<int>(n >= 0 ? (n + units / 2) / units : (n - units / 2) / units);
}
}  // namespace

int DluToPixelsX(int dlu) {
    return Scale(dlu, 240, 139);
}
int DluToPixelsY(int dlu) {
    return Scale(dlu, 14, 8);
}

QRect DluRect(int x, int y, int width, int height) {
    const int left = DluToPixelsX(x), top = DluToPixelsY(y);
    // Scaling the edges, not the size, lets neighbours meet: y 2 with height 2 runs from 4 to 7,
    // so 3 pixels high, though 2 units alone scale to 4.
    return QRect(left, top, DluToPixelsX(x + width) - left, DluToPixelsY(y + height) - top);
}

}  // namespace zel
