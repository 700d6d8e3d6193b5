/*
 * Compiles the store's fixed SQL and owns the lifetime of the resulting handles. Prepare walks a
 * table that pairs each statement member with its SQL and notes each handle in prepared; Finalize
 * releases from that list alone. Finalize must run before the connection closes, as sqlite3_close
 * refuses one with live statements.
 */
#include "store/RecordStoreStatements.h"

#include "store/StoreSql.h"

namespace zel {

using detail::SqliteError;

// On failure the statements made so far stay in prepared, so Finalize is still needed; error must
// not be null.
bool RecordStore::Statements::Prepare(sqlite3* db, QString* error) {
    struct Entry {
        sqlite3_stmt** stmt;
        const char* sql;
    };
// The pair comparisons below break ties by id: after (5, 10) comes (5, 12), then (6, 1). A NULL
// sort_value makes them NULL rather than true, hence the separate IS NULL seeks.
#define ZEL_SEEK "SELECT id, sort_value, props FROM records WHERE db = ?1 AND "
    const Entry entries[] = {
        {&dbByName, "SELECT id, type, sort_kind, sort_ident FROM databases WHERE name = ?1"},
        {&dbInsert,
         "INSERT INTO databases(name, type, sort_kind, sort_ident) VALUES(?1, ?2, ?3, ?4)"},
        {&dbNames, "SELECT name FROM databases ORDER BY name"},
        {&dbDelete, "DELETE FROM databases WHERE id = ?1"},
        {&recDeleteAll, "DELETE FROM records WHERE db = ?1"},
        {&recCount, "SELECT count(*) FROM records WHERE db = ?1"},
        {&seekFirst,
         "SELECT id, sort_value, props FROM records WHERE db = ?1 ORDER BY sort_value, id LIMIT 1"},
        {&seekEqual, ZEL_SEEK "sort_value = ?2 ORDER BY sort_value, id LIMIT 1"},
        {&seekGreaterOrEqual, ZEL_SEEK "sort_value >= ?2 ORDER BY sort_value, id LIMIT 1"},
        {&seekSmaller, ZEL_SEEK "sort_value < ?2 ORDER BY sort_value DESC, id DESC LIMIT 1"},
        {&seekAfter, ZEL_SEEK "(sort_value, id) > (?2, ?3) ORDER BY sort_value, id LIMIT 1"},
        {&seekBefore,
         ZEL_SEEK "(sort_value, id) < (?2, ?3) ORDER BY sort_value DESC, id DESC LIMIT 1"},
        {&seekNullAfter, ZEL_SEEK "sort_value IS NULL AND id > ?2 ORDER BY sort_value, id LIMIT 1"},
        {&seekNullBefore,
         ZEL_SEEK "sort_value IS NULL AND id < ?2 ORDER BY sort_value DESC, id DESC LIMIT 1"},
        {&seekLast,
         "SELECT id, sort_value, props FROM records WHERE db = ?1"
         " ORDER BY sort_value DESC, id DESC LIMIT 1"},
        {&recById, "SELECT sort_value, props FROM records WHERE id = ?1 AND db = ?2"},
        {&recInsert, "INSERT INTO records(db, sort_value, props) VALUES(?1, ?2, ?3)"},
        {&recUpdate, "UPDATE records SET sort_value = ?2, props = ?3 WHERE id = ?1"},
        {&recUpdateProps, "UPDATE records SET props = ?3 WHERE id = ?1"},
        {&recDelete, "DELETE FROM records WHERE id = ?1"},
        {&savepoint, "SAVEPOINT zel_tx"},
        {&release, "RELEASE zel_tx"},
        {&rollbackTo, "ROLLBACK TO zel_tx"},
    };
#undef ZEL_SEEK
    for (const Entry& e : entries) {
        if (sqlite3_prepare_v3(db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr) !=
            SQLITE_OK) {
            *error = SqliteError(db);
            return false;
        }
        prepared.push_back(*e.stmt);
    }
    return true;
}

void RecordStore::Statements::Finalize() {
    for (sqlite3_stmt* stmt : prepared)
        sqlite3_finalize(stmt);
    // A second call then finds nothing to free. The named members keep their old pointers,
    // unusable until Prepare has run again.
    prepared.clear();
}

}  // namespace zel
