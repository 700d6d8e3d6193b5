/*
 * Lets the user pick an entry from the stored user list and makes the chosen user current.
 * OnInitDialog fills the list, and OnOK checks the selection, keeps its text and passes it to the
 * user host. The entry for adding a user is only recorded in chosen_, so acting on it is left to
 * whoever ran the dialog.
 */
#include "dialogs/CSelectUserDlg.h"

#include <QListWidget>
#include <QPushButton>

#include "dialogs/IUserHost.h"
#include "dialogs/SortedListItem.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"
#include "store/NamedLists.h"
#include "store/StoreDatabase.h"
#include "store/Users.h"

namespace zel {

CSelectUserDlg::CSelectUserDlg(Environment& env, IUserHost* users, QWidget* parent)
    : CDialogBase(env, parent), users_(users), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("CSelectUserDlg"));
    setWindowTitle(QStringLiteral("Select a user"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(129), DluToPixelsY(95));
    // No Cancel, and no close box either: a user has to be chosen.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    list_->setObjectName(QString::number(kCtlList));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSortingEnabled(true);
    list_->setGeometry(DluRect(7, 7, 115, 62));
    // A double click takes the same path as the button, so the checks in OnOK apply to it too.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { PressOk(); });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ids::kIdOk));
    ok->setDefault(true);
    ok->setGeometry(DluRect(44, 74, 42, 14));
    connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
}

void CSelectUserDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    chosen_.clear();
    EnsureUserList(Env().store);
    // Every entry, the fixed ones too, however many there are.
    list_->clear();
    QString damage;
    QStringList entries = ReadListItems(Env().store, kUserList, 0x7fffffff, &damage);
    // A damaged list still offers its fixed entries: the default user can always be chosen.
    for (const QString& fixed : {kAddNewUserEntry, kDefaultUserEntry}) {
        // Added only when absent, so an intact list does not show its fixed entries twice.
        if (!entries.contains(fixed))
            entries << fixed;
    }
    for (const QString& entry : entries)
        list_->addItem(new SortedListItem(entry));
    // Reported last, when the list already holds its entries.
    if (!damage.isEmpty())
        Env().modal.ShowMessage(damage);
}

QStringList CSelectUserDlg::ShownItems() const {
    QStringList items;
    for (int i = 0; i < list_->count(); ++i)
        items << list_->item(i)->text();
    return items;
}

bool CSelectUserDlg::Select(const QString& entry) {
    // The whole text has to match: "Ann" does not find "Anna". When nothing matches, the selection
    // stays as it was.
    const QList<QListWidgetItem*> found = list_->findItems(entry, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list_->setCurrentItem(found.first());
    return true;
}

// Preselects the one entry for which OnOK changes no user.
void CSelectUserDlg::PrepareUnattended() {
    Select(kAddNewUserEntry);
}

void CSelectUserDlg::OnOK() {
    QListWidgetItem* selected = list_->currentItem();
    // The current item can be unselected, so both are tested; returning without done keeps the
    // dialog open.
    if (!selected || !selected->isSelected()) {
        Env().modal.ShowMessage(QStringLiteral("Please select a user"));
        return;
    }
    chosen_ = selected->text();
    // Without a host the choice is still kept in chosen_, but no user is changed.
    if (chosen_ != kAddNewUserEntry && users_)
        users_->ChangeUser(chosen_);
    done(ids::kIdOk);
}

}  // namespace zel
