// The food and daily log page.
#pragma once

#include "shell/CPage.h"

namespace zel {

class CFoodLogPage : public CPage {
    Q_OBJECT
public:
    CFoodLogPage(Environment& env, IMainWindow& main, QWidget* parent);
};

}  // namespace zel
