/*
 * Carries a record's sort value from its properties into a bound statement parameter and back out
 * of a result column, and orders such values in memory. The type of a SortValue decides which
 * member counts: i, d, or text for both texts and blobs. The comparison has to agree with SQLite's
 * own order, or a place worked out here would not match the rows a statement returns.
 */
#include "store/StoreSortValue.h"

#include <cmath>

#include "store/SortKey.h"

namespace zel::detail {

namespace {

// SQLite's order of values: NULL, numbers, texts (BINARY), blobs.
int TypeRank(int type) {
    switch (type) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        // Integers and floats share a rank because SQLite orders them together by number: 2, then
        // 2.5, then 3.
        case SQLITE_FLOAT:
            return 1;
        case SQLITE_TEXT:
            return 2;
        default:
            return 3;
    }
}

}  // namespace

void Bind(sqlite3_stmt* stmt, int index, const SortValue& v) {
    switch (v.type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(stmt, index, v.i);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(stmt, index, v.d);
            break;
        case SQLITE_TEXT:
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so v must stay alive
            // and unchanged while the binding is in use.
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

// Writes only the type and the member that goes with it; the others keep what an earlier read
// left, so look at the type first.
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
            // SQLite gives a null pointer for a blob of length zero, which becomes an empty string
            // here.
            v.text.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
            break;
        }
        default:
            v.type = SQLITE_NULL;
    }
}

// Stricter than CompareSortValues: integer 1 and float 1.0 differ here by type, but compare as 0
// there. Two NULLs are the same.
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
            // Bytes compare as unsigned and a prefix comes first, as in SQLite's memcmp order:
            // "ab" before "abc", 0x7F before 0x80.
            const int c = a.text.compare(b.text);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        default:
            return 0;
    }
}

int ComparePlaces(const SortValue& value, std::int64_t id, const SortValue& otherValue,
                  std::int64_t otherId) {
    const int c = CompareSortValues(value, otherValue);
    if (c != 0)
        return c;
    // Equal values fall back to the id, so that records with the same value still have a fixed
    // order: (5, 10) stands before (5, 12).
    return id < otherId ? -1 : id > otherId ? 1 : 0;
}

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
                // An accepted time is at most 2^63 - 1, the largest int64, so the cast below keeps
                // its value. On refusal the value stays NULL.
                if (*v >= kFileTimeLimit)
                    return false;
                value.type = SQLITE_INTEGER;
                value.i = static_cast<std::int64_t>(*v);
            }
            break;
        case PropKind::Double:
            if (const auto v = record.DoubleAt(sortIdent)) {
                // SQLite stores a NaN as NULL, so the value must be NULL here too, to match what
                // is read back.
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

}  // namespace zel::detail
