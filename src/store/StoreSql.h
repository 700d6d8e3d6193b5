// Small steps on a SQLite connection, and the store's words for what went wrong, shared by the
// files that open, check and build a store file. Internal to the store.
#pragma once

#include <sqlite3.h>

#include <QString>
#include <cstdint>
#include <optional>

namespace zel::detail {

QString Native(const QString& path);
QString SqliteError(sqlite3* db);

// What the user is to do about a store of their own that is damaged or gone.
QString RestoreAdvice();
QString DamagedMessage(const QString& path, const QString& detail, bool own);
// A read that SQLite refused: damage when SQLite says so, else the error itself.
QString ReadFailureMessage(sqlite3* db, const QString& path, bool own);

bool Exec(sqlite3* db, const char* sql);
// The first column of the first row of sql, as text; nullopt when it fails or has no row.
std::optional<QString> QueryText(sqlite3* db, const char* sql);
std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql);
void CloseDb(sqlite3*& db);

// Settings that make a connection safe on a file we did not write ourselves.
void Harden(sqlite3* db, bool untrusted);

}  // namespace zel::detail
