#include "store/RecordStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "store/RecordStoreStatements.h"

namespace zel {

namespace {

// "Zelm": marks the file as ours, so that sqlite3 and we can tell it from other SQLite files.
constexpr std::uint32_t kApplicationId = 0x5A656C6D;
constexpr int kSchemaVersion = 1;

const char* const kSchemaSql =
    "CREATE TABLE databases(id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL,"
    " type INTEGER NOT NULL, sort_kind INTEGER NOT NULL, sort_ident INTEGER NOT NULL);"
    "CREATE TABLE records(id INTEGER PRIMARY KEY, db INTEGER NOT NULL, sort_value,"
    " props BLOB NOT NULL);"
    "CREATE INDEX records_seek ON records(db, sort_value, id);";

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString SqliteError(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first column of the first row of sql, as text; nullopt when it fails or has no row.
std::optional<QString> QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<QString> result;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return result;
}

std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<std::int64_t> result;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return result;
}

void CloseDb(sqlite3*& db) {
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

// A read-only connection on a file in WAL mode makes a -wal and -shm beside it; they never
// change the main file, but a file we refuse or only read is to be left as we found it.
QStringList MissingSidecars(const QString& path) {
    QStringList missing;
    for (const char* suffix : {"-wal", "-shm"})
        if (!QFileInfo::exists(path + QLatin1String(suffix)))
            missing << path + QLatin1String(suffix);
    return missing;
}

void RemoveSidecars(const QStringList& created) {
    for (const QString& file : created) {
        // A read-only connection never writes log frames: a log with content is not ours.
        if (file.endsWith(QLatin1String("-wal")) && QFileInfo(file).size() != 0)
            continue;
        QFile::remove(file);
    }
}

// Settings that make a connection safe on a file we did not write ourselves.
void Harden(sqlite3* db, bool untrusted) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (untrusted) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    }
}

// Looks at the file header without SQLite, so that a file that is not ours is never handed to
// SQLite (which might create a -wal or -shm beside it, or recover a journal into it).
QString CheckHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: cannot be read (%2)").arg(Native(path), file.errorString());
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return QStringLiteral("%1: is not a Zelmora data file").arg(Native(path));
    const auto* h = reinterpret_cast<const unsigned char*>(header.constData());
    const std::uint32_t appId = (std::uint32_t{h[68]} << 24) | (std::uint32_t{h[69]} << 16) |
                                (std::uint32_t{h[70]} << 8) | std::uint32_t{h[71]};
    if (appId != kApplicationId)
        return QStringLiteral("%1: is not a Zelmora data file").arg(Native(path));
    return QString();
}

// Checks an open connection on an existing file: ours, a known version, intact.
QString CheckContents(sqlite3* db, const QString& path) {
    const auto appId = QueryInt(db, "PRAGMA application_id");
    if (!appId)
        return QStringLiteral("%1: cannot be read (%2)").arg(Native(path), SqliteError(db));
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
        return QStringLiteral("%1: is damaged (%2)").arg(Native(path), SqliteError(db));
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
        return QStringLiteral("%1: is damaged (%2)").arg(Native(path), SqliteError(db));
    if (!foreign.isEmpty() || found != kExpected)
        return QStringLiteral("%1: is not a Zelmora data file").arg(Native(path));

    const auto check = QueryText(db, "PRAGMA quick_check(1)");
    if (!check)
        return QStringLiteral("%1: is damaged (%2)").arg(Native(path), SqliteError(db));
    if (*check != QLatin1String("ok"))
        return QStringLiteral("%1: is damaged (%2)").arg(Native(path), *check);
    return QString();
}

// Brings a file of an older format version to the current one, in one transaction. There is
// one version so far; the steps of later versions go here.
bool Upgrade(sqlite3* db, std::int64_t from) {
    if (from == kSchemaVersion)
        return true;
    if (!Exec(db, "BEGIN IMMEDIATE"))
        return false;
    const bool ok = Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    if (!ok || !Exec(db, "COMMIT")) {
        Exec(db, "ROLLBACK");
        return false;
    }
    return true;
}

bool CreateSchema(sqlite3* db) {
    // Written in rollback-journal mode, so that the application id reaches the main file at
    // once and a crash later never leaves a main file that does not look like ours.
    const std::string sql =
        "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kApplicationId) +
        "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " + kSchemaSql +
        " COMMIT;";
    if (Exec(db, sql.c_str()))
        return true;
    Exec(db, "ROLLBACK");
    return false;
}

}  // namespace

