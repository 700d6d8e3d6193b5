// The twelve-row set grid of one body part, shown over the pages by the main window.
#pragma once

#include "platform/CDialogBase.h"

namespace zel {

class IMainWindow;

class CSetGridDlg : public CDialogBase {
    Q_OBJECT
public:
    CSetGridDlg(Environment& env, IMainWindow& main, QWidget* parent);

private:
    IMainWindow& main_;
};

}  // namespace zel
