/*
 * Creates, lists, opens and deletes named databases in a RecordStore, and holds the state that an
 * open cursor starts from and is reset to. Open takes the id, type and sort order from the store's
 * shared catalog or, failing that, from the database row, checks their ranges, and then seeks to
 * the first record. Close drops the id and the position but leaves the last error readable. The
 * record, seek and walk methods rely on CheckOpen or CheckWritable passing first, because they
 * dereference the database id without looking again.
 */
#include "store/StoreDatabase.h"

#include "store/RecordStoreStatements.h"
#include "store/StoreDatabasePosition.h"
#include "store/StoreSteps.h"

namespace zel {

using namespace detail;

// Defined here rather than in the header because unique_ptr needs the complete Position type, both
// to create it and, in the destructor, to delete it.
StoreDatabase::StoreDatabase(RecordStore& store)
    : store_(store), pos_(std::make_unique<Position>()) {}

StoreDatabase::~StoreDatabase() {
    Close();
}

// Any step result other than a row gives false, so a failed read looks the same as an absent name.
bool StoreDatabase::Exists(RecordStore& store, const QString& name) {
    StmtUse use(store.Stmts().dbByName);
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(use, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    return sqlite3_step(use) == SQLITE_ROW;
}

bool StoreDatabase::Create(RecordStore& store, const QString& name, std::uint32_t type,
                           PropKind sortKind, std::uint16_t sortIdent) {
    if (store.IsReadOnly()) {
        Failure(store, QStringLiteral("is read-only"), false);
        return false;
    }
    if (name.isEmpty()) {
        Failure(store, QStringLiteral("a database needs a name"), false);
        return false;
    }
    if (!store.StepAllowed())
        return false;
    StmtUse use(store.Stmts().dbInsert);
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(use, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    sqlite3_bind_int64(use, 2, type);
    sqlite3_bind_int(use, 3, static_cast<int>(sortKind));
    sqlite3_bind_int(use, 4, sortIdent);
    if (sqlite3_step(use) != SQLITE_DONE) {
        WriteFailure(store, QStringLiteral("cannot create database %1").arg(name));
        return false;
    }
    // The cached catalog is dropped together with the generation change, so the next Open of any
    // name reads its row again.
    ++store.Stmts().generation;
    store.Stmts().catalog.clear();
    return true;
}

QStringList StoreDatabase::Names(RecordStore& store) {
    QStringList names;
    StmtUse use(store.Stmts().dbNames);
    while (sqlite3_step(use) == SQLITE_ROW) {
        names.append(QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(use, 0)),
                                       sqlite3_column_bytes(use, 0)));
    }
    return names;
}

// A found name is put in the catalog before its values are checked, so the range check below runs
// for cached entries too.
bool StoreDatabase::Open(const QString& name) {
    Close();
    std::int64_t id = 0, type = 0, kind = 0, ident = 0;
    auto& catalog = store_.Stmts().catalog;
    if (const auto it = catalog.constFind(name); it != catalog.cend()) {
        id = it->id;
        type = it->type;
        kind = it->kind;
        ident = it->ident;
    } else {
        StmtUse use(store_.Stmts().dbByName);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(use, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(use);
        if (rc != SQLITE_ROW) {
            // SQLITE_DONE means the query worked and found no such name; any other code is a read
            // error and is reported as one.
            lastError_ =
                rc == SQLITE_DONE
                    ? Failure(store_, QStringLiteral("no database %1").arg(name), false)
                    : ReadFailure(store_, QStringLiteral("cannot open %1").arg(name), true);
            return false;
        }
        id = sqlite3_column_int64(use, 0);
        type = sqlite3_column_int64(use, 1);
        kind = sqlite3_column_int64(use, 2);
        ident = sqlite3_column_int64(use, 3);
        catalog.insert(name, {id, type, kind, ident});
    }
    // The range check comes before the narrowing casts: an ident of 65536 would otherwise become 0
    // and pass for a valid one.
    if (kind < static_cast<int>(PropKind::UInt16) || kind > static_cast<int>(PropKind::FileTime) ||
        ident < 0 || ident > 0xFFFF || type < 0 || type > 0xFFFFFFFFLL) {
        lastError_ = ReadFailure(store_, QStringLiteral("database %1 is damaged").arg(name), false);
        return false;
    }
    dbId_ = id;
    name_ = name;
    type_ = static_cast<std::uint32_t>(type);
    sortKind_ = static_cast<PropKind>(kind);
    sortIdent_ = static_cast<std::uint16_t>(ident);
    autoAdvance_ = false;
    // SeekFirst clears the old error first, so false with an empty message means an empty
    // database, which still opens, at its end. Only a real read error closes the handle again, and
    // Close keeps the message.
    if (!SeekFirst() && !lastError_.isEmpty()) {
        Close();
        return false;
    }
    return true;
}

// The sort order is known only once the row is read, so the database is opened first and closed
// again on a mismatch.
bool StoreDatabase::Open(const QString& name, PropKind sortKind, std::uint16_t sortIdent) {
    if (!Open(name))
        return false;
    if (sortKind_ != sortKind || sortIdent_ != sortIdent) {
        Close();
        lastError_ =
            Failure(store_, QStringLiteral("database %1 has another sort order").arg(name), false);
        return false;
    }
    return true;
}

// Can be called repeatedly, also on a handle that was never opened. Invalidating the position
// matters as much as clearing the id: a place left over from one database must not steer a step in
// the next.
void StoreDatabase::Close() {
    dbId_.reset();
    name_.clear();
    type_ = 0;
    sortIdent_ = 0;
    autoAdvance_ = false;
    atEnd_ = true;
    currentId_.reset();
    pos_->valid = false;
    pos_->bytesValid = false;
}

bool StoreDatabase::DeleteDatabase() {
    if (!CheckWritable())
        return false;
    StoreTransaction tx(store_);
    // Records go before the database row, both inside one transaction. A failed step returns
    // without reaching Commit and leaves the handle open.
    for (sqlite3_stmt* stmt : {store_.Stmts().recDeleteAll, store_.Stmts().dbDelete}) {
        StmtUse use(stmt);
        sqlite3_bind_int64(use, 1, *dbId_);
        // The message is taken at once: resetting the next statement would clear SQLite's error.
        if (sqlite3_step(use) != SQLITE_DONE) {
            lastError_ =
                WriteFailure(store_, QStringLiteral("cannot delete database %1").arg(name_));
            return false;
        }
    }
    if (!tx.Commit()) {
        lastError_ = store_.LastError();
        return false;
    }
    // Only after the commit are cached bytes and catalog entries made stale; a leftover entry
    // would let Open succeed with the id of a deleted database.
    ++store_.Stmts().generation;
    store_.Stmts().catalog.clear();
    Close();
    return true;
}

std::uint16_t StoreDatabase::RecordCount() {
    if (!CheckOpen())
        return 0;
    StmtUse use(store_.Stmts().recCount);
    sqlite3_bind_int64(use, 1, *dbId_);
    if (sqlite3_step(use) != SQLITE_ROW) {
        lastError_ = ReadFailure(store_, QStringLiteral("cannot count %1").arg(name_), true);
        return 0;
    }
    const std::int64_t n = sqlite3_column_int64(use, 0);
    // Clamped before the cast: 70000 records give 65535, where a bare cast would wrap to 4464.
    return static_cast<std::uint16_t>(std::min<std::int64_t>(n, 0xFFFF));
}

bool StoreDatabase::CheckOpen() {
    if (dbId_)
        return true;
    lastError_ = Failure(store_, QStringLiteral("no database is open"), false);
    return false;
}

// Checked before every change made through a handle. The open check comes first, so a caller that
// gets true may dereference the database id.
bool StoreDatabase::CheckWritable() {
    if (!CheckOpen())
        return false;
    if (store_.IsReadOnly()) {
        lastError_ = Failure(store_, QStringLiteral("is read-only"), false);
        return false;
    }
    if (!store_.StepAllowed()) {
        lastError_ = store_.LastError();
        return false;
    }
    return true;
}

}  // namespace zel
