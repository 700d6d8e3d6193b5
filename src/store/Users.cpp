#include "store/Users.h"

#include <QStringList>

#include "store/CurrentUser.h"
#include "store/NamedLists.h"
#include "store/StoreDatabase.h"

namespace zel {

const QString kBadUserNameMessage = QStringLiteral(
    "This name cannot be used for a user.  A user name becomes part of file names, so it may "
    "not contain / \\ : * ? \" < > | or control characters, may not be \".\" or \"..\" or a "
    "device name such as CON, may not begin or end with a blank, may not end in .before-restore, "
    ".before-delete or .before-import (the names of the safety copies), and may have at most 128 "
    "characters.");

namespace {

bool IsReservedDeviceName(const QString& name) {
    // Windows reserves these names whatever extension follows them, and ignores blanks before
    // the extension.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList kDevices = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                         QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (kDevices.contains(stem))
        return true;
    return stem.size() == 4 &&
           (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem[3] >= QLatin1Char('1') && stem[3] <= QLatin1Char('9');
}

// The safety copies are named user + "." + kind, then a date: a user whose name looks like one
// would have a backup that the program takes for a safety copy, and replaces.
bool LooksLikeSafetyCopy(const QString& name) {
    for (const char* kind : {".before-restore", ".before-delete", ".before-import"}) {
        const QLatin1String suffix(kind);
        for (qsizetype at = name.indexOf(suffix, 0, Qt::CaseInsensitive); at >= 0;
             at = name.indexOf(suffix, at + 1, Qt::CaseInsensitive)) {
            const qsizetype end = at + suffix.size();
            if (end == name.size() || name[end] == QLatin1Char('-'))
                return true;
        }
    }
    return false;
}

}  // namespace

bool IsAcceptableUserName(const QString& name) {
    if (name.isEmpty() || name.size() > kMaxUserNameLength)
        return false;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.front().isSpace() || name.back().isSpace())
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return false;
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return !IsReservedDeviceName(name) && !LooksLikeSafetyCopy(name);
}

QString UserNameDifferingInCase(RecordStore& store, const QString& name) {
    for (const QString& entry : ReadListItems(store, kUserList, 0x7fffffff)) {
        if (entry != name && entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

QString CaseDuplicateUserMessage(const QString& existing) {
    return QStringLiteral("There is already a user named ") + existing +
           QStringLiteral(
               ".  Names that differ only in capital letters would share one backup "
               "file, so please choose another name.");
}

bool EnsureUserList(RecordStore& store) {
    const QStringList fixed = {kAddNewUserEntry, kDefaultUserEntry};
    if (!CreateListIfMissing(store, kUserList, fixed))
        return false;
    StoreDatabase db(store);
    if (!db.Open(kUserList, PropKind::Text, kListItemIdent))
        return false;
    // The list editor may have made the list first, without them: each one missing is added,
    // or the default user could never be chosen again.
    StoreTransaction transaction(store);
    for (const QString& entry : fixed) {
        if (db.SeekEqual(StoreProperty::MakeText(kListItemIdent, entry)))
            continue;
        StoreRecord record;
        record.AddProp(StoreProperty::MakeText(kListItemIdent, entry));
        if (!db.AddRecord(record))
            return false;
    }
    return transaction.Commit();
}

DeletedUser DeleteUserData(RecordStore& store, const QString& name) {
    DeletedUser deleted;
    // The empty name is the default user, who is never deleted.
    if (name.isEmpty())
        return deleted;
    StoreTransaction transaction(store);
    for (int i = 0; i < 6; ++i) {
        const QString dbName = CurrentUser::DbNameFor(static_cast<UserDb>(i), name);
        StoreDatabase db(store);
        if (StoreDatabase::Exists(store, dbName) && db.Open(dbName) && db.DeleteDatabase())
            ++deleted.databases;
    }
    deleted.entryFound = DeleteListItem(store, kUserList, name) == ListEdit::Done;
    if (!transaction.Commit())
        return DeletedUser{};
    return deleted;
}

}  // namespace zel
