#include "strength/CSetGridDlg.h"

namespace zel {

CSetGridDlg::CSetGridDlg(Environment& env, IMainWindow& main, QWidget* parent)
    : CDialogBase(env, parent), main_(main) {
    setObjectName(QStringLiteral("CSetGridDlg"));
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
}

}  // namespace zel
