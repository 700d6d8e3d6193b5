// The today page: the day's workouts, the next meal, the goals and the user.
#pragma once

#include "shell/CPage.h"

namespace zel {

class CTodayPage : public CPage {
    Q_OBJECT
public:
    CTodayPage(Environment& env, IMainWindow& main, QWidget* parent);
};

}  // namespace zel
