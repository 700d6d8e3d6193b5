// The lower-body strength page: database A and B of the lower body, and its six body parts.
#pragma once

#include "strength/CStrengthPage.h"

namespace zel {

class CLowerBodyPage : public CStrengthPage {
    Q_OBJECT
public:
    CLowerBodyPage(Environment& env, IMainWindow& main, QWidget* parent);
};

}  // namespace zel
