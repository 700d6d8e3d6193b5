/*
 * Makes a dialog usable as a page embedded in its parent.
 */
#include "shell/CPage.h"

namespace zel {

CPage::CPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CDialogBase(env, parent), main_(main) {
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
}

}  // namespace zel
