#include "overview/CCalendarPage.h"

namespace zel {

CCalendarPage::CCalendarPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CCalendarPage"));
}

}  // namespace zel
