#include "store/StoreSchema.h"

#include <QSet>
#include <QStringList>
#include <string>

#include "store/PropCodec.h"
#include "store/SortKey.h"
#include "store/StoreRecord.h"
#include "store/StoreSql.h"

namespace zel::detail {

namespace {

const char* const kSchemaSql =
    "CREATE TABLE databases(id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL,"
    " type INTEGER NOT NULL, sort_kind INTEGER NOT NULL, sort_ident INTEGER NOT NULL);"
    "CREATE TABLE records(id INTEGER PRIMARY KEY, db INTEGER NOT NULL, sort_value,"
    " props BLOB NOT NULL);"
    "CREATE INDEX records_seek ON records(db, sort_value, id);";

// The names of the columns of a table or index, in their order; empty when it cannot be read.
QStringList ColumnsOf(sqlite3* db, const char* sql) {
    QStringList names;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return names;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return names;
}

// Version 1 -> 2: every text sort key becomes its one-to-one blob. A record that does not decode
// keeps its old key (it still sorts, and reading it reports the damage).
bool RewriteTextKeys(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* update = nullptr;
    bool ok =
        sqlite3_prepare_v2(db,
                           "SELECT r.id, r.props, d.sort_ident FROM records r JOIN databases d"
                           " ON r.db = d.id WHERE d.sort_kind = ?1",
                           -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "UPDATE records SET sort_value = ?2 WHERE id = ?1", -1, &update,
                           nullptr) == SQLITE_OK;
    if (ok)
        sqlite3_bind_int(select, 1, static_cast<int>(PropKind::Text));
    StoreRecord record;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(select, 1));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select, 1));
        if (!PropCodec::Decode(data, size, record))
            continue;
        const StoreProperty* p =
            record.FindProp(static_cast<std::uint16_t>(sqlite3_column_int(select, 2)));
        sqlite3_bind_int64(update, 1, sqlite3_column_int64(select, 0));
        std::string key;
        if (p && p->Kind() == PropKind::Text) {
            key = TextSortKey(p->TextValue());
            sqlite3_bind_blob(update, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_null(update, 2);
        }
        ok = sqlite3_step(update) == SQLITE_DONE;
        sqlite3_reset(update);
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(select);
    sqlite3_finalize(update);
    return ok;
}

}  // namespace

QString CheckContents(sqlite3* db, const QString& path, bool full, bool own) {
    // A UTF-16 file reads every name and key as raw bytes.
    const auto encoding = QueryText(db, "PRAGMA encoding");
    if (!encoding)
        return ReadFailureMessage(db, path, own);
    if (*encoding != QLatin1String("UTF-8"))
        return QStringLiteral("%1: is not a Zelmora data file (its texts are in %2)")
            .arg(Native(path), *encoding);
    const auto appId = QueryInt(db, "PRAGMA application_id");
    if (!appId)
        return ReadFailureMessage(db, path, own);
    if (static_cast<std::uint32_t>(*appId) != kApplicationId)
        return QStringLiteral("%1: is not a Zelmora data file").arg(Native(path));
    const auto version = QueryInt(db, "PRAGMA user_version");
    if (!version || *version < 1 || *version > kSchemaVersion)
        return QStringLiteral("%1: has an unknown format version (%2)")
            .arg(Native(path))
            .arg(version.value_or(-1));

    // Our objects and nothing else (SQLite's own statistics tables aside).
    static const QSet<QString> kExpected = {
        QStringLiteral("table databases"), QStringLiteral("table records"),
        QStringLiteral("index records_seek"), QStringLiteral("index sqlite_autoindex_databases_1")};
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return DamagedMessage(path, SqliteError(db), own);
    QSet<QString> found;
    QString foreign;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString type =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        const QString entry = type + QLatin1Char(' ') + name;
        if (kExpected.contains(entry))
            found.insert(entry);
        else if (!(type == QLatin1String("table") && name.startsWith(QLatin1String("sqlite_stat"))))
            foreign = name;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return DamagedMessage(path, SqliteError(db), own);
    if (!foreign.isEmpty() || found != kExpected)
        return QStringLiteral("%1: is not a Zelmora data file").arg(Native(path));
    // The tables as our statements read them: a file refused only when the statements are
    // prepared would by then have been switched to a write-ahead log.
    struct Shape {
        const char* name;
        const char* sql;
        const char* columns;
    };
    const Shape shapes[] = {
        {"databases", "SELECT name FROM pragma_table_info('databases') ORDER BY cid",
         "id,name,type,sort_kind,sort_ident"},
        {"records", "SELECT name FROM pragma_table_info('records') ORDER BY cid",
         "id,db,sort_value,props"},
        {"records_seek", "SELECT name FROM pragma_index_info('records_seek') ORDER BY seqno",
         "db,sort_value,id"},
    };
    for (const Shape& shape : shapes)
        if (ColumnsOf(db, shape.sql).join(QLatin1Char(',')) != QLatin1String(shape.columns))
            return QStringLiteral("%1: is not a Zelmora data file (%2 has other columns)")
                .arg(Native(path), QLatin1String(shape.name));

    if (!full)
        return QString();
    // Not quick_check: it does not compare an index with its table, and a broken index loses
    // records in a walk or never ends it. The full check costs little more (one read of the file).
    const auto check = QueryText(db, "PRAGMA integrity_check(1)");
    if (!check)
        return DamagedMessage(path, SqliteError(db), own);
    if (*check != QLatin1String("ok"))
        return DamagedMessage(path, *check, own);
    return QString();
}

QString Upgrade(sqlite3* db, std::int64_t from) {
    if (from == kSchemaVersion)
        return QString();
    if (!Exec(db, "BEGIN IMMEDIATE"))
        return SqliteError(db);
    bool ok = true;
    if (from < 2)
        ok = RewriteTextKeys(db);
    ok = ok && Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    ok = ok && Exec(db, "COMMIT");
    if (ok)
        return QString();
    const QString reason = SqliteError(db);
    Exec(db, "ROLLBACK");
    return reason;
}

QString CreateSchema(sqlite3* db) {
    // Written in rollback-journal mode, so that the application id reaches the main file at
    // once and a crash later never leaves a main file that does not look like ours.
    const std::string sql =
        "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kApplicationId) +
        "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " + kSchemaSql +
        " COMMIT;";
    if (Exec(db, sql.c_str()))
        return QString();
    const QString reason = SqliteError(db);
    if (!sqlite3_get_autocommit(db))
        Exec(db, "ROLLBACK");
    return reason;
}

}  // namespace zel::detail
