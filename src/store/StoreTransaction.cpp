#include "store/StoreTransaction.h"

#include "store/RecordStore.h"
#include "store/RecordStoreStatements.h"
#include "store/StoreSql.h"

namespace zel {

using detail::Native;
using detail::SqliteError;

StoreTransaction::StoreTransaction(RecordStore& store) : store_(store) {
    const bool allowed = store_.StepAllowed();
    ++store_.txDepth_;
    if (!allowed)
        return;
    StmtUse use(store_.Stmts().savepoint);
    active_ = sqlite3_step(use) == SQLITE_DONE;
    if (!active_) {
        store_.SetLastError(QStringLiteral("%1: cannot start a transaction (%2)")
                                .arg(Native(store_.Path()), SqliteError(store_.Handle())));
        store_.StepFailed();
        // Without the savepoint each step would commit on its own.
        store_.txBroken_ = true;
        store_.txCause_ = store_.LastError();
    }
}

StoreTransaction::~StoreTransaction() {
    if (ended_)
        return;  // committed: the store may already be closed
    if (active_ && !sqlite3_get_autocommit(store_.Handle())) {
        // The rollback's own outcome is not reported: the step that failed already was.
        {
            StmtUse use(store_.Stmts().rollbackTo);
            sqlite3_step(use);
        }
        StmtUse use(store_.Stmts().release);
        sqlite3_step(use);
    }
    if (active_) {
        ++store_.Stmts().generation;
        store_.Stmts().catalog.clear();
    }
    End();
}

bool StoreTransaction::Commit() {
    if (!active_ || !store_.StepAllowed()) {
        if (store_.txBroken_)
            store_.SetLastError(store_.txCause_);
        return false;
    }
    StmtUse use(store_.Stmts().release);
    if (sqlite3_step(use) != SQLITE_DONE) {
        store_.SetLastError(QStringLiteral("%1: cannot save (%2)")
                                .arg(Native(store_.Path()), SqliteError(store_.Handle())));
        store_.StepFailed();
        return false;  // still active: the destructor rolls back
    }
    active_ = false;
    End();
    return true;
}

void StoreTransaction::End() {
    ended_ = true;
    if (--store_.txDepth_ == 0) {
        store_.txBroken_ = false;
        store_.txCause_.clear();
    }
}

StoreReadTransaction::StoreReadTransaction(RecordStore& store) : store_(store) {
    // A walk that cannot begin one still works, one lock per step as before.
    if (store_.Handle() && sqlite3_get_autocommit(store_.Handle()))
        began_ = sqlite3_exec(store_.Handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

StoreReadTransaction::~StoreReadTransaction() {
    // Nothing was written: ending it only gives the lock back.
    if (began_ && !sqlite3_get_autocommit(store_.Handle()) &&
        sqlite3_exec(store_.Handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(store_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace zel
