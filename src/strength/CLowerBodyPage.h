// The lower-body strength page.
#pragma once

#include "shell/CPage.h"

namespace zel {

class CLowerBodyPage : public CPage {
    Q_OBJECT
public:
    CLowerBodyPage(Environment& env, IMainWindow& main, QWidget* parent);
};

}  // namespace zel
