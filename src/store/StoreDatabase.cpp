#include "store/StoreDatabase.h"

#include <QDir>
#include <cmath>
#include <limits>

#include "store/PropCodec.h"
#include "store/RecordStoreStatements.h"
#include "store/SortKey.h"

namespace zel {

// A record's value in the sort_value column.
struct detail::SortValue {
    // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_BLOB (text keys) or SQLITE_TEXT (only in
    // a damaged file: kept as it is, so that a walk can step over it)
    int type = SQLITE_NULL;
    std::int64_t i = 0;
    double d = 0;
    std::string text;
};

namespace {

using detail::SortValue;
constexpr FileTime kFileTimeLimit = FileTime{1} << 63;

void Bind(sqlite3_stmt* stmt, int index, const SortValue& v) {
    switch (v.type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(stmt, index, v.i);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(stmt, index, v.d);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(stmt, index, v.text.data(), static_cast<int>(v.text.size()),
                              SQLITE_STATIC);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(stmt, index, v.text.data(), static_cast<int>(v.text.size()),
                              SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_null(stmt, index);
    }
}

void ReadSortValue(sqlite3_stmt* stmt, int col, SortValue& v) {
    v.type = sqlite3_column_type(stmt, col);
    switch (v.type) {
        case SQLITE_INTEGER:
            v.i = sqlite3_column_int64(stmt, col);
            break;
        case SQLITE_FLOAT:
            v.d = sqlite3_column_double(stmt, col);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
            v.text.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
            break;
        }
        default:
            v.type = SQLITE_NULL;
    }
}

bool SameSortValue(const SortValue& a, const SortValue& b) {
    if (a.type != b.type)
        return false;
    switch (a.type) {
        case SQLITE_INTEGER:
            return a.i == b.i;
        case SQLITE_FLOAT:
            return a.d == b.d;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            return a.text == b.text;
        default:
            return true;
    }
}

// SQLite's order of values: NULL, numbers, texts (BINARY), blobs.
int TypeRank(int type) {
    switch (type) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return 1;
        case SQLITE_TEXT:
            return 2;
        default:
            return 3;
    }
}

int CompareSortValues(const SortValue& a, const SortValue& b) {
    const int ra = TypeRank(a.type), rb = TypeRank(b.type);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
        case 1:
            if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
                return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
            else {
                const double x = a.type == SQLITE_INTEGER ? static_cast<double>(a.i) : a.d;
                const double y = b.type == SQLITE_INTEGER ? static_cast<double>(b.i) : b.d;
                return x < y ? -1 : x > y ? 1 : 0;
            }
        case 2:
        case 3: {
            const int c = a.text.compare(b.text);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        default:
            return 0;
    }
}

// Where (value, id) stands against (otherValue, otherId) in the walk order.
int ComparePlaces(const SortValue& value, std::int64_t id, const SortValue& otherValue,
                  std::int64_t otherId) {
    const int c = CompareSortValues(value, otherValue);
    if (c != 0)
        return c;
    return id < otherId ? -1 : id > otherId ? 1 : 0;
}

// The sort_value of a record: its sort property, or NULL when it has none of the sort kind (a
// property of the sort ident but another kind is not the sort property). False for a date that
// cannot be stored.
bool SortValueOf(const StoreRecord& record, PropKind sortKind, std::uint16_t sortIdent,
                 SortValue& value) {
    value.type = SQLITE_NULL;
    // The typed accessors read a record as it was read or merged without building it.
    switch (sortKind) {
        case PropKind::UInt16:
            if (const auto v = record.UInt16At(sortIdent)) {
                value.type = SQLITE_INTEGER;
                value.i = *v;
            }
            break;
        case PropKind::Int32:
            if (const auto v = record.Int32At(sortIdent)) {
                value.type = SQLITE_INTEGER;
                value.i = *v;
            }
            break;
        case PropKind::FileTime:
            if (const auto v = record.FileTimeAt(sortIdent)) {
                if (*v >= kFileTimeLimit)
                    return false;
                value.type = SQLITE_INTEGER;
                value.i = static_cast<std::int64_t>(*v);
            }
            break;
        case PropKind::Double:
            if (const auto v = record.DoubleAt(sortIdent)) {
                value.type = std::isnan(*v) ? SQLITE_NULL : SQLITE_FLOAT;
                value.d = *v;
            }
            break;
        case PropKind::Text:
            if (const auto v = record.TextAt(sortIdent)) {
                value.type = SQLITE_BLOB;
                value.text = TextSortKey(*v);
            }
            break;
    }
    return true;
}

}  // namespace

