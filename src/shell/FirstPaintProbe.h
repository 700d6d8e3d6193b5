// Start-up measurement: with ZELMORA_FIRST_PAINT_PROBE set, the first paint of the watched widget
// prints "first-paint <peak resident kB>" on standard output and ends the process at once. The
// start-up benchmark (bench/startup) reads that line.
#pragma once

class QWidget;

namespace zel {

void WatchFirstPaint(QWidget* widget);

}  // namespace zel
