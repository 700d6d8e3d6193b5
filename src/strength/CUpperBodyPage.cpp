#include "strength/CUpperBodyPage.h"

namespace zel {

CUpperBodyPage::CUpperBodyPage(Environment& env, IMainWindow& main, QWidget* parent) : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CUpperBodyPage"));
}

}  // namespace zel
