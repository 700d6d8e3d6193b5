// The reports page: graphs over the past week, four weeks, twelve weeks or year.
#pragma once

#include "shell/CPage.h"

namespace zel {

class CReportsPage : public CPage {
    Q_OBJECT
public:
    CReportsPage(Environment& env, IMainWindow& main, QWidget* parent);
};

}  // namespace zel