bool RecordStore::Statements::Prepare(sqlite3* db, QString* error) {
    struct Entry {
        sqlite3_stmt** stmt;
        const char* sql;
    };
#define ZEL_SEEK "SELECT id, sort_value, props FROM records WHERE db = ?1 AND "
    const Entry entries[] = {
        {&dbByName, "SELECT id, type, sort_kind, sort_ident FROM databases WHERE name = ?1"},
        {&dbInsert,
         "INSERT INTO databases(name, type, sort_kind, sort_ident) VALUES(?1, ?2, ?3, ?4)"},
        {&dbNames, "SELECT name FROM databases ORDER BY name"},
        {&dbDelete, "DELETE FROM databases WHERE id = ?1"},
        {&recDeleteAll, "DELETE FROM records WHERE db = ?1"},
        {&recCount, "SELECT count(*) FROM records WHERE db = ?1"},
        {&seekFirst,
         "SELECT id, sort_value, props FROM records WHERE db = ?1 ORDER BY sort_value, id LIMIT 1"},
        {&seekEqual, ZEL_SEEK "sort_value = ?2 ORDER BY sort_value, id LIMIT 1"},
        {&seekGreaterOrEqual, ZEL_SEEK "sort_value >= ?2 ORDER BY sort_value, id LIMIT 1"},
        {&seekSmaller, ZEL_SEEK "sort_value < ?2 ORDER BY sort_value DESC, id DESC LIMIT 1"},
        {&seekAfter, ZEL_SEEK "(sort_value, id) > (?2, ?3) ORDER BY sort_value, id LIMIT 1"},
        {&seekBefore,
         ZEL_SEEK "(sort_value, id) < (?2, ?3) ORDER BY sort_value DESC, id DESC LIMIT 1"},
        {&seekNullAfter, ZEL_SEEK "sort_value IS NULL AND id > ?2 ORDER BY sort_value, id LIMIT 1"},
        {&seekNullBefore,
         ZEL_SEEK "sort_value IS NULL AND id < ?2 ORDER BY sort_value DESC, id DESC LIMIT 1"},
        {&seekLast,
         "SELECT id, sort_value, props FROM records WHERE db = ?1"
         " ORDER BY sort_value DESC, id DESC LIMIT 1"},
        {&recById, "SELECT sort_value, props FROM records WHERE id = ?1 AND db = ?2"},
        {&recInsert, "INSERT INTO records(db, sort_value, props) VALUES(?1, ?2, ?3)"},
        {&recUpdate, "UPDATE records SET sort_value = ?2, props = ?3 WHERE id = ?1"},
        {&recUpdateProps, "UPDATE records SET props = ?3 WHERE id = ?1"},
        {&recDelete, "DELETE FROM records WHERE id = ?1"},
        {&savepoint, "SAVEPOINT zel_tx"},
        {&release, "RELEASE zel_tx"},
        {&rollbackTo, "ROLLBACK TO zel_tx"},
    };
#undef ZEL_SEEK
    for (const Entry& e : entries) {
        if (sqlite3_prepare_v3(db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr) !=
            SQLITE_OK) {
            *error = SqliteError(db);
            return false;
        }
        prepared.push_back(*e.stmt);
    }
    return true;
}

void RecordStore::Statements::Finalize() {
    for (sqlite3_stmt* stmt : prepared)
        sqlite3_finalize(stmt);
    prepared.clear();
}

std::unique_ptr<RecordStore> RecordStore::Open(const QString& path, Mode mode, QString* error) {
    return OpenFile(path, mode, FileKind::Store, error);
}

