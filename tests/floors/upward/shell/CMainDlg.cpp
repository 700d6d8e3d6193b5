#include "shell/CMainDlg.h"
#include "aerobic/CAerobicPage.h"
