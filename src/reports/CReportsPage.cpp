#include "reports/CReportsPage.h"

namespace zel {

CReportsPage::CReportsPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CReportsPage"));
}

}  // namespace zel
