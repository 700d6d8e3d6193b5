/*
 * Passes over many records with a single statement, either handing each decoded record to a
 * callback or copying the stored bytes into another store. Both walks put the cursor at its end
 * first and do not move it as they go. They order by sort value and then id, the same order that
 * SeekNext follows. The read lock lasts as long as the statement, which is finalized on every way
 * out. Decoding serves as the damage check, so a bad record stops the walk instead of being
 * skipped.
 */
#include "store/PropCodec.h"
#include "store/RecordStoreStatements.h"
#include "store/StoreDatabase.h"
#include "store/StoreDatabasePosition.h"
#include "store/StoreSteps.h"

namespace zel {

using namespace detail;

namespace {

// Owns a statement prepared for one walk. It is separate from the store's shared statements, so a
// callback that seeks or reads through the same store does not reset it. Finalizing a null
// statement does nothing, which covers a failed prepare. Out is meant to be used once per object,
// as a second prepare would lose the first statement.
class Stmt {
public:
    ~Stmt() { sqlite3_finalize(stmt_); }
    sqlite3_stmt** Out() { return &stmt_; }
    operator sqlite3_stmt*() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

// The comparison in the query is not true for NULL, so records without the sort property are not
// visited. The record passed to visit is overwritten by the next one; a callback must copy what it
// wants to keep.
bool StoreDatabase::WalkFrom(const StoreProperty& from,
                             const std::function<bool(const StoreRecord&)>& visit) {
    if (!CheckOpen())
        return false;
    lastError_.clear();
    LandAtEnd();
    if (!SeekKey(from))
        return true;  // a key of another kind finds nothing, as a seek does
    Stmt walk;
    if (sqlite3_prepare_v2(store_.Handle(),
                           "SELECT props FROM records WHERE db = ?1 AND sort_value >= ?2 "
                           "ORDER BY sort_value, id",
                           -1, walk.Out(), nullptr) != SQLITE_OK) {
        lastError_ = ReadFailure(store_, QStringLiteral("cannot read %1").arg(name_), true);
        return false;
    }
    sqlite3_bind_int64(walk, 1, *dbId_);
    Bind(walk, 2, pos_->key);
    StoreRecord record;  // reused: the decoder keeps the texts it already holds
    int row;
    while ((row = sqlite3_step(walk)) == SQLITE_ROW) {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(walk, 0));
        if (!PropCodec::Decode(bytes, static_cast<std::size_t>(sqlite3_column_bytes(walk, 0)),
                               record)) {
            lastError_ =
                ReadFailure(store_, QStringLiteral("database %1 is damaged").arg(name_), false);
            return false;
        }
        // A stop asked for by the callback counts as success, so the result does not tell it from
        // reaching the last record.
        if (!visit(record))
            return true;
    }
    // The loop ends on any code but a row; only SQLITE_DONE means that all records were seen.
    if (row != SQLITE_DONE) {
        lastError_ = ReadFailure(store_, QStringLiteral("cannot read %1").arg(name_), true);
        return false;
    }
    return true;
}

StoreDatabase::CopyOutcome StoreDatabase::CopyRecordsTo(StoreDatabase* target,
                                                        std::optional<std::int64_t>* damagedKey) {
    if (!CheckOpen())
        return CopyOutcome::SourceFailed;
    lastError_.clear();
    if (target) {
        // The target is checked before the source is read, and its failures are written to its own
        // error, which is where the caller looks for TargetFailed.
        if (!target->CheckWritable())
            return CopyOutcome::TargetFailed;
        target->lastError_.clear();
    }
    LandAtEnd();
    Stmt walk;
    if (sqlite3_prepare_v2(store_.Handle(),
                           "SELECT sort_value, props FROM records WHERE db = ?1 "
                           "ORDER BY sort_value, id",
                           -1, walk.Out(), nullptr) != SQLITE_OK) {
        lastError_ = ReadFailure(store_, QStringLiteral("cannot read %1").arg(name_), true);
        return CopyOutcome::SourceFailed;
    }
    sqlite3_bind_int64(walk, 1, *dbId_);
    // The target may sort by another property (a backup volume does): its sort value then comes
    // from the decoded record, as AddRecord would give it.
    const bool sameOrder =
        target && target->sortKind_ == sortKind_ && target->sortIdent_ == sortIdent_;
    SortValue stored, own, theirs;
    StoreRecord record;  // reused: the decoder keeps the texts it already holds
    int row;
    while ((row = sqlite3_step(walk)) == SQLITE_ROW) {
        ReadSortValue(walk, 0, stored);
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(walk, 1));
        const int size = sqlite3_column_bytes(walk, 1);
        // A record that decodes but stands elsewhere than its day would be found under the wrong
        // day after the copy: both are damage.
        if (sqlite3_column_type(walk, 1) != SQLITE_BLOB ||
            !PropCodec::Decode(bytes, static_cast<std::size_t>(size), record) ||
            !SortValueOf(record, sortKind_, sortIdent_, own) || !SameSortValue(own, stored)) {
            // Set only for an integer sort value and otherwise left as the caller passed it, so
            // the caller should clear it beforehand.
            if (damagedKey && stored.type == SQLITE_INTEGER)
                *damagedKey = stored.i;
            lastError_ =
                ReadFailure(store_, QStringLiteral("database %1 is damaged").arg(name_), false);
            return CopyOutcome::SourceFailed;
        }
        if (!target)
            continue;
        // With the same order, the stored value has just been proved equal to the record's own and
        // is reused; otherwise it is worked out for the target's property, which can fail on a
        // date out of range.
        if (!sameOrder && !SortValueOf(record, target->sortKind_, target->sortIdent_, theirs)) {
            target->lastError_ = Failure(
                target->store_,
                QStringLiteral("a date out of range cannot be stored in %1").arg(target->name_),
                false);
            return CopyOutcome::TargetFailed;
        }
        StmtUse insert(target->store_.Stmts().recInsert);
        sqlite3_bind_int64(insert, 1, *target->dbId_);
        Bind(insert, 2, sameOrder ? stored : theirs);
        // The bytes are bound straight from the source row without a copy. SQLite keeps them valid
        // until the walk steps again, and the insert has finished by then.
        sqlite3_bind_blob(insert, 3, bytes, size, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            target->lastError_ = WriteFailure(
                target->store_, QStringLiteral("cannot add a record to %1").arg(target->name_));
            // Earlier records may already be in the target, so its cached bytes are made stale on
            // this path too.
            ++target->store_.Stmts().generation;
            return CopyOutcome::TargetFailed;
        }
    }
    // One raise stands for all the inserted rows. It comes before the check of the last step, so a
    // read error partway through does not skip it.
    if (target)
        ++target->store_.Stmts().generation;
    if (row != SQLITE_DONE) {
        lastError_ = ReadFailure(store_, QStringLiteral("cannot read %1").arg(name_), true);
        return CopyOutcome::SourceFailed;
    }
    return CopyOutcome::Copied;
}

}  // namespace zel