struct StoreDatabase::Position {
    // A remembered place: on a record, or where a deleted record was.
    bool valid = false;
    SortValue sortValue;
    std::int64_t id = 0;
    // The record's bytes as the last seek or write saw them, while nothing changed since.
    std::string bytes;
    bool bytesValid = false;
    std::uint64_t generation = 0;
    sqlite3_int64 changes = 0;
    // Scratch for keys, landings and merges, kept to avoid allocating on every call.
    SortValue key;
    SortValue landed;
    StoreRecord merged;
};

StoreDatabase::StoreDatabase(RecordStore& store)
    : store_(store), pos_(std::make_unique<Position>()) {}

StoreDatabase::~StoreDatabase() {
    Close();
}

namespace {

QString Native(const RecordStore& store) {
    return QDir::toNativeSeparators(store.Path());
}

QString Failure(RecordStore& store, const QString& what, bool withSqlite) {
    QString message = QStringLiteral("%1: %2").arg(Native(store), what);
    if (withSqlite)
        message += QStringLiteral(" (%1)").arg(StoreErrorText(store.Handle()));
    store.SetLastError(message);
    return message;
}

// A read that SQLite refused, or that found damage: the store's close leaves no mark, so that
// the next open checks the whole file.
QString ReadFailure(RecordStore& store, const QString& what, bool withSqlite) {
    store.Distrust();
    return Failure(store, what, withSqlite);
}

// A write step that SQLite refused: the transaction around it can no longer commit.
QString WriteFailure(RecordStore& store, const QString& what) {
    const QString message = Failure(store, what, true);
    store.StepFailed();
    return message;
}

// Steps a seek statement: 1 with a row, 0 with none, -1 on an error.
int StepRow(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
}

}  // namespace

bool StoreDatabase::Exists(RecordStore& store, const QString& name) {
    StmtUse use(store.Stmts().dbByName);
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(use, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    return sqlite3_step(use) == SQLITE_ROW;
}

bool StoreDatabase::Create(RecordStore& store, const QString& name, std::uint32_t type,
                           PropKind sortKind, std::uint16_t sortIdent) {
    if (store.IsReadOnly()) {
        Failure(store, QStringLiteral("is read-only"), false);
        return false;
    }
    if (name.isEmpty()) {
        Failure(store, QStringLiteral("a database needs a name"), false);
        return false;
    }
    if (!store.StepAllowed())
        return false;
    StmtUse use(store.Stmts().dbInsert);
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(use, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    sqlite3_bind_int64(use, 2, type);
    sqlite3_bind_int(use, 3, static_cast<int>(sortKind));
    sqlite3_bind_int(use, 4, sortIdent);
    if (sqlite3_step(use) != SQLITE_DONE) {
        WriteFailure(store, QStringLiteral("cannot create database %1").arg(name));
        return false;
    }
    ++store.Stmts().generation;
    store.Stmts().catalog.clear();
    return true;
}

QStringList StoreDatabase::Names(RecordStore& store) {
    QStringList names;
    StmtUse use(store.Stmts().dbNames);
    while (sqlite3_step(use) == SQLITE_ROW) {
        names.append(QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(use, 0)),
                                       sqlite3_column_bytes(use, 0)));
    }
    return names;
}

