/*
 * Moves the cursor by running one prepared statement and passing its row to Land, which is where a
 * found record becomes the position. Steps start from the remembered sort value and id, while
 * keyed seeks turn a property into a sort key first. Records with a NULL sort value need
 * statements of their own, because SQL comparisons with NULL are not true, so SeekNext and
 * SeekPrev join the two groups at their border. A false result with an empty error means that
 * there was no such record; a read error or damage leaves a message.
 */
#include "store/StoreDatabase.h"

#include <cmath>
#include <limits>

#include "store/RecordStoreStatements.h"
#include "store/SortKey.h"
#include "store/StoreDatabasePosition.h"
#include "store/StoreSteps.h"

namespace zel {

using namespace detail;

// Forgets the place as well, so neither SeekNext nor SeekPrev can leave the end; it takes a fresh
// seek.
void StoreDatabase::LandAtEnd() {
    pos_->valid = false;
    pos_->bytesValid = false;
    currentId_.reset();
    atEnd_ = true;
}

// Takes 1 for a row, 0 for none and a negative value for an error. The statement must still stand
// on its row, with id, sort value and bytes in columns 0 to 2.
bool StoreDatabase::Land(sqlite3_stmt* stmt, int row, int direction) {
    if (row != 1) {
        if (row < 0)
            lastError_ = ReadFailure(store_, QStringLiteral("cannot read %1").arg(name_), true);
        LandAtEnd();
        return false;
    }
    Position& p = *pos_;
    const std::int64_t id = sqlite3_column_int64(stmt, 0);
    // Read into scratch, because the old place is still needed for the comparison below.
    ReadSortValue(stmt, 1, p.landed);
    // A damaged index can hand back the record we stand on, or one behind it: the walk would
    // never end. It stops there instead.
    if (direction != 0 && p.valid &&
        ComparePlaces(p.landed, id, p.sortValue, p.id) * direction <= 0) {
        lastError_ =
            ReadFailure(store_, QStringLiteral("database %1 is damaged").arg(name_), false);
        LandAtEnd();
        return false;
    }
    p.valid = true;
    p.id = id;
    // Swapping keeps the storage of both values for the next landing.
    std::swap(p.sortValue, p.landed);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
    p.bytes.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
    MarkBytesCurrent();
    currentId_ = p.id;
    atEnd_ = false;
    return true;
}

void StoreDatabase::MarkBytesCurrent() {
    pos_->bytesValid = true;
    pos_->generation = store_.Stmts().generation;
    pos_->changes = sqlite3_total_changes64(store_.Handle());
}

// The generation catches writes made through the store's handles, and the change count catches
// rows changed by other statements on this connection. Either one differing forces a new read.
bool StoreDatabase::BytesCurrent() const {
    return pos_->bytesValid && pos_->generation == store_.Stmts().generation &&
           pos_->changes == sqlite3_total_changes64(store_.Handle());
}

bool StoreDatabase::SeekFirst() {
    if (!CheckOpen())
        return false;
    lastError_.clear();
    StmtUse use(store_.Stmts().seekFirst);
    sqlite3_bind_int64(use, 1, *dbId_);
    // No direction is given, since the first record may well lie behind the present place.
    return Land(use, StepRow(use));
}

// The first record that is not NULL-sorted, after all NULL-sorted ones.
bool StoreDatabase::SeekFirstValued() {
    StmtUse use(store_.Stmts().seekGreaterOrEqual);
    sqlite3_bind_int64(use, 1, *dbId_);
    // SQLite orders NULL before numbers and numbers before blobs, so minus infinity lies at or
    // below every number and below every text key.
    sqlite3_bind_double(use, 2, -std::numeric_limits<double>::infinity());
    return Land(use, StepRow(use), 1);
}

bool StoreDatabase::SeekNext() {
    if (!CheckOpen())
        return false;
    lastError_.clear();
    if (!pos_->valid) {
        LandAtEnd();
        return false;
    }
    const Position& p = *pos_;
    if (p.sortValue.type == SQLITE_NULL) {
        int row;
        {
            StmtUse use(store_.Stmts().seekNullAfter);
            sqlite3_bind_int64(use, 1, *dbId_);
            sqlite3_bind_int64(use, 2, p.id);
            row = StepRow(use);
            // An error also goes to Land; only a clean "no row" means that the NULL group is used
            // up and the valued records follow. Land runs inside the block because it reads the
            // statement's columns.
            if (row != 0)
                return Land(use, row, 1);
        }
        return SeekFirstValued();
    }
    StmtUse use(store_.Stmts().seekAfter);
    sqlite3_bind_int64(use, 1, *dbId_);
    Bind(use, 2, p.sortValue);
    sqlite3_bind_int64(use, 3, p.id);
    return Land(use, StepRow(use), 1);
}

bool StoreDatabase::SeekPrev() {
    if (!CheckOpen())
        return false;
    lastError_.clear();
    if (!pos_->valid) {
        LandAtEnd();
        return false;
    }
    const Position& p = *pos_;
    // On a NULL-sorted record the search goes down from its own id.
    std::int64_t nullBefore = p.id;
    if (p.sortValue.type != SQLITE_NULL) {
        StmtUse use(store_.Stmts().seekBefore);
        sqlite3_bind_int64(use, 1, *dbId_);
        Bind(use, 2, p.sortValue);
        sqlite3_bind_int64(use, 3, p.id);
        const int row = StepRow(use);
        if (row != 0)
            return Land(use, row, -1);
        // Nothing valued lies before this place, so the step crosses into the NULL group. The
        // largest possible id as bound picks that group's last record.
        nullBefore = std::numeric_limits<std::int64_t>::max();
    }
    StmtUse use(store_.Stmts().seekNullBefore);
    sqlite3_bind_int64(use, 1, *dbId_);
    sqlite3_bind_int64(use, 2, nullBefore);
    return Land(use, StepRow(use), -1);
}

// Fills the position's scratch key. Only the property's kind is compared with the sort order, not
// its ident.
bool StoreDatabase::SeekKey(const StoreProperty& prop) {
    SortValue& key = pos_->key;
    if (prop.Kind() != sortKind_)
        return false;
    switch (prop.Kind()) {
        case PropKind::UInt16:
            key.type = SQLITE_INTEGER;
            key.i = prop.UInt16Value();
            break;
        case PropKind::Int32:
            key.type = SQLITE_INTEGER;
            key.i = prop.Int32Value();
            break;
        case PropKind::FileTime:
            // Values from 2^63 on are never stored; as a REAL they still compare correctly.
            if (prop.FileTimeValue() >= kFileTimeLimit) {
                // Cast to a signed integer, 2^63 would turn negative and sort below every stored
                // time.
                key.type = SQLITE_FLOAT;
                key.d = static_cast<double>(prop.FileTimeValue());
            } else {
                key.type = SQLITE_INTEGER;
                key.i = static_cast<std::int64_t>(prop.FileTimeValue());
            }
            break;
        case PropKind::Double:
            key.type = SQLITE_FLOAT;
            key.d = prop.DoubleValue();
            // SQLite binds NaN as NULL, which no comparison matches, so it is refused here as a
            // key that finds nothing.
            if (std::isnan(key.d))
                return false;
            break;
        case PropKind::Text:
            key.type = SQLITE_BLOB;
            key.text = TextSortKey(prop.TextValue());
            break;
    }
    return true;
}

bool StoreDatabase::SeekBy(sqlite3_stmt* stmt, const StoreProperty& prop) {
    if (!CheckOpen())
        return false;
    lastError_.clear();
    // An unusable key is not an error: the cursor goes to the end and the message stays empty.
    if (!SeekKey(prop)) {
        LandAtEnd();
        return false;
    }
    StmtUse use(stmt);
    sqlite3_bind_int64(use, 1, *dbId_);
    Bind(use, 2, pos_->key);
    return Land(use, StepRow(use));
}

// The three keyed seeks differ only in their statement; each takes the database id as parameter 1
// and the key as parameter 2.
bool StoreDatabase::SeekEqual(const StoreProperty& prop) {
    return SeekBy(store_.Stmts().seekEqual, prop);
}

bool StoreDatabase::SeekGreaterOrEqual(const StoreProperty& prop) {
    return SeekBy(store_.Stmts().seekGreaterOrEqual, prop);
}

bool StoreDatabase::SeekSmaller(const StoreProperty& prop) {
    return SeekBy(store_.Stmts().seekSmaller, prop);
}

}  // namespace zel
