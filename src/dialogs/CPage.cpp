/*
 * Embeds a dialog in the main window as a page and puts off building its controls until they are
 * first needed.
 */
#include "dialogs/CPage.h"

#include <QPlainTextEdit>

namespace zel {

CPage::CPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CDialogBase(env, parent), main_(main) {
    // Replaces the dialog's window type, so the page lies inside its parent instead of floating as
    // a window.
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
}

void CPage::setVisible(bool visible) {
    // Made while still hidden: they show with the page.
    if (visible)
        EnsureControls();
    CDialogBase::setVisible(visible);
}

void CPage::EnsureControls() const {
    if (controlsMade_)
        return;
    // Set before the call, so an accessor used inside CreateControls returns at once instead of
    // recursing.
    controlsMade_ = true;
    const_cast<CPage*>(this)->CreateControls();
}

QPlainTextEdit* CPage::MakeNotesEdit(const QRect& rect) {
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(QStringLiteral("notesEdit"));
    edit->setGeometry(rect);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setTabChangesFocus(true);
    edit->installEventFilter(this);
    return edit;
}

}  // namespace zel
