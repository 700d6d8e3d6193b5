#include "dialogs/CPage.h"
#include "shell/CMainDlg.h"
