/*
 * Loads a named list into drop-downs and runs the editor that changes it. Reading sorts the items,
 * showing puts them into the drop-downs, and FillPickList does one after the other. The editor
 * does not touch the drop-downs, so new items appear there only after another fill.
 */
#include "dialogs/PickLists.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

#include "dialogs/CListEditDlg.h"
#include "dialogs/SortedListItem.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "store/NamedLists.h"

namespace zel {

void FillPickList(Environment& env, const QString& listName,
                  const std::vector<QComboBox*>& combos) {
    ShowPickListItems(ReadPickListItems(env, listName), combos);
}

QStringList ReadPickListItems(Environment& env, const QString& listName) {
    EnsureNamedList(env.store, listName);
    // The limit acts before the sort, so which items a longer list loses does not depend on the
    // alphabet.
    QStringList items = ReadListItems(env.store, listName, kListReadLimit);
    // The drop-downs sort what they are given.
    std::sort(items.begin(), items.end(), ListTextLess);
    return items;
}

void ShowPickListItems(const QStringList& items, const std::vector<QComboBox*>& combos) {
    std::vector<QString> shown;
    for (QComboBox* combo : combos)
        shown.push_back(combo->currentText());
    for (size_t i = 0; i < combos.size(); ++i) {
        QComboBox* combo = combos[i];
        // Held until the end of this pass, so handlers never see the moment when the combo is
        // empty.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(items);
        // An editable combo takes any text back. A fixed one can only select an existing item:
        // findText gives -1 for a text no longer listed, which leaves nothing selected.
        if (combo->isEditable())
            combo->setEditText(shown[i]);
        else
            combo->setCurrentIndex(combo->findText(shown[i], Qt::MatchExactly));
        combo->update();
    }
}

namespace {

QString RunEditor(Environment& env, const QString& listName, IUserHost* users, QWidget* parent) {
    CListEditDlg editor(env, listName, parent);
    editor.SetUserHost(users);
    env.modal.RunModal(editor);
    return editor.Result();
}

}  // namespace

QString EditList(Environment& env, const QString& listName, QWidget* parent) {
    return RunEditor(env, listName, nullptr, parent);
}

QString EditUserList(Environment& env, IUserHost& users, QWidget* parent) {
    return RunEditor(env, kUserList, &users, parent);
}

}  // namespace zel
