// A record's value in the sort_value column, as StoreDatabase binds, reads and compares it.
// Internal to the store.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "store/StoreRecord.h"

namespace zel::detail {

// A record's value in the sort_value column.
struct SortValue {
    // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_BLOB (text keys) or SQLITE_TEXT (only in
    // a damaged file: kept as it is, so that a walk can step over it)
    int type = SQLITE_NULL;
    std::int64_t i = 0;
    double d = 0;
    std::string text;
};

// File times from here on are never stored.
inline constexpr FileTime kFileTimeLimit = FileTime{1} << 63;

void Bind(sqlite3_stmt* stmt, int index, const SortValue& v);
void ReadSortValue(sqlite3_stmt* stmt, int col, SortValue& v);
bool SameSortValue(const SortValue& a, const SortValue& b);
// In SQLite's order of values: NULL, numbers, texts (BINARY), blobs. -1, 0 or 1.
int CompareSortValues(const SortValue& a, const SortValue& b);
// Where (value, id) stands against (otherValue, otherId) in the walk order.
int ComparePlaces(const SortValue& value, std::int64_t id, const SortValue& otherValue,
                  std::int64_t otherId);
// The sort_value of a record: its sort property, or NULL when it has none of the sort kind (a
// property of the sort ident but another kind is not the sort property). False for a date that
// cannot be stored.
bool SortValueOf(const StoreRecord& record, PropKind sortKind, std::uint16_t sortIdent,
                 SortValue& value);

}  // namespace zel::detail
