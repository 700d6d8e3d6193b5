/*
 * Puts a question to the user and returns the reply as a number. Ask does the whole round: it sets
 * the text, lets the modal host run the dialog, and reads the answer that OnOK or OnCancel left
 * behind. The text has to be set before the run, because DoDataExchange copies it into the field
 * only when data goes to the screen.
 */
#include "dialogs/CQuestionDlg.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>

#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"

namespace zel {

CQuestionDlg::CQuestionDlg(Environment& env, QWidget* parent)
    : CDialogBase(env, parent), edit_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("CQuestionDlg"));
    setWindowTitle(QStringLiteral("Zelmora"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(123), DluToPixelsY(57));

    edit_->setObjectName(QString::number(kCtlText));
    edit_->setReadOnly(true);
    edit_->setFrameShape(QFrame::NoFrame);
    // The field takes no keyboard focus, which leaves the keys to the two buttons.
    edit_->setFocusPolicy(Qt::NoFocus);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WordWrap);
    // A plain text edit has no alignment setter of its own, so centring goes through its document.
    edit_->document()->setDefaultTextOption(centred);
    edit_->setGeometry(DluRect(5, 5, 113, 29));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ids::kIdOk));
    ok->setGeometry(DluRect(14, 38, 42, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(ids::kIdCancel));
    cancel->setGeometry(DluRect(67, 38, 42, 14));
    connect(cancel, &QPushButton::clicked, this, [this] { PressCancel(); });
}

int CQuestionDlg::Ask(Environment& env, const QString& text, QWidget* parent) {
    CQuestionDlg dialog(env, parent);
    dialog.SetText(text);
    env.modal.RunModal(dialog);
    return dialog.Answer();
}

void CQuestionDlg::DoDataExchange(DataExchange& dx) {
    // The question is the caller's: shown, never read back.
    if (!dx.SaveAndValidate())
        DdxText(dx, edit_, text_);
}

void CQuestionDlg::OnOK() {
    // Recorded before done ends the modal run, since Ask reads it right after RunModal returns.
    answer_ = 1;
    done(ids::kIdOk);
}

void CQuestionDlg::OnCancel() {
    answer_ = 0;
    done(ids::kIdCancel);
}

}  // namespace zel
