// The main window started as the program starts it, the initializing dialog's timer firing at once.
#pragma once

#include "shell/CInitDlg.h"
#include "shell/CMainDlg.h"
#include "support/UiEnv.h"

namespace zel::test {

struct StartedMain {
    explicit StartedMain(UiEnv& u) : main(u.env()) {
        u.registry().SetDword("DontShow", 1);  // the first-start notices were seen before
        u.host().Expect<CInitDlg>([](CInitDlg& init) { init.FireTimer(); });
        main.InitDialog();
    }
    CMainDlg main;
};

}  // namespace zel::test
