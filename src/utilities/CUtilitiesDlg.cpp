/*
 * Shows the Utilities dialog, a grid of picture buttons over a status line and a progress bar, and
 * starts the operation behind each button. The operations know nothing of the dialog: they talk to
 * a UtilityHost, which the nested Host implements with message boxes, confirm dialogs and page
 * updates. When the host's state changes, Changed() leads to ShowState(), which copies status,
 * range and position to the controls. An operation runs to its end inside the click handler, so
 * flags set on the host before the call hold for the whole run and must be cleared after it.
 */
#include "utilities/CUtilitiesDlg.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "dialogs/CConfirmDlg.h"
#include "dialogs/HelpText.h"
#include "dialogs/IMainWindow.h"
#include "platform/CImageButton.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"
#include "store/Clock.h"
#include "utilities/BackupRestore.h"
#include "utilities/Compact.h"
#include "utilities/CsvExport.h"
#include "utilities/DeleteAll.h"
#include "utilities/Version1Import.h"

namespace zel {

// Shows what the operations report on the dialog's controls, and asks through the modal host.
class CUtilitiesDlg::Host final : public UtilityHost {
public:
    // The dialog is still under construction when this runs, so the reference is only stored and
    // nothing is called through it.
    explicit Host(CUtilitiesDlg& dlg) : dlg_(dlg) {}
    void Message(const QString& text) override { dlg_.Env().modal.ShowMessage(text); }
    bool Confirm(const QString& text, bool requireYes) override {
        CConfirmDlg confirm(dlg_.Env(), &dlg_);
        // A name set by the operation wins; otherwise requireYes picks between the delete and
        // restore names. Both questions of a restore therefore appear under the same name.
        confirm.setObjectName(!confirmName.isEmpty() ? confirmName
                              : requireYes           ? QStringLiteral("CConfirmDlg_deleteAll")
                                                     : QStringLiteral("CConfirmDlg_restore"));
        confirm.SetMessage(text);
        confirm.SetRequireYes(requireYes);
        dlg_.Env().modal.RunModal(confirm);
        // With requireYes, pressing OK is not what counts: the answer comes from Confirmed().
        return requireYes ? confirm.Confirmed() : confirm.OkPressed();
    }
    // While pages are held the date is not kept; only pagesToToday_ records that the pages must
    // move.
    void MovePagesTo(const QDate& date) override {
        if (holdPages)
            dlg_.pagesToToday_ = true;
        else
            dlg_.main_.SetDateAll(date);
    }
    void MovePagesToNow() override { MovePagesTo(dlg_.Env().clock.Now().date()); }
    // The safety copies are dated by the program's clock, as everything else it writes.
    QDateTime Now() const override { return dlg_.Env().clock.Now(); }
    void ReloadPages() override {
        if (holdPages)
            dlg_.pagesToToday_ = true;
        else
            dlg_.main_.RefreshAllPages();
    }

