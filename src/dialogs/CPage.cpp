#include "dialogs/CPage.h"

#include <QPlainTextEdit>

namespace zel {

CPage::CPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CDialogBase(env, parent), main_(main) {
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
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
