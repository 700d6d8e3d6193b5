// The aerobic page: up to three exercises of a day.
#pragma once

#include "shell/CPage.h"

namespace zel {

class CAerobicPage : public CPage {
    Q_OBJECT
public:
    CAerobicPage(Environment& env, IMainWindow& main, QWidget* parent);

    // Stores the exercise being shown; run when the page is left and at Exit.
    void SaveCurrentExercise();
};

}  // namespace zel
