#include "dialogs/CGoalsDlg.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "dialogs/CGoalList.h"
#include "dialogs/CImageFile.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"

namespace zel {

CGoalsDlg::CGoalsDlg(Environment& env, QWidget* parent) : CDialogBase(env, parent) {
    setObjectName(QStringLiteral("CGoalsDlg"));
    // The template has no title; the desktop's title bar shows the program.
    setWindowTitle(QStringLiteral("Zelmora"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(139), DluToPixelsY(142));

    auto* label = new QLabel(
        QStringLiteral("Enter your goals in the box below, and click OK when done."), this);
    label->setWordWrap(true);
    label->setGeometry(DluRect(30, 3, 105, 20));

    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QString::number(kCtlGoals));
    edit_->setGeometry(DluRect(4, 26, 131, 96));
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setTabChangesFocus(true);  // Enter makes a new line; Tab leaves the field

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QString::number(kCtlCancel));
    cancel_->setGeometry(DluRect(51, 126, 40, 13));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QString::number(kCtlOk));
    ok_->setGeometry(DluRect(95, 126, 40, 13));
    for (QPushButton* b : {cancel_, ok_}) {
        // Enter belongs to the field, never to a default button.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ok_, &QPushButton::clicked, this, [this] { PressOk(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PressCancel(); });
}

void CGoalsDlg::DoDataExchange(DataExchange& dx) {
    DdxText(dx, edit_, goals_);
}

void CGoalsDlg::paintEvent(QPaintEvent* event) {
    CDialogBase::paintEvent(event);
    QPainter painter(this);
    DrawPictureFile(painter, Env().folders, QStringLiteral("goals.bmp"), 10, 5);
}

void RunGoalsCommand(Environment& env, QWidget* parent, const QString& shownText) {
    QString text = shownText;
    for (;;) {
        CGoalsDlg dialog(env, parent);
        dialog.SetGoals(text);
        // Cancel leaves the file byte for byte: the field would give the text back with its
        // line ends and blanks changed.
        if (env.modal.RunModal(dialog) != ids::kIdOk)
            return;
        text = dialog.Goals();
        if (CGoalList::Fits(text))
            break;
        // Refused before anything is written; the dialog opens again on what was typed.
        env.modal.ShowMessage(kGoalsTooLong);
    }
    WriteGoals(env.folders, text);
}

}  // namespace zel
