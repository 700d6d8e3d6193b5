#include "dialogs/CListEditDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "dialogs/CConfirmDlg.h"
#include "dialogs/CSelectUserDlg.h"
#include "dialogs/IUserHost.h"
#include "dialogs/SortedListItem.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"
#include "store/CurrentUser.h"
#include "store/NamedLists.h"
#include "store/RecordStore.h"
#include "store/Users.h"

namespace zel {

namespace {

bool Confirm(Environment& env, const QString& message, QWidget* parent) {
    CConfirmDlg confirm(env, parent);
    confirm.SetMessage(message);
    env.modal.RunModal(confirm);
    return confirm.OkPressed();
}

}  // namespace

CListEditDlg::CListEditDlg(Environment& env, const QString& listName, QWidget* parent)
    : CDialogBase(env, parent),
      listName_(listName),
      text1_(new QLabel(this)),
      text2_(new QLabel(this)),
      edit_(new QLineEdit(this)),
      list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("CListEditDlg"));
    // The template has no title; the desktop's title bar shows the program.
    setWindowTitle(QStringLiteral("Zelmora"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(139), DluToPixelsY(142));

    text1_->setObjectName(QString::number(kCtlText1));
    text1_->setWordWrap(true);
    text1_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    text1_->setGeometry(DluRect(5, 3, 129, 18));
    edit_->setObjectName(QString::number(kCtlEdit));
    edit_->setGeometry(DluRect(5, 23, 92, 12));
    auto* add = new QPushButton(QStringLiteral("Add"), this);
    add->setObjectName(QString::number(kCtlAdd));
    add->setGeometry(DluRect(101, 23, 33, 12));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CListEditDlg::OnAdd);
    // Enter in a field holding a text adds it; in an empty one it is the window's OK.
    edit_->installEventFilter(this);

    text2_->setObjectName(QString::number(kCtlText2));
    text2_->setWordWrap(true);
    text2_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    text2_->setGeometry(DluRect(5, 38, 129, 18));
    list_->setObjectName(QString::number(kCtlList));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSortingEnabled(true);
    list_->setGeometry(DluRect(5, 58, 129, 63));

    auto* del = new QPushButton(QStringLiteral("Delete"), this);
    del->setObjectName(QString::number(kCtlDelete));
    del->setAutoDefault(false);
    del->setGeometry(DluRect(5, 124, 40, 13));
    connect(del, &QPushButton::clicked, this, &CListEditDlg::OnDelete);
    // The window's OK, which the handheld has in its title bar.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ids::kIdOk));
    ok->setDefault(true);
    ok->setGeometry(DluRect(94, 124, 40, 13));
    connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
}

bool CListEditDlg::IsUserList() const {
    return listName_ == kUserList;
}

bool CListEditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress && !edit_->text().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnAdd();
            return true;
        }
    }
    return CDialogBase::eventFilter(watched, event);
}

void CListEditDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    result_.clear();
    refused_.clear();
    if (IsUserList()) {
        text1_->setText(QStringLiteral("Type in the name of a new user and click Add"));
        text2_->setText(QStringLiteral(
            "or, highlight the name of an existing user and click Delete to delete them"));
    } else {
        text1_->setText(QStringLiteral("Enter an item here, and click 'add'..."));
        text2_->setText(
            QStringLiteral("...or highlight an existing item and choose 'Delete' to remove it."));
    }
    FillListBox();
}

void CListEditDlg::FillListBox() {
    // Only the aerobic exercises get their defaults here; every other list starts empty.
    CreateListIfMissing(Env().store, listName_,
                        listName_ == kAerobicList ? DefaultItems(kAerobicList) : QStringList());
    list_->clear();
    for (const QString& item : ReadListItems(Env().store, listName_, kListReadLimit)) {
        if (item == kAddNewUserEntry || item == kDefaultUserEntry)
            continue;
        list_->addItem(new SortedListItem(item));
    }
}

QStringList CListEditDlg::ShownItems() const {
    QStringList items;
    for (int i = 0; i < list_->count(); ++i)
        items << list_->item(i)->text();
    return items;
}

