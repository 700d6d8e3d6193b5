/*
 * Passes the upper region to CStrengthPage and sets the object name, nothing more.
 */
#include "strength/CUpperBodyPage.h"

namespace zel {

CUpperBodyPage::CUpperBodyPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CStrengthPage(env, main, parent, BodyRegion::Upper) {
    setObjectName(QStringLiteral("CUpperBodyPage"));
}

}  // namespace zel
