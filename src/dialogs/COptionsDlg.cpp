/*
 * Shows stored settings as check boxes and writes them back when the user accepts. OnInitDialog
 * reads the registry into the boxes, which then hold the pending choices themselves, and OnOK is
 * the one method here that stores them. Ticked has to mean the same in OnInitDialog and OnOK for
 * each value, or that setting would flip whenever the dialog is accepted.
 */
#include "dialogs/COptionsDlg.h"

#include <QPushButton>

#include "dialogs/WrapCheckBox.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"
#include "store/RegistryValues.h"

namespace zel {

namespace {

const QString kPullLast = QStringLiteral("PullLast");
const QString kPullWt = QStringLiteral("PullWt");
const QString kFillIn = QStringLiteral("FillIn");
const QString kCkDate = QStringLiteral("CkDate");
const QString kAsOne = QStringLiteral("AsOne");
const QString kShowBox = QStringLiteral("ShowBox");

}  // namespace

COptionsDlg::COptionsDlg(Environment& env, QWidget* parent) : CDialogBase(env, parent) {
    setObjectName(QStringLiteral("COptionsDlg"));
    setWindowTitle(QStringLiteral("Options"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(139), DluToPixelsY(150));

    const QFont boxFont = TahomaFontPixels(11);
    // The control id in decimal becomes the object name, which is how Box finds the control again:
    // 1126 is looked up as "1126".
    auto makeBox = [&](int id, const char* text, QRect where) {
        auto* box = new WrapCheckBox(QString::fromLatin1(text), this);
        box->setObjectName(QString::number(id));
        box->setFont(boxFont);
        box->setGeometry(where);
        return box;
    };
    pullLast_ =
        makeBox(kCtlPullLast,
                "Automatically pull in the data from the last time I exercised that body part",
                DluRect(5, 4, 129, 17));
    pullWt_ = makeBox(kCtlPullWt,
                      "When I change the first strength exercise, pull in all the sets I used the "
                      "last time I did that exercise first.",
                      DluRect(5, 24, 129, 24));
    // Indented under the box it depends on, with the same right edge: 15 + 119 and 5 + 129 both
    // give 134.
    fillIn_ =
        makeBox(kCtlFillIn,
                "If prior sets are not found, fill in the first five sets with the same exercise.",
                DluRect(15, 51, 119, 17));
    ckDate_ = makeBox(kCtlCkDate, "Keep all screens on the same date.", DluRect(5, 71, 129, 10));
    asOne_ = makeBox(kCtlAsOne,
                     "Treat Upper Body and Lower Body workouts done on same day as one workout",
                     DluRect(5, 84, 129, 17));
    showBox_ = makeBox(kCtlShowBox, "Show the 20 intensity rating boxes for aerobic exercise.",
                       DluRect(5, 104, 129, 17));
    // The clicked signal comes from the user's clicks and not from setChecked, so OnInitDialog has
    // to set the visibility of the dependent box itself.
    connect(pullWt_, &QCheckBox::clicked, this, &COptionsDlg::OnPullWtClicked);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ids::kIdOk));
    ok->setDefault(true);
    ok->setGeometry(DluRect(24, 130, 42, 14));
    connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(ids::kIdCancel));
    cancel->setGeometry(DluRect(73, 130, 42, 14));
    connect(cancel, &QPushButton::clicked, this, [this] { PressCancel(); });
}

WrapCheckBox* COptionsDlg::Box(int control) const {
    return findChild<WrapCheckBox*>(QString::number(control));
}

void COptionsDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    const RegistryValues& r = Env().registry;
    FillingGuard guard(filling_);
    // Anything but 1 ticks this box, while the boxes read with == 1 stay clear: a stored 2 means
    // on here and off for CkDate.
    pullLast_->setChecked(r.GetDword(kPullLast) != 1);
    pullWt_->setChecked(r.GetDword(kPullWt) == 1);
    ckDate_->setChecked(r.GetDword(kCkDate) == 1);
    asOne_->setChecked(r.GetDword(kAsOne) != 1);
    showBox_->setChecked(r.GetDword(kShowBox) == 1);
    const bool pullWt = pullWt_->isChecked();
    fillIn_->setVisible(pullWt);
    // With PullWt 0 and FillIn 1 the box starts hidden and clear; ticking the box above it reads
    // FillIn again and ticks it.
    fillIn_->setChecked(pullWt && r.GetDword(kFillIn) == 1);
}

// Each tick reloads the dependent box from the registry, so a choice made there but not yet stored
// is dropped when this box is unticked and ticked again.
void COptionsDlg::OnPullWtClicked(bool ticked) {
    if (IsFilling())
        return;
    fillIn_->setVisible(ticked);
    // Hidden, the box keeps its tick: OK still writes it.
    if (ticked)
        fillIn_->setChecked(Env().registry.GetDword(kFillIn) == 1);
}

void COptionsDlg::OnOK() {
    RegistryValues& r = Env().registry;
    // Every value is tried; one message for the lot, and the dialog closes all the same.
    bool stored = r.SetDword(kPullWt, pullWt_->isChecked() ? 1 : 0);
    // The call stands left of && so that it runs even after an earlier failure; with stored first,
    // one failed write would skip the rest.
    stored = r.SetDword(kCkDate, ckDate_->isChecked() ? 1 : 0) && stored;
    stored = r.SetDword(kFillIn, fillIn_->isChecked() ? 1 : 0) && stored;
    stored = r.SetDword(kShowBox, showBox_->isChecked() ? 1 : 0) && stored;
    // Inverted to match OnInitDialog: ticked writes 0, which reads back as ticked.
    stored = r.SetDword(kPullLast, pullLast_->isChecked() ? 0 : 1) && stored;
    stored = r.SetDword(kAsOne, asOne_->isChecked() ? 0 : 1) && stored;
    if (!stored)
        Env().modal.ShowMessage(r.LastError());
    done(ids::kIdOk);
}

}  // namespace zel
