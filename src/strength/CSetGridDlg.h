// The twelve-row set grid of one body part, shown over the pages by the main window.
#pragma once

#include <QDate>

#include "platform/CDialogBase.h"

namespace zel {

class IMainWindow;

class CSetGridDlg : public CDialogBase {
    Q_OBJECT
public:
    CSetGridDlg(Environment& env, IMainWindow& main, QWidget* parent);

    // Fills the twelve rows for one body part of a day; the main window then shows the grid.
    void OpenFor(const QDate& day, int exerciseType);

private:
    IMainWindow& main_;
    QDate day_;
    int exerciseType_ = 0;
};

}  // namespace zel