bool StoreDatabase::Open(const QString& name) {
    Close();
    std::int64_t id = 0, type = 0, kind = 0, ident = 0;
    auto& catalog = store_.Stmts().catalog;
    if (const auto it = catalog.constFind(name); it != catalog.cend()) {
        id = it->id;
        type = it->type;
        kind = it->kind;
        ident = it->ident;
    } else {
        StmtUse use(store_.Stmts().dbByName);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(use, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(use);
        if (rc != SQLITE_ROW) {
            lastError_ =
                rc == SQLITE_DONE
                    ? Failure(store_, QStringLiteral("no database %1").arg(name), false)
                    : ReadFailure(store_, QStringLiteral("cannot open %1").arg(name), true);
            return false;
        }
        id = sqlite3_column_int64(use, 0);
        type = sqlite3_column_int64(use, 1);
        kind = sqlite3_column_int64(use, 2);
        ident = sqlite3_column_int64(use, 3);
        catalog.insert(name, {id, type, kind, ident});
    }
    if (kind < static_cast<int>(PropKind::UInt16) || kind > static_cast<int>(PropKind::FileTime) ||
        ident < 0 || ident > 0xFFFF || type < 0 || type > 0xFFFFFFFFLL) {
        lastError_ = ReadFailure(store_, QStringLiteral("database %1 is damaged").arg(name), false);
        return false;
    }
    dbId_ = id;
    name_ = name;
    type_ = static_cast<std::uint32_t>(type);
    sortKind_ = static_cast<PropKind>(kind);
    sortIdent_ = static_cast<std::uint16_t>(ident);
    autoAdvance_ = false;
    if (!SeekFirst() && !lastError_.isEmpty()) {
        Close();
        return false;
    }
    return true;
}

bool StoreDatabase::Open(const QString& name, PropKind sortKind, std::uint16_t sortIdent) {
    if (!Open(name))
        return false;
    if (sortKind_ != sortKind || sortIdent_ != sortIdent) {
        Close();
        lastError_ =
            Failure(store_, QStringLiteral("database %1 has another sort order").arg(name), false);
        return false;
    }
    return true;
}

void StoreDatabase::Close() {
    dbId_.reset();
    name_.clear();
    type_ = 0;
    sortIdent_ = 0;
    autoAdvance_ = false;
    atEnd_ = true;
    currentId_.reset();
    pos_->valid = false;
    pos_->bytesValid = false;
}

bool StoreDatabase::DeleteDatabase() {
    if (!CheckWritable())
        return false;
    StoreTransaction tx(store_);
    for (sqlite3_stmt* stmt : {store_.Stmts().recDeleteAll, store_.Stmts().dbDelete}) {
        StmtUse use(stmt);
        sqlite3_bind_int64(use, 1, *dbId_);
        // The message is taken at once: resetting the next statement would clear SQLite's error.
        if (sqlite3_step(use) != SQLITE_DONE) {
            lastError_ =
                WriteFailure(store_, QStringLiteral("cannot delete database %1").arg(name_));
            return false;
        }
    }
    if (!tx.Commit()) {
        lastError_ = store_.LastError();
        return false;
    }
    ++store_.Stmts().generation;
    store_.Stmts().catalog.clear();
    Close();
    return true;
}

std::uint16_t StoreDatabase::RecordCount() {
    if (!CheckOpen())
        return 0;
    StmtUse use(store_.Stmts().recCount);
    sqlite3_bind_int64(use, 1, *dbId_);
    if (sqlite3_step(use) != SQLITE_ROW) {
        lastError_ = ReadFailure(store_, QStringLiteral("cannot count %1").arg(name_), true);
        return 0;
    }
    const std::int64_t n = sqlite3_column_int64(use, 0);
    return static_cast<std::uint16_t>(std::min<std::int64_t>(n, 0xFFFF));
}

bool StoreDatabase::CheckOpen() {
    if (dbId_)
        return true;
    lastError_ = Failure(store_, QStringLiteral("no database is open"), false);
    return false;
}

bool StoreDatabase::CheckWritable() {
    if (!CheckOpen())
        return false;
    if (store_.IsReadOnly()) {
        lastError_ = Failure(store_, QStringLiteral("is read-only"), false);
        return false;
    }
    if (!store_.StepAllowed()) {
        lastError_ = store_.LastError();
        return false;
    }
    return true;
}

void StoreDatabase::LandAtEnd() {
    pos_->valid = false;
    pos_->bytesValid = false;
    currentId_.reset();
    atEnd_ = true;
}

bool StoreDatabase::Land(sqlite3_stmt* stmt, int row, int direction) {
    if (row != 1) {
        if (row < 0)
            lastError_ = ReadFailure(store_, QStringLiteral("cannot read %1").arg(name_), true);
        LandAtEnd();
        return false;
    }
    Position& p = *pos_;
    const std::int64_t id = sqlite3_column_int64(stmt, 0);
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
    return Land(use, StepRow(use));
}

// The first record that is not NULL-sorted, after all NULL-sorted ones.
bool StoreDatabase::SeekFirstValued() {
    StmtUse use(store_.Stmts().seekGreaterOrEqual);
    sqlite3_bind_int64(use, 1, *dbId_);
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
    std::int64_t nullBefore = p.id;
    if (p.sortValue.type != SQLITE_NULL) {
        StmtUse use(store_.Stmts().seekBefore);
        sqlite3_bind_int64(use, 1, *dbId_);
        Bind(use, 2, p.sortValue);
        sqlite3_bind_int64(use, 3, p.id);
        const int row = StepRow(use);
        if (row != 0)
            return Land(use, row, -1);
        nullBefore = std::numeric_limits<std::int64_t>::max();
    }
    StmtUse use(store_.Stmts().seekNullBefore);
    sqlite3_bind_int64(use, 1, *dbId_);
    sqlite3_bind_int64(use, 2, nullBefore);
    return Land(use, StepRow(use), -1);
}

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
    if (!SeekKey(prop)) {
        LandAtEnd();
        return false;
    }
    StmtUse use(stmt);
    sqlite3_bind_int64(use, 1, *dbId_);
    Bind(use, 2, pos_->key);
    return Land(use, StepRow(use));
}

