// The upper-body strength page: database A and B of the upper body, and its six body parts.
#pragma once

#include "strength/CStrengthPage.h"

namespace zel {

class CUpperBodyPage : public CStrengthPage {
    Q_OBJECT
public:
    CUpperBodyPage(Environment& env, IMainWindow& main, QWidget* parent);
};

}  // namespace zel
