// The month calendar of trained days.
#pragma once

#include "shell/CPage.h"

namespace zel {

class CCalendarPage : public CPage {
    Q_OBJECT
public:
    CCalendarPage(Environment& env, IMainWindow& main, QWidget* parent);
};

}  // namespace zel
