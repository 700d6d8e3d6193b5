// Pick lists fed by the named lists, and the list editor that changes them.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QWidget;

namespace zel {

class IUserHost;
struct Environment;

// Fills the drop-downs from the named list (creating it with its defaults when missing), at most
// its first 100 items, sorted. The texts they showed are put back afterwards, so a typed text
// survives a refill. Change notifications of the drop-downs are blocked while it runs.
void FillPickList(Environment& env, const QString& listName, const std::vector<QComboBox*>& combos);
// FillPickList in two steps, for a page whose drop-downs are made after the list was read: the
// items as it reads them (the list created when missing), then put into the drop-downs.
QStringList ReadPickListItems(Environment& env, const QString& listName);
void ShowPickListItems(const QStringList& items, const std::vector<QComboBox*>& combos);

// Runs the list editor on the list and returns its result (the item added last, or empty).
// The caller then refills the pick lists fed by the list. The user list goes through
// EditUserList, which also knows the current user.
QString EditList(Environment& env, const QString& listName, QWidget* parent);
QString EditUserList(Environment& env, IUserHost& users, QWidget* parent);

}  // namespace zel
