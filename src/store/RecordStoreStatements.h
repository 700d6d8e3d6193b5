// The prepared statements of one RecordStore, made once at open and reused by every
// StoreDatabase on it. Internal to the store.
#pragma once

#include <sqlite3.h>

#include <QHash>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "store/RecordStore.h"

namespace zel {

// SQLite's reason for the last failure on db, in words the user can act on: a full disk is
// named as such, whatever step met it ("disk I/O error" when a -shm could not grow).
inline QString StoreErrorText(sqlite3* db) {
    if (!db)
        return QStringLiteral("out of memory");
    if (sqlite3_errcode(db) == SQLITE_FULL || sqlite3_system_errno(db) == ENOSPC)
        return QStringLiteral("the disk is full");
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Resets a cached statement when the use of it ends, so that it holds no read lock.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StmtUse() { sqlite3_reset(stmt_); }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    operator sqlite3_stmt*() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

struct RecordStore::Statements {
    // databases
    sqlite3_stmt* dbByName = nullptr;  // name -> id, type, sort_kind, sort_ident
    sqlite3_stmt* dbInsert = nullptr;
    sqlite3_stmt* dbNames = nullptr;
    sqlite3_stmt* dbDelete = nullptr;
    // records; every seek selects id, sort_value, props
    sqlite3_stmt* recDeleteAll = nullptr;
    sqlite3_stmt* recCount = nullptr;
    sqlite3_stmt* seekFirst = nullptr;
    sqlite3_stmt* seekEqual = nullptr;
    sqlite3_stmt* seekGreaterOrEqual = nullptr;
    sqlite3_stmt* seekSmaller = nullptr;
    sqlite3_stmt* seekAfter = nullptr;       // (sort_value, id) > (?2, ?3)
    sqlite3_stmt* seekBefore = nullptr;      // (sort_value, id) < (?2, ?3)
    sqlite3_stmt* seekNullAfter = nullptr;   // sort_value IS NULL AND id > ?2
    sqlite3_stmt* seekNullBefore = nullptr;  // sort_value IS NULL AND id < ?2, last first
    sqlite3_stmt* seekLast = nullptr;
    sqlite3_stmt* recById = nullptr;  // id, db -> sort_value, props
    sqlite3_stmt* recInsert = nullptr;
    sqlite3_stmt* recUpdate = nullptr;
    sqlite3_stmt* recUpdateProps = nullptr;  // sort value unchanged: the index stays as it is
    sqlite3_stmt* recDelete = nullptr;
    // transactions
    sqlite3_stmt* savepoint = nullptr;
    sqlite3_stmt* release = nullptr;
    sqlite3_stmt* rollbackTo = nullptr;

    std::vector<sqlite3_stmt*> prepared;  // all of the above, for Finalize

    // Scratch buffer for encoding, reused so that a write does not allocate.
    std::string encodeBuffer;
    // Bumped by every change made through the store and by every rollback; cursors use it to
    // know whether the record bytes they hold are still current.
    std::uint64_t generation = 0;

    // The databases rows that Open has looked up, by name, so that opening a database again does
    // not query it again. Emptied by every change of the databases table and every rollback.
    struct CatalogEntry {
        std::int64_t id, type, kind, ident;
    };
    QHash<QString, CatalogEntry> catalog;

    bool Prepare(sqlite3* db, QString* error);
    void Finalize();
};

}  // namespace zel