    // The name of the next confirm dialog, when the operation's own.
    QString confirmName;
    // While compact and export run, a page that loads a day makes its day records again, the
    // very records they are removing: the pages wait for the dialog to close.
    bool holdPages = false;

protected:
    void Changed() override { dlg_.ShowState(); }

private:
    CUtilitiesDlg& dlg_;
};

namespace {

// Positions are in dialog units and are converted to pixels when the button is made; the size is
// not, as it follows the picture.
struct ButtonPlace {
    int id;
    const char* up;
    const char* down;
    int x, y;
    const char* name;  // what the picture says, for a screen reader
};

// A new button needs a row here and a case in the constructor's switch. Without the case it falls
// to the default and starts an import.
constexpr ButtonPlace kButtons[] = {
    {CUtilitiesDlg::kCtlHelp, "util_help_up", "util_help_down", 3, 6, "Help"},
    {CUtilitiesDlg::kCtlBackup, "util_backup_up", "util_backup_down", 53, 6, "Backup"},
    {CUtilitiesDlg::kCtlRestore, "util_restore_up", "util_restore_down", 101, 6, "Restore"},
    {CUtilitiesDlg::kCtlCompact, "util_compact_up", "util_compact_down", 3, 45, "Compact"},
    {CUtilitiesDlg::kCtlExport, "util_export_up", "util_export_down", 53, 45, "Export"},
    {CUtilitiesDlg::kCtlDelete, "util_delete_up", "util_delete_down", 101, 45, "Delete"},
    {CUtilitiesDlg::kCtlImport, "util_import_up", "util_import_down", 53, 84, "Import"},
};

// The pictures are 60 x 60 pixels; each button takes its picture's size.
constexpr int kPictureSize = 60;

}  // namespace

CUtilitiesDlg::CUtilitiesDlg(Environment& env, IMainWindow& main, QWidget* parent)
    : CDialogBase(env, parent),
      main_(main),
      statusLine_(new QLineEdit(this)),
      progress_(new QProgressBar(this)),
      host_(std::make_unique<Host>(*this)) {
    setObjectName(QStringLiteral("CUtilitiesDlg"));
    setWindowTitle(QStringLiteral("Utilities"));
    setFont(TahomaFont(8));
    // The height of 142 units is taken up exactly: the progress bar below starts at 130 and is 12
    // high.
    setFixedSize(DluToPixelsX(139), DluToPixelsY(142));

    for (const ButtonPlace& place : kButtons) {
        auto* button =
            new CImageButton(QString::fromLatin1(place.up), QString::fromLatin1(place.down), this);
        // The decimal id as object name is what Button() searches by.
        button->setObjectName(QString::number(place.id));
        button->setAccessibleName(QString::fromLatin1(place.name));
        button->setGeometry(DluToPixelsX(place.x), DluToPixelsY(place.y), kPictureSize,
                            kPictureSize);
        void (CUtilitiesDlg::*handler)() = nullptr;
        switch (place.id) {
            case kCtlHelp:
                handler = &CUtilitiesDlg::OnHelp;
                break;
            case kCtlBackup:
                handler = &CUtilitiesDlg::OnBackup;
                break;
            case kCtlRestore:
                handler = &CUtilitiesDlg::OnRestore;
                break;
            case kCtlCompact:
                handler = &CUtilitiesDlg::OnCompact;
                break;
            case kCtlExport:
                handler = &CUtilitiesDlg::OnExport;
                break;
            case kCtlDelete:
                handler = &CUtilitiesDlg::OnDelete;
                break;
            default:
                handler = &CUtilitiesDlg::OnImport;
                break;
        }
        connect(button, &QAbstractButton::clicked, this, handler);
    }

    statusLine_->setObjectName(QString::number(kCtlStatus));
    statusLine_->setReadOnly(true);
    statusLine_->setFrame(false);
    statusLine_->setAlignment(Qt::AlignCenter);
    statusLine_->setFocusPolicy(Qt::NoFocus);
    statusLine_->setGeometry(DluRect(9, 121, 121, 10));
    progress_->setObjectName(QString::number(kCtlProgress));
    progress_->setTextVisible(false);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setGeometry(DluRect(9, 130, 122, 12));

    // The window's OK, which the handheld has in its title bar, beside Import.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ids::kIdOk));
    ok->setDefault(true);
    ok->setGeometry(DluRect(101, 102, 35, 14));
    connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
}

// Defined here, where Host is a complete type, because the unique_ptr member has to delete it.
CUtilitiesDlg::~CUtilitiesDlg() = default;

// Returns null for an id without a picture button. The status line, progress bar and OK are named
// by number too, but the type in findChild keeps them out.
CImageButton* CUtilitiesDlg::Button(int id) const {
    return findChild<CImageButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

// Sets the range before the value, because QProgressBar ignores a value outside its current range:
// a position of 150 would be lost while the range still ended at 100.
void CUtilitiesDlg::ShowState() {
    status_ = host_->Status();
    statusLine_->setText(status_);
    progress_->setRange(host_->Lower(), host_->Upper());
    progress_->setValue(host_->Pos());
    // The operation holds the event loop: paint now, so that the user sees each step.
    if (isVisible()) {
        statusLine_->repaint();
        progress_->repaint();
    }
    // Counts each call, even when the dialog is hidden and nothing was painted.
    ++repaints_;
}

QString CUtilitiesDlg::HelpText() const {
    return QStringLiteral(
               "BACKUP: Backs up your Zelmora data to a file.  RESTORE: Restores Zelmora data "
               "from a backup.  COMPACT: Frees up space in the Zelmora database.  DELETE: Clears "
               "out all Zelmora data.  EXPORT: Puts the Zelmora data in .csv file format for "
               "importing into desktop programs for furhter analysis.  IMPORT: Brings in data "
               "from older versions of Zelmora.  For more information, click the appropriate "
               "item, or visit the online user guide at ") +
           GuideUrl(Env().registry) + QLatin1Char('.');
}

void CUtilitiesDlg::OnHelp() {
    CConfirmDlg help(Env(), this);
    help.setObjectName(QStringLiteral("CConfirmDlg_utilitiesHelp"));
    help.SetMessage(HelpText());
    Env().modal.RunModal(help);
}

void CUtilitiesDlg::OnBackup() {
    // The result is not needed, as Backup has already shown success or failure through the host.
    Backup(Env().store, main_.User(), Env().folders.documents, *host_);
}

void CUtilitiesDlg::OnRestore() {
    Restore(Env().store, main_.User(), Env().folders.documents, *host_);
}

void CUtilitiesDlg::OnCompact() {
    // Must be set before Compact starts and cleared after it; left on, a later restore would only
    // mark the pages instead of reloading them.
    host_->holdPages = true;
    Compact(Env().store, main_.User(), *host_);
    host_->holdPages = false;
}

void CUtilitiesDlg::OnExport() {
    host_->confirmName = QStringLiteral("CConfirmDlg_export");
    host_->holdPages = true;
    ExportCsv(Env().store, main_.User(), Env().folders.documents, *host_);
    host_->holdPages = false;
    // Cleared so that the next restore or delete gets its own dialog name again.
    host_->confirmName.clear();
}

void CUtilitiesDlg::OnImport() {
    // Pages are not held here, so a page update that the import asks for takes effect at once.
    ImportVersion1(Env().store, main_.User(), *host_);
}

void CUtilitiesDlg::OnDelete() {
    // For every other outcome the dialog stays open, with whatever the host last showed.
    if (DeleteAll(Env().store, Env().folders.documents, *host_) != DeleteAllOutcome::Deleted)
        return;
    // Set before done(), which closes the dialog, so that the flag is already in place for code
    // that runs once the dialog ends.
    endsProgram_ = true;
    done(ids::kIdOk);
}

}  // namespace zel
