// The first paint of a widget: what start-up leaves until the window shows runs from there.
// With ZELMORA_FIRST_PAINT_PROBE set (the start-up benchmark, bench/startup), the first paint
// prints "first-paint <peak resident kB>" on standard output and closes the window as its close
// box does, so that the program ends as after a day's use.
#pragma once

#include <functional>

class QWidget;

namespace zel {

// then runs once, from the event loop, after widget's first paint has run.
void WatchFirstPaint(QWidget* widget, std::function<void()> then);

}  // namespace zel
