// The named lists behind the pick lists: one database per list (type 12345, sorted on the item
// text in property 801), one record per item, shared by all users of the device. A list is
// created with its default items the first time a pick list needs it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zel {

class RecordStore;

inline constexpr std::uint16_t kListItemIdent = 801;
// A pick list and the list editor show at most this many items of a list.
inline constexpr int kListReadLimit = 100;

inline const QString kUserList = QStringLiteral("ZelUserList");
inline const QString kAerobicList = QStringLiteral("ZelAerobicList");
// The two fixed entries of the user list.
inline const QString kAddNewUserEntry = QStringLiteral("<add new user>");
inline const QString kDefaultUserEntry = QStringLiteral("Default");

struct NamedListInfo {
    QString name;
    // In the order they are stored; the list's sort order decides how they are read back.
    QStringList defaults;
};

// The nineteen lists, in their fixed order. ZelUserList's defaults are its two fixed entries.
const std::vector<NamedListInfo>& NamedLists();
// The defaults of a list; empty for a list without defaults or an unknown name.
QStringList DefaultItems(const QString& listName);

// The exercise list of a category (1101..1106, 1201..1206); empty for any other code.
QString ListNameForCategory(int exerciseType);

// Creates the list with the given items when it does not exist, in one transaction; true when
// it exists afterwards.
bool CreateListIfMissing(RecordStore& store, const QString& listName, const QStringList& items);
// The same with the list's own defaults.
bool EnsureNamedList(RecordStore& store, const QString& listName);

// The list's items in sort order, at most `limit`; stops at a record without an item text.
// A missing list reads as empty. A record that does not decode is skipped and the others are
// read; a walk that fails stops there. *damage (when given) then names the store file and what
// was wrong, else is empty.
QStringList ReadListItems(RecordStore& store, const QString& listName, int limit = kListReadLimit,
                          QString* damage = nullptr);
bool ListHasItem(RecordStore& store, const QString& listName, const QString& text);

enum class ListEdit { Done, Duplicate, NotFound, Failed };
// Adds the text unless an equal item (exact, case-sensitive) exists.
ListEdit AddListItem(RecordStore& store, const QString& listName, const QString& text);
// Deletes the item equal to the text.
ListEdit DeleteListItem(RecordStore& store, const QString& listName, const QString& text);

}  // namespace zel
