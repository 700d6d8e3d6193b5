#include "store/RecordStore.h"

#include "store/RecordStoreStatements.h"
#include "store/StoreFileGuards.h"
#include "store/StoreIntegrityCheck.h"
#include "store/StoreSql.h"

namespace zel {

using namespace detail;

RecordStore::~RecordStore() {
    // The check's connection closes first, so that ours, the last, takes the log away; a mark
    // is left only for a file the check found whole. Nobody is told any more: the next start
    // checks in full and names the damage.
    AwaitCheck(false);
    if (stmts_)
        stmts_->Finalize();
    bool clean = false;
    if (db_) {
        const bool idle = sqlite3_get_autocommit(db_) != 0;
        if (sqlite3_close(db_) == SQLITE_OK)
            clean = idle && !writeFailed_;
        else
            sqlite3_close_v2(db_);  // closes once the statements still open are finalized
    }
    RemoveSidecars(sidecars_);
    if (clean && markAtClose_)
        WriteCleanCloseMark(path_);
}

bool RecordStore::IntegrityCheck() {
    const auto result = QueryText(db_, "PRAGMA integrity_check");
    const bool ok = result && *result == QLatin1String("ok");
    // It stands for the check the open left out, unless that one is already running.
    if (pendingCheck_ && !pendingCheck_->Started()) {
        pendingCheck_.reset();
        if (ok)
            Exec(db_, "PRAGMA query_only = 0");
        else
            damaged_ = true;
    }
    if (ok)
        return true;
    writeFailed_ = true;
    lastError_ =
        QStringLiteral("%1: is damaged (%2)").arg(Native(path_), result.value_or(SqliteError(db_)));
    return false;
}

void RecordStore::StartBackgroundCheck() {
    if (pendingCheck_)
        pendingCheck_->Start();
}

bool RecordStore::AwaitCheck(bool notify) {
    const QString refused =
        QStringLiteral("%1: is damaged: nothing more is written to it").arg(Native(path_));
    if (pendingCheck_) {
        const QString damage = pendingCheck_->Wait();
        pendingCheck_.reset();
        if (damage.isEmpty()) {
            if (!Exec(db_, "PRAGMA query_only = 0")) {
                // Every write would fail on its own; this one names why.
                lastError_ = QStringLiteral("%1: cannot be written (%2)")
                                 .arg(Native(path_), SqliteError(db_));
                writeFailed_ = true;
                return false;
            }
            return true;
        }
        damaged_ = true;
        writeFailed_ = true;
        const QString message =
            QStringLiteral(
                "%1: is damaged (%2).  Nothing more is written to it.  Once Zelmora is closed, "
                "restore from a backup with zelmora-cli restore --replace-damaged; "
                "zelmora-cli check lists what is damaged.")
                .arg(Native(path_), damage);
        if (!damageNotice_ || !notify) {
            lastError_ = message;
            return false;
        }
        damageNotice_(message);
    }
    if (!damaged_)
        return true;
    lastError_ = refused;
    return false;
}

bool RecordStore::StepAllowed() {
    if (!AwaitCheck())
        return false;
    if (txDepth_ > 0 && !txBroken_ && sqlite3_get_autocommit(db_)) {
        // SQLite rolled the whole transaction back (a full disk, an I/O error).
        txBroken_ = true;
        writeFailed_ = true;
        txCause_ = QStringLiteral("%1: the change was rolled back (%2)")
                       .arg(Native(path_), SqliteError(db_));
    }
    if (!txBroken_)
        return true;
    lastError_ = txCause_;
    return false;
}

void RecordStore::StepFailed() {
    writeFailed_ = true;
    if (txDepth_ == 0 || txBroken_)
        return;
    txBroken_ = true;
    txCause_ = lastError_;
}

}  // namespace zel
