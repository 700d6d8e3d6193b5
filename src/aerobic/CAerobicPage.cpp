#include "aerobic/CAerobicPage.h"

namespace zel {

CAerobicPage::CAerobicPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CAerobicPage"));
}

void CAerobicPage::SaveCurrentExercise() {}

}  // namespace zel
