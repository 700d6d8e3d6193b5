// How a StoreDatabase step fails: the message it leaves on the store, and what a failed read or
// write does to the store. Internal to the store.
#pragma once

#include <sqlite3.h>

#include <QString>

namespace zel {
class RecordStore;
}

namespace zel::detail {

// "<file>: what", with SQLite's reason when withSqlite; set as the store's last error.
QString Failure(RecordStore& store, const QString& what, bool withSqlite);
// A read that SQLite refused, or that found damage: the store's close leaves no mark, so that
// the next open checks the whole file.
QString ReadFailure(RecordStore& store, const QString& what, bool withSqlite);
// A write step that SQLite refused: the transaction around it can no longer commit.
QString WriteFailure(RecordStore& store, const QString& what);
// Steps a seek statement: 1 with a row, 0 with none, -1 on an error.
int StepRow(sqlite3_stmt* stmt);

}  // namespace zel::detail
