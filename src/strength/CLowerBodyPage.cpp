#include "strength/CLowerBodyPage.h"

namespace zel {

CLowerBodyPage::CLowerBodyPage(Environment& env, IMainWindow& main, QWidget* parent) : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CLowerBodyPage"));
}

}  // namespace zel
