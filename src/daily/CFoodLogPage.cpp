#include "daily/CFoodLogPage.h"

namespace zel {

CFoodLogPage::CFoodLogPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CFoodLogPage"));
}

}  // namespace zel
