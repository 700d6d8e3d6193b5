#include "utilities/UtilitiesScreenshots.h"

#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "shell/CConfirmDlg.h"
#include "shell/CMainDlg.h"
#include "utilities/BackupRestore.h"
#include "utilities/CUtilitiesDlg.h"
#include "utilities/CsvExport.h"
#include "utilities/DeleteAll.h"

namespace zel {

namespace {

// The confirmations as the operations show them; the unattended host pictures each and presses
// OK, which the callers here ignore.
void Picture(CMainDlg& main, QWidget* parent, const QString& name, const QString& text,
             bool requireYes) {
    CConfirmDlg confirm(main.Env(), parent);
    confirm.setObjectName(name);
    confirm.SetMessage(text);
    confirm.SetRequireYes(requireYes);
    main.Env().modal.RunModal(confirm);
}

}  // namespace

void SaveUtilitiesScreenshots(CMainDlg& main) {
    CUtilitiesDlg utilities(main.Env(), main, &main);
    main.Env().modal.RunModal(utilities);
    Picture(main, &utilities, QStringLiteral("CConfirmDlg_utilitiesHelp"), utilities.HelpText(),
            false);
    Picture(main, &utilities, QStringLiteral("CConfirmDlg_restore"),
            RestoreConfirmText(main.User().DisplayName(),
                               BackupPath(main.Env().folders.documents, main.User().DisplayName())),
            false);
    Picture(main, &utilities, QStringLiteral("CConfirmDlg_deleteAll"), DeleteAllConfirmText(),
            true);
    Picture(main, &utilities, QStringLiteral("CConfirmDlg_export"),
            ExportConfirmText(main.Env().folders.documents), false);
}

}  // namespace zel
