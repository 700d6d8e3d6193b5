#include "overview/CTodayPage.h"

namespace zel {

CTodayPage::CTodayPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CTodayPage"));
}

}  // namespace zel
