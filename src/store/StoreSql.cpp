/*
 * Runs small one-off steps on a raw SQLite connection and turns its errors into messages for the
 * user. The message functions read the connection's latest error, so they must be called before
 * another call on that connection replaces it. The query helpers prepare, step once and finalize
 * within one call, leaving no statement open.
 */
#include "store/StoreSql.h"

#include <QDir>

#include "store/RecordStoreStatements.h"

namespace zel::detail {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString SqliteError(sqlite3* db) {
    return StoreErrorText(db);
}

QString RestoreAdvice() {
    return QStringLiteral("  Restore it from a backup with zelmora-cli restore --replace-damaged.");
}

QString DamagedMessage(const QString& path, const QString& detail, bool own) {
    return QStringLiteral("%1: is damaged (%2).").arg(Native(path), detail) +
           (own ? RestoreAdvice() : QString());
}

QString ReadFailureMessage(sqlite3* db, const QString& path, bool own) {
    // The low byte is the primary code, so extended codes count as damage too:
    // SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        return DamagedMessage(path, SqliteError(db), own);
    return QStringLiteral("%1: cannot be read (%2)").arg(Native(path), SqliteError(db));
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<QString> QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<QString> result;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // The text belongs to the statement, so it is copied into result before this. A NULL column
    // gives an engaged but null string, unlike a missing row.
    sqlite3_finalize(stmt);
    return result;
}

std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    // Stays nullopt without a row, while a NULL column reads as 0.
    std::optional<std::int64_t> result;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return result;
}

void CloseDb(sqlite3*& db) {
    if (db)
        sqlite3_close_v2(db);
    // Clearing the caller's pointer makes a second call do nothing.
    db = nullptr;
}

void Harden(sqlite3* db, bool untrusted) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Keeps the file's schema from calling SQL functions that are not marked as innocuous.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (untrusted) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    }
}

}  // namespace zel::detail
