/*
 * Reads, adds, rewrites and deletes records at the cursor's place. Reading and both kinds of
 * rewrite first go through LoadCurrentBytes, which reuses the bytes the last seek or write left in
 * the position or fetches the row again. WriteCurrent and ReplaceCurrent then meet in Rewrite,
 * which encodes, updates and moves the remembered place along. Each successful write raises the
 * store's shared generation, which makes the bytes cached by other cursors stale; a cursor that
 * knows its own bytes still hold marks them current again.
 */
#include "store/StoreDatabase.h"

#include "store/PropCodec.h"
#include "store/RecordStoreStatements.h"
#include "store/StoreDatabasePosition.h"
#include "store/StoreSteps.h"

namespace zel {

using namespace detail;

// Needs an open database and a current id, which the callers check. The row is looked up by id and
// database together.
bool StoreDatabase::LoadCurrentBytes() {
    if (BytesCurrent())
        return true;
    StmtUse use(store_.Stmts().recById);
    sqlite3_bind_int64(use, 1, *currentId_);
    sqlite3_bind_int64(use, 2, *dbId_);
    const int row = StepRow(use);
    if (row != 1) {
        lastError_ =
            row == 0 ? Failure(store_,
                               QStringLiteral("the current record of %1 is gone").arg(name_), false)
                     : ReadFailure(store_, QStringLiteral("cannot read %1").arg(name_), true);
        return false;
    }
    // The sort value is refreshed with the bytes, since Rewrite compares against it to choose its
    // statement.
    ReadSortValue(use, 0, pos_->sortValue);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(use, 1));
    // SQLite returns a null pointer for a zero-length blob, so an empty string stands in and the
    // size of 0 is kept.
    pos_->bytes.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(use, 1)));
    MarkBytesCurrent();
    return true;
}

bool StoreDatabase::DecodeFailure() {
    lastError_ = ReadFailure(
        store_, QStringLiteral("record %1 of database %2 is damaged").arg(*currentId_).arg(name_),
        false);
    return false;
}

