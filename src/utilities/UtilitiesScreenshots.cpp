/*
 * Builds the utilities dialog and four confirmations one after another and runs each through the
 * modal host of the window's environment. The texts come from the same functions the real
 * operations use, but none of those operations is called.
 */
#include "utilities/UtilitiesScreenshots.h"

#include "dialogs/CConfirmDlg.h"
#include "dialogs/ISceneWindow.h"
#include "platform/CDialogBase.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "utilities/BackupRestore.h"
#include "utilities/CUtilitiesDlg.h"
#include "utilities/CsvExport.h"
#include "utilities/DeleteAll.h"

namespace zel {

namespace {

// The confirmations as the operations show them; the unattended host pictures each and presses
// OK, which the callers here ignore.
void Picture(ISceneWindow& main, QWidget* parent, const QString& name, const QString& text,
             bool requireYes) {
    CConfirmDlg confirm(main.Window().Env(), parent);
    // All four are of one class, so the object name is what tells them apart.
    confirm.setObjectName(name);
    confirm.SetMessage(text);
    confirm.SetRequireYes(requireYes);
    main.Window().Env().modal.RunModal(confirm);
}

}  // namespace

void SaveUtilitiesScreenshots(ISceneWindow& main) {
    // Stays alive after its own run because the confirmations below take it as their parent.
    CUtilitiesDlg utilities(main.Window().Env(), main, &main.Window());
    main.Window().Env().modal.RunModal(utilities);
    Picture(main, &utilities, QStringLiteral("CConfirmDlg_utilitiesHelp"), utilities.HelpText(),
            false);
    // The backup path is only worked out for the text.
    Picture(main, &utilities, QStringLiteral("CConfirmDlg_restore"),
            RestoreConfirmText(
                main.User().DisplayName(),
                BackupPath(main.Window().Env().folders.documents, main.User().DisplayName())),
            false);
    // Requires the typed yes, as DeleteAll does.
    Picture(main, &utilities, QStringLiteral("CConfirmDlg_deleteAll"), DeleteAllConfirmText(),
            true);
    Picture(main, &utilities, QStringLiteral("CConfirmDlg_export"),
            ExportConfirmText(main.Window().Env().folders.documents), false);
}

}  // namespace zel
