/*
 * Sets up the strength page for the lower body and names the widget.
 */
#include "strength/CLowerBodyPage.h"

namespace zel {

CLowerBodyPage::CLowerBodyPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CStrengthPage(env, main, parent, BodyRegion::Lower) {
    setObjectName(QStringLiteral("CLowerBodyPage"));
}

}  // namespace zel