void CListEditDlg::OnAdd() {
    // The next name typed goes into the field again, also after a tap on Add.
    edit_->setFocus(Qt::OtherFocusReason);
    const QString text = edit_->text();
    if (text.isEmpty())
        return;
    // A text the list already holds is a duplicate whatever it looks like: the fixed entry
    // "<add new user>" is refused as such, not as a bad name.
    if (IsUserList() && !IsAcceptableUserName(text)) {
        refused_ = text;
        Env().modal.ShowMessage(ListHasItem(Env().store, listName_, text)
                                    ? QStringLiteral("This entry already exists")
                                    : kBadUserNameMessage);
        return;
    }
    if (IsUserList()) {
        const QString existing = UserNameDifferingInCase(Env().store, text);
        if (!existing.isEmpty()) {
            refused_ = text;
            Env().modal.ShowMessage(CaseDuplicateUserMessage(existing));
            return;
        }
    }
    switch (AddListItem(Env().store, listName_, text)) {
        case ListEdit::Duplicate:
            refused_ = text;
            Env().modal.ShowMessage(QStringLiteral("This entry already exists"));
            return;
        case ListEdit::Done:
            list_->addItem(new SortedListItem(text));
            result_ = text;
            edit_->clear();
            return;
        default:
            Env().modal.ShowMessage(Env().store.LastError());
            return;
    }
}

void CListEditDlg::OnDelete() {
    QListWidgetItem* selected = list_->currentItem();
    if (!selected || !selected->isSelected()) {
        Env().modal.ShowMessage(QStringLiteral("Please select an item to delete"));
        return;
    }
    const QString text = selected->text();
    if (IsUserList()) {
        DeleteUser(text);
        return;
    }
    if (DeleteListItem(Env().store, listName_, text) != ListEdit::Done) {
        Env().modal.ShowMessage(QStringLiteral("Error deleting entry"));
        return;
    }
    FillListBox();
}

void CListEditDlg::DeleteUser(const QString& name) {
    CConfirmDlg confirm(Env(), this);
    confirm.SetMessage(DeleteUserQuestion(name));
    confirm.SetRequireYes();
    Env().modal.RunModal(confirm);
    if (!confirm.Confirmed()) {
        Env().modal.ShowMessage(QStringLiteral("Operation Cancelled"));
        return;
    }
    // Saved first: one click on the wrong row and a typed "yes" would lose the user for good.
    QString backupPath;
    QString error;
    // Without the main window there is no one to take the safety copy, so nothing is deleted.
    const UserDeletion deletion =
        users_ ? users_->DeleteUser(name, &backupPath, &error) : UserDeletion::NotFound;
    switch (deletion) {
        case UserDeletion::BackupFailed:
            Env().modal.ShowMessage(
                QStringLiteral("The user was not deleted: their data could not be saved first.  ") +
                error);
            return;
        case UserDeletion::NotFound:
            // The store's reason, when there is one (a full disk), follows the fixed text.
            Env().modal.ShowMessage(error.isEmpty()
                                        ? QStringLiteral("Error deleting entry")
                                        : QStringLiteral("Error deleting entry.  ") + error);
            return;
        case UserDeletion::Deleted:
            break;
    }
    FillListBox();
    // A user added and deleted again in one sitting is no longer offered as the current user.
    if (name == result_)
        result_.clear();
    if (!users_ || name != users_->User().DisplayName())
        return;
    Env().modal.ShowMessage(
        QStringLiteral("The current user data has been deleted.  Please select another user."));
    CSelectUserDlg select(Env(), users_, this);
    Env().modal.RunModal(select);
    PressOk();
}

QString CListEditDlg::DeleteUserQuestion(const QString& name) {
    // The row tapped is named, so that a slip of the stylus is seen before "yes" is typed.
    return QStringLiteral(
               "This will delete the user and their Zelmora data.  To proceed, type 'yes' in the "
               "box and click OK.\n\nDelete ") +
           name + QStringLiteral(" and all of ") + name + QStringLiteral("'s data?");
}

void CListEditDlg::OnOK() {
    const QString typed = edit_->text();
    // A text that Add has just refused is not offered again.
    if (!typed.isEmpty() && typed != refused_) {
        const QString ask = QStringLiteral("Would you like to add ") + typed +
                            QStringLiteral(" to the list?  Click OK to add ") + typed +
                            QStringLiteral(" to the list, or Cancel to continue without adding.");
        if (Confirm(Env(), ask, this))
            OnAdd();
    }
    if (IsUserList() && users_ && !result_.isEmpty()) {
        const QString current = users_->User().DisplayName();
        const QString ask = QStringLiteral("Would you like to make ") + result_ +
                            QStringLiteral(" the current user?  Click OK to make ") + result_ +
                            QStringLiteral(" the current user, or Cancel to continue using ") +
                            current;
        if (!Confirm(Env(), ask, this))
            result_ = current;
    }
    done(ids::kIdOk);
}

void CListEditDlg::OnCancel() {
    // What was added stays added; nothing typed is added, and the current user stays.
    if (IsUserList() && users_)
        result_ = users_->User().DisplayName();
    done(ids::kIdCancel);
}

}  // namespace zel
