// The tables of a store file: their creation, the upgrade of an older format version, and the
// check of an existing file's contents. Internal to the store.
#pragma once

#include <sqlite3.h>

#include <QString>
#include <cstdint>

namespace zel::detail {

// "Zelm": marks the file as ours, so that sqlite3 and we can tell it from other SQLite files.
inline constexpr std::uint32_t kApplicationId = 0x5A656C6D;
// 2: text sort keys are one-to-one blobs (SortKey.h); version 1 stored them as UTF-8 texts.
inline constexpr int kSchemaVersion = 2;

// Checks an open connection on an existing file: ours, a known version, and with full, intact.
// own: the user's own store, whose refusal for damage says how to restore a backup.
QString CheckContents(sqlite3* db, const QString& path, bool full, bool own);

// Brings a file of an older format version to the current one, in one transaction. Empty on
// success, else the reason (taken before the rollback, which would replace it).
QString Upgrade(sqlite3* db, std::int64_t from);

// Empty on success, else the reason (taken before the rollback).
QString CreateSchema(sqlite3* db);

}  // namespace zel::detail
