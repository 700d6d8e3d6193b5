// The place a StoreDatabase remembers, shared by the files that seek, read and write through
// it. Internal to the store.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "store/StoreDatabase.h"
#include "store/StoreSortValue.h"

namespace zel {

struct StoreDatabase::Position {
    // A remembered place: on a record, or where a deleted record was.
    bool valid = false;
    detail::SortValue sortValue;
    std::int64_t id = 0;
    // The record's bytes as the last seek or write saw them, while nothing changed since.
    std::string bytes;
    bool bytesValid = false;
    std::uint64_t generation = 0;
    sqlite3_int64 changes = 0;
    // Scratch for keys, landings and merges, kept to avoid allocating on every call.
    detail::SortValue key;
    detail::SortValue landed;
    StoreRecord merged;
};

}  // namespace zel
