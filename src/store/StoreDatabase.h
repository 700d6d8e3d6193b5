// A cursor on one named database of a RecordStore: the handle every record file works through.
//
// Position: on one record, or at the end. The position is remembered as the record's
// (sort value, id), so that after DeleteCurrent, or an AddRecord while positioned, SeekNext and
// SeekPrev still visit each remaining record once.
//  - End flag: set after a failed seek, after an auto-advancing read of the last record, and
//    when the database is empty; clear while the position is on a record.
//  - After DeleteCurrent there is no current record (ReadCurrent fails) but the end flag stays
//    clear; SeekNext moves to the record that followed the deleted one.
// Records lacking the sort property sort before all others (their sort value is NULL).
// Every call returns false on failure and leaves the store as it was before that call; the
// reason is in LastError().
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "store/RecordStore.h"
#include "store/StoreRecord.h"

struct sqlite3_stmt;

namespace zel::detail {
struct SortValue;
}

namespace zel {

inline constexpr std::uint32_t kDatabaseType = 12345;

class StoreDatabase {
public:
    explicit StoreDatabase(RecordStore& store);
    ~StoreDatabase();  // closes
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    static bool Exists(RecordStore& store, const QString& name);
    // Creates an empty database; fails when the name is taken.
    static bool Create(RecordStore& store, const QString& name, std::uint32_t type,
                       PropKind sortKind, std::uint16_t sortIdent);
    // Names of all databases of the store, in name order.
    static QStringList Names(RecordStore& store);

    // Opens in the database's own sort order; naming a sort order other than the one it was
    // created with fails. Position on the first record, or at the end.
    bool Open(const QString& name);
    bool Open(const QString& name, PropKind sortKind, std::uint16_t sortIdent);
    void Close();
    bool IsOpen() const { return dbId_.has_value(); }
    const QString& Name() const { return name_; }
    std::uint32_t Type() const { return type_; }
    PropKind SortKind() const { return sortKind_; }
    std::uint16_t SortIdent() const { return sortIdent_; }

    // Deletes the open database with all its records, and closes the handle.
    bool DeleteDatabase();
    // Saturates at 65535.
    std::uint16_t RecordCount();

    bool SeekFirst();
    bool SeekNext();
    bool SeekPrev();
    // Exact match on the sort property (texts compare case-sensitively). A property of a kind
    // other than the sort kind finds nothing.
    bool SeekEqual(const StoreProperty& prop);
    bool SeekGreaterOrEqual(const StoreProperty& prop);
    // The record with the largest sort value strictly below prop's.
    bool SeekSmaller(const StoreProperty& prop);

    // Replaces record's contents with the current record; with auto-advance, then moves on (end
    // flag after the last). Fails with record empty when there is no current record.
    bool ReadCurrent(StoreRecord& record);
    // Stores a new record holding exactly record's properties; the position does not change.
    bool AddRecord(const StoreRecord& record);
    // Each property replaces the stored one with its ident or is added; the others stay.
    bool WriteCurrent(const StoreRecord& record);
    // The current record then holds exactly record's properties; the position stays on it.
    bool ReplaceCurrent(const StoreRecord& record);
    bool DeleteCurrent();

    // Reads every record from the first whose sort value is at least from's on, in the walk
    // order, with one statement stepping and one read lock, until visit returns false. The
    // cursor ends at the end. False when a record does not decode or a read fails (LastError()).
    bool WalkFrom(const StoreProperty& from, const std::function<bool(const StoreRecord&)>& visit);

    // Which side of CopyRecordsTo failed.
    enum class CopyOutcome { Copied, SourceFailed, TargetFailed };
    // Every record of this database, as its stored bytes, in the walk order, added to target (an
    // open database of another store) at the sort value of target's order: one statement steps
    // over the source, nothing is held in memory. Each record must decode and stand at the sort
    // value its own properties give, or the copy stops there as SourceFailed, with the damaged
    // record's integer sort value in *damagedKey when it has one. A null target only checks.
    // Why it failed is in LastError() of the side named. Neither cursor keeps its position.
    CopyOutcome CopyRecordsTo(StoreDatabase* target, std::optional<std::int64_t>* damagedKey);

    void SetAutoAdvance(bool on) { autoAdvance_ = on; }
    bool AutoAdvance() const { return autoAdvance_; }
    bool AtEnd() const { return atEnd_; }
    bool HasCurrent() const { return currentId_.has_value(); }

    QString LastError() const { return lastError_; }

private:
    RecordStore& store_;
    std::optional<std::int64_t> dbId_;
    QString name_;
    std::uint32_t type_ = 0;
    PropKind sortKind_ = PropKind::FileTime;
    std::uint16_t sortIdent_ = 0;
    bool autoAdvance_ = false;
    bool atEnd_ = true;
    // The remembered position; the implementation may keep more.
    std::optional<std::int64_t> currentId_;
    QString lastError_;

    struct Position;
    friend struct Position;
    bool CheckOpen();
    bool CheckWritable();
    void LandAtEnd();
    // direction: 1 for a step forward, -1 back, 0 for a seek that may land anywhere.
    bool Land(sqlite3_stmt* stmt, int row, int direction = 0);
    void MarkBytesCurrent();
    bool BytesCurrent() const;
    bool SeekFirstValued();
    bool SeekKey(const StoreProperty& prop);
    bool SeekBy(sqlite3_stmt* stmt, const StoreProperty& prop);
    bool LoadCurrentBytes();
    bool DecodeFailure();
    bool SortValueFor(const StoreRecord& record, detail::SortValue& value);
    bool Rewrite(const StoreRecord& record);
    std::unique_ptr<Position> pos_;  // sort value, id and the bytes of the record seeked to
};

}  // namespace zel
