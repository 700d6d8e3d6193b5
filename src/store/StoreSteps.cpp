/*
 * Gives failed store steps one path: build the message, leave it as the store's last error, then
 * change the store's state to suit a read or a write. Failure alone only records the message.
 */
#include "store/StoreSteps.h"

#include <QDir>

#include "store/RecordStore.h"
#include "store/RecordStoreStatements.h"

namespace zel::detail {

namespace {

QString Native(const RecordStore& store) {
    return QDir::toNativeSeparators(store.Path());
}

}  // namespace

QString Failure(RecordStore& store, const QString& what, bool withSqlite) {
    QString message = QStringLiteral("%1: %2").arg(Native(store), what);
    if (withSqlite)
        message += QStringLiteral(" (%1)").arg(StoreErrorText(store.Handle()));
    store.SetLastError(message);
    return message;
}

QString ReadFailure(RecordStore& store, const QString& what, bool withSqlite) {
    store.Distrust();
    return Failure(store, what, withSqlite);
}

QString WriteFailure(RecordStore& store, const QString& what) {
    // Takes SQLite's reason from the connection before StepFailed changes the store.
    const QString message = Failure(store, what, true);
    store.StepFailed();
    return message;
}

int StepRow(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Every other code, SQLITE_BUSY included, counts as an error, so test for -1 before treating
    // the result as a yes or no.
    return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
}

}  // namespace zel::detail
