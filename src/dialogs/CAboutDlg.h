// The about dialog (template 169): the figure logo at the top right, the program's name and
// its version text.
#pragma once

#include "platform/CDialogBase.h"

namespace zel {

class CAboutDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 169;
    static constexpr int kBmpLogo = 170;

    CAboutDlg(Environment& env, QWidget* parent);
};

}  // namespace zel