bool StoreDatabase::ReadCurrent(StoreRecord& record) {
    // The decoder overwrites record in place (it keeps the texts it already holds); every
    // failure leaves it empty.
    if (!CheckOpen()) {
        record.Clear();
        return false;
    }
    lastError_.clear();
    if (!currentId_) {
        record.Clear();
        lastError_ = Failure(store_, QStringLiteral("no current record in %1").arg(name_), false);
        return false;
    }
    if (!LoadCurrentBytes()) {
        record.Clear();
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(pos_->bytes.data());
    if (!PropCodec::Decode(data, pos_->bytes.size(), record))
        return DecodeFailure();
    // Stepping comes after decoding because the seek overwrites the position's bytes, which data
    // points into. The step's result is not passed on: the record was read, and running off the
    // end shows in the end flag.
    if (autoAdvance_)
        SeekNext();
    return true;
}

// Called before anything is written, so a date out of range is refused with the store untouched.
bool StoreDatabase::SortValueFor(const StoreRecord& record, SortValue& value) {
    if (SortValueOf(record, sortKind_, sortIdent_, value))
        return true;
    lastError_ = Failure(
        store_, QStringLiteral("a date out of range cannot be stored in %1").arg(name_), false);
    return false;
}

bool StoreDatabase::AddRecord(const StoreRecord& record) {
    if (!CheckWritable())
        return false;
    lastError_.clear();
    SortValue value;
    if (!SortValueFor(record, value))
        return false;
    std::string& bytes = store_.Stmts().encodeBuffer;
    PropCodec::Encode(record, bytes);
    // Must be asked before the insert: the insert raises both the connection's change count and
    // the generation, after which the bytes would look stale. They are marked again only if they
    // were current before, or outdated bytes would be taken for fresh ones.
    const bool cached = BytesCurrent();
    StmtUse use(store_.Stmts().recInsert);
    sqlite3_bind_int64(use, 1, *dbId_);
    Bind(use, 2, value);
    sqlite3_bind_blob(use, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    if (sqlite3_step(use) != SQLITE_DONE) {
        lastError_ = WriteFailure(store_, QStringLiteral("cannot add a record to %1").arg(name_));
        return false;
    }
    ++store_.Stmts().generation;
    if (cached)
        MarkBytesCurrent();  // a new record does not change the current one
    return true;
}

// Expects the position to hold the row's present sort value, so both callers load the bytes first.
// Nothing in the position changes until the update has succeeded.
bool StoreDatabase::Rewrite(const StoreRecord& record) {
    SortValue value;
    if (!SortValueFor(record, value))
        return false;
    std::string& bytes = store_.Stmts().encodeBuffer;
    PropCodec::Encode(record, bytes);
    const bool sameSort = SameSortValue(value, pos_->sortValue);
    // Both statements number the id 1 and the blob 3; parameter 2, the sort value, is bound only
    // when it changes.
    StmtUse use(sameSort ? store_.Stmts().recUpdateProps : store_.Stmts().recUpdate);
    sqlite3_bind_int64(use, 1, *currentId_);
    if (!sameSort)
        Bind(use, 2, value);
    sqlite3_bind_blob(use, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    // An update that matches no row still ends in SQLITE_DONE, so the change count must be 1 to
    // prove that the record was there.
    if (sqlite3_step(use) != SQLITE_DONE || sqlite3_changes(store_.Handle()) != 1) {
        lastError_ = WriteFailure(store_, QStringLiteral("cannot write to %1").arg(name_));
        return false;
    }
    ++store_.Stmts().generation;
    // The place follows the record: if its sort value goes from 5 to 9, the next SeekNext
    // continues after 9.
    pos_->sortValue = std::move(value);
    // The swap hands the new bytes to the position and leaves the old string's storage to the
    // shared encode buffer.
    pos_->bytes.swap(bytes);
    MarkBytesCurrent();
    return true;
}

bool StoreDatabase::WriteCurrent(const StoreRecord& record) {
    if (!CheckWritable())
        return false;
    lastError_.clear();
    if (!currentId_) {
        lastError_ = Failure(store_, QStringLiteral("no current record in %1").arg(name_), false);
        return false;
    }
    // Merging into outdated bytes would write old values back over newer ones, so they are made
    // current first.
    if (!LoadCurrentBytes())
        return false;
    StoreRecord& merged = pos_->merged;
    const auto* data = reinterpret_cast<const unsigned char*>(pos_->bytes.data());
    if (!PropCodec::Merge(data, pos_->bytes.size(), record, merged))
        return DecodeFailure();
    return Rewrite(merged);
}

// Skips the merge: with idents 1 and 2 stored and a record holding 2 and 3, this leaves 2 and 3,
// while WriteCurrent leaves 1, 2 and 3.
bool StoreDatabase::ReplaceCurrent(const StoreRecord& record) {
    if (!CheckWritable())
        return false;
    lastError_.clear();
    if (!currentId_) {
        lastError_ = Failure(store_, QStringLiteral("no current record in %1").arg(name_), false);
        return false;
    }
    // Rewrite decides from the stored sort value whether the index moves: it must be current.
    if (!LoadCurrentBytes())
        return false;
    return Rewrite(record);
}

bool StoreDatabase::DeleteCurrent() {
    if (!CheckWritable())
        return false;
    lastError_.clear();
    if (!currentId_) {
        lastError_ = Failure(store_, QStringLiteral("no current record in %1").arg(name_), false);
        return false;
    }
    StmtUse use(store_.Stmts().recDelete);
    sqlite3_bind_int64(use, 1, *currentId_);
    if (sqlite3_step(use) != SQLITE_DONE) {
        lastError_ = WriteFailure(store_, QStringLiteral("cannot delete from %1").arg(name_));
        return false;
    }
    ++store_.Stmts().generation;
    // The place stays remembered, so that SeekNext goes on from there.
    currentId_.reset();
    // The bytes belong to a row that is gone, but the sort value and id stay valid as a place:
    // after deleting 20 from 10, 20, 30, SeekNext finds 30 and SeekPrev finds 10.
    pos_->bytesValid = false;
    atEnd_ = false;
    return true;
}

}  // namespace zel