std::unique_ptr<RecordStore> RecordStore::OpenFile(const QString& path, Mode mode, FileKind kind,
                                                   QString* error) {
    QString dummy;
    if (!error)
        error = &dummy;
    const QByteArray file = QFile::encodeName(path);
    const QFileInfo info(path);
    const bool fresh = !info.exists() || (info.isFile() && info.size() == 0);
    const bool untrusted = mode == Mode::ReadOnlyUntrusted;
    sqlite3* db = nullptr;
    QStringList sidecars;  // made by the read-only connection, removed when it closes

    if (fresh) {
        if (untrusted) {
            *error = info.exists() ? QStringLiteral("%1: is empty").arg(Native(path))
                                   : QStringLiteral("%1: does not exist").arg(Native(path));
            return nullptr;
        }
        if (sqlite3_open_v2(file.constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            (Harden(db, false), !CreateSchema(db))) {
            *error =
                QStringLiteral("%1: cannot be created (%2)").arg(Native(path), SqliteError(db));
            CloseDb(db);
            return nullptr;
        }
    } else {
        if (!info.isFile()) {
            *error = QStringLiteral("%1: is not a file").arg(Native(path));
            return nullptr;
        }
        *error = CheckHeader(path);
        if (!error->isEmpty())
            return nullptr;
        // Check read-only first: a refused file must not be touched.
        sidecars = MissingSidecars(path);
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            *error = QStringLiteral("%1: cannot be opened (%2)").arg(Native(path), SqliteError(db));
            CloseDb(db);
            RemoveSidecars(sidecars);
            return nullptr;
        }
        Harden(db, true);
        *error = CheckContents(db, path);
        if (!error->isEmpty()) {
            CloseDb(db);
            RemoveSidecars(sidecars);
            return nullptr;
        }
        if (!untrusted) {
            CloseDb(db);
            sidecars.clear();
            if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK) {
                *error = QStringLiteral("%1: cannot be opened for writing (%2)")
                             .arg(Native(path), SqliteError(db));
                CloseDb(db);
                return nullptr;
            }
            // SQLite falls back to reading a file it may not write; every later write would fail.
            if (sqlite3_db_readonly(db, "main") == 1) {
                *error = QStringLiteral("%1: cannot be written").arg(Native(path));
                CloseDb(db);
                return nullptr;
            }
            Harden(db, false);
        }
    }

    auto fail = [&](const QString& what) {
        *error = QStringLiteral("%1: %2 (%3)").arg(Native(path), what, SqliteError(db));
        CloseDb(db);
        RemoveSidecars(sidecars);
        return nullptr;
    };

    if (untrusted) {
        if (!Exec(db, "PRAGMA query_only = 1"))
            return fail(QStringLiteral("cannot be opened"));
    } else if (kind == FileKind::Store) {
        if (QueryText(db, "PRAGMA journal_mode = WAL").value_or(QString()) != QLatin1String("wal"))
            return fail(QStringLiteral("cannot use a write-ahead log"));
        Exec(db, "PRAGMA synchronous = FULL");
        if (QueryInt(db, "PRAGMA synchronous").value_or(-1) != 2)
            return fail(QStringLiteral("cannot make writes durable"));
    } else {
        // A volume being built: its file is synced once, as a whole, before it is renamed into
        // place; until then nobody sees it.
        Exec(db, "PRAGMA journal_mode = DELETE");
        Exec(db, "PRAGMA synchronous = OFF");
    }
    if (!untrusted) {
        const auto version = QueryInt(db, "PRAGMA user_version");
        if (!version || !Upgrade(db, *version))
            return fail(QStringLiteral("cannot be brought to the current format"));
    }

    auto store = std::unique_ptr<RecordStore>(new RecordStore());
    store->path_ = path;
    store->mode_ = mode;
    store->db_ = db;
    store->sidecars_ = sidecars;
    store->stmts_ = std::make_unique<Statements>();
    QString prepareError;
    if (!store->stmts_->Prepare(db, &prepareError)) {
        *error =
            QStringLiteral("%1: is not a Zelmora data file (%2)").arg(Native(path), prepareError);
        return nullptr;  // the destructor closes the connection
    }
    error->clear();
    return store;
}

RecordStore::~RecordStore() {
    if (stmts_)
        stmts_->Finalize();
    if (db_)
        sqlite3_close_v2(db_);
}

bool RecordStore::IntegrityCheck() {
    const auto result = QueryText(db_, "PRAGMA integrity_check");
    if (result && *result == QLatin1String("ok"))
        return true;
    lastError_ =
        QStringLiteral("%1: is damaged (%2)").arg(Native(path_), result.value_or(SqliteError(db_)));
    return false;
}

StoreTransaction::StoreTransaction(RecordStore& store) : store_(store) {
    StmtUse use(store_.Stmts().savepoint);
    active_ = sqlite3_step(use) == SQLITE_DONE;
    if (!active_)
        store_.SetLastError(QStringLiteral("%1: cannot start a transaction (%2)")
                                .arg(Native(store_.Path()), SqliteError(store_.Handle())));
}

StoreTransaction::~StoreTransaction() {
    if (!active_)
        return;
    {
        StmtUse use(store_.Stmts().rollbackTo);
        sqlite3_step(use);
    }
    StmtUse use(store_.Stmts().release);
    sqlite3_step(use);
    ++store_.Stmts().generation;
}

bool StoreTransaction::Commit() {
    if (!active_)
        return false;
    StmtUse use(store_.Stmts().release);
    if (sqlite3_step(use) != SQLITE_DONE) {
        store_.SetLastError(QStringLiteral("%1: cannot commit (%2)")
                                .arg(Native(store_.Path()), SqliteError(store_.Handle())));
        return false;  // still active: the destructor rolls back
    }
    active_ = false;
    return true;
}

}  // namespace zel
