// The mouse wheel changes a value box (a drop-down, a spin, date or time box, a slider) only
// while that box has the focus. Over any other value box the wheel goes to what holds the box,
// so a page or the set grid scrolls instead of a value changing under the pointer. One guard
// serves the whole application; every dialog installs it on creation.
#pragma once

class QWidget;

namespace zel {

void InstallWheelGuard();
// The value box that a wheel over widget would change; nullptr when there is none.
QWidget* WheelValueBox(QWidget* widget);

}  // namespace zel
