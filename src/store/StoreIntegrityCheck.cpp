/*
 * Opens a store file through a private read-only SQLite connection and keeps the first problem
 * found as text, empty meaning whole. Start runs this on a worker thread, and Wait joins that
 * thread before handing out damage_, so the join is the only synchronisation the result needs.
 * Start and Wait are not guarded against each other and belong on one thread.
 */
#include "store/StoreIntegrityCheck.h"

#include <sqlite3.h>

#include <QFile>
#include <utility>

namespace zel {

namespace {

QString Run(const QByteArray& file) {
    sqlite3* db = nullptr;
    QString damage;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        damage = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still leave a handle, which holds the error text and must be closed
        // after the text is copied; closing null does nothing.
        sqlite3_close_v2(db);
        return damage;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr) != SQLITE_OK) {
        damage = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (sqlite3_step(stmt) != SQLITE_ROW) {
        damage = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        const QString result =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        if (result != QLatin1String("ok"))
            damage = result;
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return damage;
}

}  // namespace

StoreIntegrityCheck::StoreIntegrityCheck(QString path) : path_(std::move(path)) {}

StoreIntegrityCheck::~StoreIntegrityCheck() {
    if (thread_.joinable())
        thread_.join();
}

void StoreIntegrityCheck::Start() {
    if (Started())
        return;
    // The path is encoded here, before the thread starts, so the worker shares only damage_ with
    // this object. It captures this, hence the join in the destructor.
    thread_ = std::thread([this, file = QFile::encodeName(path_)] { damage_ = Run(file); });
}

const QString& StoreIntegrityCheck::Wait() {
    Start();
    if (thread_.joinable())
        thread_.join();
    // After the join the thread is no longer joinable, so without this flag Started() would turn
    // false and a second Wait() would run the check again.
    finished_ = true;
    return damage_;
}

}  // namespace zel
