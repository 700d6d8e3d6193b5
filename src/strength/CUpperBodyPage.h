// The upper-body strength page.
#pragma once

#include "shell/CPage.h"

namespace zel {

class CUpperBodyPage : public CPage {
    Q_OBJECT
public:
    CUpperBodyPage(Environment& env, IMainWindow& main, QWidget* parent);
};

}  // namespace zel