bool StoreDatabase::SeekEqual(const StoreProperty& prop) {
    return SeekBy(store_.Stmts().seekEqual, prop);
}

bool StoreDatabase::SeekGreaterOrEqual(const StoreProperty& prop) {
    return SeekBy(store_.Stmts().seekGreaterOrEqual, prop);
}

bool StoreDatabase::SeekSmaller(const StoreProperty& prop) {
    return SeekBy(store_.Stmts().seekSmaller, prop);
}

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
    ReadSortValue(use, 0, pos_->sortValue);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(use, 1));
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
    if (autoAdvance_)
        SeekNext();
    return true;
}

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

bool StoreDatabase::Rewrite(const StoreRecord& record) {
    SortValue value;
    if (!SortValueFor(record, value))
        return false;
    std::string& bytes = store_.Stmts().encodeBuffer;
    PropCodec::Encode(record, bytes);
    const bool sameSort = SameSortValue(value, pos_->sortValue);
    StmtUse use(sameSort ? store_.Stmts().recUpdateProps : store_.Stmts().recUpdate);
    sqlite3_bind_int64(use, 1, *currentId_);
    if (!sameSort)
        Bind(use, 2, value);
    sqlite3_bind_blob(use, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    if (sqlite3_step(use) != SQLITE_DONE || sqlite3_changes(store_.Handle()) != 1) {
        lastError_ = WriteFailure(store_, QStringLiteral("cannot write to %1").arg(name_));
        return false;
    }
    ++store_.Stmts().generation;
    pos_->sortValue = std::move(value);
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
    if (!LoadCurrentBytes())
        return false;
    StoreRecord& merged = pos_->merged;
    const auto* data = reinterpret_cast<const unsigned char*>(pos_->bytes.data());
    if (!PropCodec::Merge(data, pos_->bytes.size(), record, merged))
        return DecodeFailure();
    return Rewrite(merged);
}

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
    pos_->bytesValid = false;
    atEnd_ = false;
    return true;
}

}  // namespace zel
