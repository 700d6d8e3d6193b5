#include "strength/CSetGridDlg.h"

namespace zel {

CSetGridDlg::CSetGridDlg(Environment& env, IMainWindow& main, QWidget* parent)
    : CDialogBase(env, parent), main_(main) {
    setObjectName(QStringLiteral("CSetGridDlg"));
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
}

void CSetGridDlg::OpenFor(const QDate& day, int exerciseType) {
    day_ = day;
    exerciseType_ = exerciseType;
}

}  // namespace zel
