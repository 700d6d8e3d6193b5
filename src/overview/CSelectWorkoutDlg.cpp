/*
 * Asks which of a day's workouts to open and keeps the chosen text for the caller. The constructor
 * builds the controls, but the list is filled in OnInitDialog, so Select and PrepareUnattended
 * find entries only after that. The OK button and a double click take the same way through
 * PressOk, and the caller reads Result() once the dialog has closed.
 */
#include "overview/CSelectWorkoutDlg.h"

#include <QListWidget>
#include <QPushButton>

#include "dialogs/SortedListItem.h"
#include "platform/DialogUnits.h"
#include "platform/Fonts.h"
#include "platform/ResourceIds.h"

namespace zel {

CSelectWorkoutDlg::CSelectWorkoutDlg(Environment& env, const std::array<QString, 3>& options,
                                     QWidget* parent)
    : CDialogBase(env, parent), options_(options), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("CSelectWorkoutDlg"));
    setWindowTitle(QStringLiteral("Select an exercise"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(119), DluToPixelsY(69));

    list_->setObjectName(QString::number(kCtlList));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With sorting on, each added item is placed by SortedListItem's comparison, so the order of
    // options_ does not matter.
    list_->setSortingEnabled(true);
    list_->setGeometry(DluRect(7, 7, 105, 36));
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { PressOk(); });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ids::kIdOk));
    ok->setDefault(true);
    ok->setGeometry(DluRect(7, 48, 50, 14));
    connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(ids::kIdCancel));
    cancel->setGeometry(DluRect(62, 48, 50, 14));
    connect(cancel, &QPushButton::clicked, this, [this] { PressCancel(); });
}

void CSelectWorkoutDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // Result and list are emptied first, so running the same dialog again neither keeps an old
    // choice nor doubles the entries.
    result_.clear();
    list_->clear();
    for (const QString& option : options_) {
        if (!option.isEmpty())
            list_->addItem(new SortedListItem(option));
    }
}

QStringList CSelectWorkoutDlg::ShownItems() const {
    QStringList items;
    for (int i = 0; i < list_->count(); ++i)
        items << list_->item(i)->text();
    return items;
}

// The match is on the whole text and its case. On a miss the present selection stays.
bool CSelectWorkoutDlg::Select(const QString& text) {
    const QList<QListWidgetItem*> found = list_->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list_->setCurrentItem(found.first());
    return true;
}

// Row 0 is the first in sorted order, which need not be the first option passed in.
void CSelectWorkoutDlg::PrepareUnattended() {
    if (list_->count() > 0)
        list_->setCurrentRow(0);
}

void CSelectWorkoutDlg::OnOK() {
    // A list can have a current item that is not selected, so both are checked. With no selection
    // OK still closes the dialog.
    QListWidgetItem* selected = list_->currentItem();
    result_ = selected && selected->isSelected() ? selected->text() : QString();
    done(ids::kIdOk);
}

void CSelectWorkoutDlg::OnCancel() {
    result_.clear();
    done(ids::kIdCancel);
}

}  // namespace zel
