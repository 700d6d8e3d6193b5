#include "store/RecordStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "store/PropCodec.h"
#include "store/RecordStoreStatements.h"
#include "store/SortKey.h"
#include "store/StoreIntegrityCheck.h"
#include "store/StoreRecord.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zel {

namespace {

// "Zelm": marks the file as ours, so that sqlite3 and we can tell it from other SQLite files.
constexpr std::uint32_t kApplicationId = 0x5A656C6D;
// 2: text sort keys are one-to-one blobs (SortKey.h); version 1 stored them as UTF-8 texts.
constexpr int kSchemaVersion = 2;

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
    return StoreErrorText(db);
}

bool SyncPath(const QString& path, bool folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(folder);
    return true;
#else
    const int fd =
        ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

bool NonEmptyFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.size() > 0;
}

// What the user is to do about a store of their own that is damaged or gone.
QString RestoreAdvice() {
    return QStringLiteral("  Restore it from a backup with zelmora-cli restore --replace-damaged.");
}

QString DamagedMessage(const QString& path, const QString& detail, bool own) {
    return QStringLiteral("%1: is damaged (%2).").arg(Native(path), detail) +
           (own ? RestoreAdvice() : QString());
}

// A read that SQLite refused: damage when SQLite says so, else the error itself.
QString ReadFailureMessage(sqlite3* db, const QString& path, bool own) {
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        return DamagedMessage(path, SqliteError(db), own);
    return QStringLiteral("%1: cannot be read (%2)").arg(Native(path), SqliteError(db));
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

// The file as stat sees it. The change time is set by the kernel on every change of the file
// and no writer can set it back, unlike the modification time.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const QString& path) {
#ifdef Q_OS_WIN
    // No inode and no change time that a writer cannot set: no mark, every open checks in full.
    Q_UNUSED(path);
    return std::nullopt;
#else
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
#ifdef Q_OS_MACOS
    const timespec& mtime = st.st_mtimespec;
    const timespec& ctime = st.st_ctimespec;
#else
    const timespec& mtime = st.st_mtim;
    const timespec& ctime = st.st_ctim;
#endif
    auto ns = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size), ns(mtime), ns(ctime)};
#endif
}

QString CleanCloseMarkPath(const QString& path) {
    return path + QStringLiteral("-closed");
}

// The mark's whole text: a mark is valid only when it is this text, byte for byte, for the file
// as it is now, so a mark cut short, of another file or of an older state never is.
QByteArray CleanCloseMarkText(const QString& path, const FileIdentity& id) {
    return "Zelmora clean close 1\npath " + QFileInfo(path).absoluteFilePath().toUtf8() +
           "\ndevice " + QByteArray::number(id.device) + "\ninode " + QByteArray::number(id.inode) +
           "\nsize " + QByteArray::number(id.size) + "\nmtime " + QByteArray::number(id.mtimeNs) +
           "\nctime " + QByteArray::number(id.ctimeNs) + "\n";
}

// True when a clean close left its mark beside the store and the store is still as it was then.
// The mark is taken away whatever it says, before anything can write: it vouches for one open,
// and a crash or a change after this open must not find it again. (Its removal reaches the disk
// with the directory sync SQLite makes when it creates the log for the first change.) A mark
// that cannot be removed is not trusted.
bool TakeCleanCloseMark(const QString& path) {
    const QString markPath = CleanCloseMarkPath(path);
    if (!QFileInfo::exists(markPath))
        return false;
    QByteArray text;
    QFile mark(markPath);
    if (mark.open(QIODevice::ReadOnly))
        text = mark.read(4096);
    mark.close();
    if (!QFile::remove(markPath))
        return false;
    const auto id = IdentityOf(path);
    return id && text == CleanCloseMarkText(path, *id) &&
           !NonEmptyFile(path + QStringLiteral("-wal")) &&
           !NonEmptyFile(path + QStringLiteral("-journal"));
}

// How far the clock must be past the file's change time before the mark is written.
constexpr std::chrono::milliseconds kCleanCloseMargin{50};

// Leaves the mark of a clean close, once the connection is closed and its log checkpointed and
// removed. A mark that cannot be written is simply missing: the next open checks in full.
void WriteCleanCloseMark(const QString& path) {
    if (QFileInfo::exists(path + QStringLiteral("-wal")) ||
        NonEmptyFile(path + QStringLiteral("-journal")))
        return;
    const auto id = IdentityOf(path);
    if (!id)
        return;
    // File times come from the kernel's coarse clock (one tick, up to ~10 ms): a change within
    // the tick of our last write would keep mtime and ctime. So the mark waits until the clock
    // is well past the file's ctime; any later change then gets a later one. The wait falls on
    // the close, which nobody waits for; a margin checked at the next open instead would
    // distrust nearly every mark, as the close's own checkpoint sets the ctime.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto wait = std::chrono::nanoseconds(id->ctimeNs) + kCleanCloseMargin - now;
    if (wait > kCleanCloseMargin)
        return;  // the file's time is ahead of the clock, which was set back
    if (wait.count() > 0)
        std::this_thread::sleep_for(wait);
    if (IdentityOf(path) != id)
        return;
    const QByteArray text = CleanCloseMarkText(path, *id);
    const QString next = CleanCloseMarkPath(path) + QStringLiteral(".new");
    QFile file(next);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(text) == text.size() && file.flush();
    file.close();
    // Not synced: a mark lost or cut short by a crash only costs the next open a full check.
    std::error_code ec;
    if (ok)
        std::filesystem::rename(QFile::encodeName(next).toStdString(),
                                QFile::encodeName(CleanCloseMarkPath(path)).toStdString(), ec);
    if (!ok || ec)
        QFile::remove(next);
}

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

// Checks an open connection on an existing file: ours, a known version, and with full, intact.
// own: the user's own store, whose refusal for damage says how to restore a backup.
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

// Brings a file of an older format version to the current one, in one transaction. Empty on
// success, else the reason (taken before the rollback, which would replace it).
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

// Empty on success, else the reason (taken before the rollback).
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

// Builds a new store beside path and renames it into place, so that a crash leaves either no
// store or a whole one. Empty on success, else the message naming path.
QString BuildNewStore(const QString& path) {
    const QString next = path + QStringLiteral(".new");
    // A journal beside an empty store holds nothing to restore, and would be "recovered" into
    // the new file; a log beside it is no more ours.
    for (const QString& stale :
         {next, next + QStringLiteral("-journal"), path + QStringLiteral("-journal"),
          path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        QFile::remove(stale);
    sqlite3* db = nullptr;
    QString reason;
    if (sqlite3_open_v2(QFile::encodeName(next).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        reason = SqliteError(db);
    } else {
        Harden(db, false);
        Exec(db, "PRAGMA synchronous = FULL");
        reason = CreateSchema(db);
    }
    CloseDb(db);
    if (reason.isEmpty() && !SyncPath(next, false))
        reason = QStringLiteral("cannot be written to disk");
    if (reason.isEmpty()) {
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(next).toStdString(),
                                QFile::encodeName(path).toStdString(), ec);
        if (ec)
            reason = QString::fromStdString(ec.message());
        else
            SyncPath(QFileInfo(path).absolutePath(), true);
    }
    if (reason.isEmpty())
        return QString();
    QFile::remove(next);
    QFile::remove(next + QStringLiteral("-journal"));
    return QStringLiteral("%1: cannot be created (%2)").arg(Native(path), reason);
}

// Rolls back a journal that a crash left beside our own store (SQLite does it on the first
// read of a writable connection), so that the read-only check that follows sees a whole file.
QString RecoverJournal(const QString& path) {
    sqlite3* db = nullptr;
    QString reason;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        reason = SqliteError(db);
    } else {
        Harden(db, false);
        if (!QueryInt(db, "SELECT count(*) FROM sqlite_schema"))
            reason = SqliteError(db);
    }
    CloseDb(db);
    if (reason.isEmpty())
        return QString();
    return QStringLiteral("%1: cannot be recovered after a crash (%2)").arg(Native(path), reason);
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

std::unique_ptr<RecordStore> RecordStore::Open(const QString& path, Mode mode, QString* error,
                                               Check check) {
    return OpenFile(path, mode, FileKind::Store, error, check);
}

std::unique_ptr<RecordStore> RecordStore::OpenFile(const QString& path, Mode mode, FileKind kind,
                                                   QString* error, Check check) {
    QString dummy;
    if (!error)
        error = &dummy;
    // Only the user's own store, which only we write, may skip the check after a clean close.
    const bool markAtClose =
        check == Check::TrustCleanClose && mode == Mode::ReadWrite && kind == FileKind::Store;
    const bool cleanlyClosed = markAtClose && TakeCleanCloseMark(path);
    const QByteArray file = QFile::encodeName(path);
    const QFileInfo info(path);
    const bool untrusted = mode == Mode::ReadOnlyUntrusted;
    const bool own = kind == FileKind::Store && !untrusted;
    // A link to nothing is an entry too: the store it stands for is elsewhere (a drive that is
    // not mounted), and a new one in its place would hide it.
    std::error_code statError;
    const bool entry = std::filesystem::symlink_status(file.toStdString(), statError).type() !=
                       std::filesystem::file_type::not_found;
    // A volume being built starts as the empty file its owner made; a store of the user's own
    // that is empty was emptied after it was made (ours are built whole before they are named).
    bool fresh = !entry || (!own && info.isFile() && info.size() == 0);
    sqlite3* db = nullptr;
    QStringList sidecars;  // made by the read-only connection, removed when it closes

    if (own && entry) {
        if (info.isSymLink() && !info.exists()) {
            *error =
                QStringLiteral("%1: is a link to %2, which is not there (is its drive mounted?)")
                    .arg(Native(path), Native(info.symLinkTarget()));
            return nullptr;
        }
        if (info.isFile() && info.size() == 0) {
            *error = QStringLiteral("%1: is empty: its data is gone.").arg(Native(path)) +
                     RestoreAdvice();
            return nullptr;
        }
    }

    if (fresh) {
        if (untrusted) {
            *error = info.exists() ? QStringLiteral("%1: is empty").arg(Native(path))
                                   : QStringLiteral("%1: does not exist").arg(Native(path));
            return nullptr;
        }
        if (kind == FileKind::Store) {
            *error = BuildNewStore(path);
            if (!error->isEmpty())
                return nullptr;
            fresh = false;  // opened and checked below like any existing store
        } else {
            // A volume is built in a temporary file of its own, renamed into place by its owner.
            if (sqlite3_open_v2(file.constData(), &db,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK) {
                *error =
                    QStringLiteral("%1: cannot be created (%2)").arg(Native(path), SqliteError(db));
                CloseDb(db);
                return nullptr;
            }
            Harden(db, false);
            const QString reason = CreateSchema(db);
            if (!reason.isEmpty()) {
                *error = QStringLiteral("%1: cannot be created (%2)").arg(Native(path), reason);
                CloseDb(db);
                return nullptr;
            }
        }
    }
    if (!fresh) {
        if (!QFileInfo(path).isFile()) {
            *error = QStringLiteral("%1: is not a file").arg(Native(path));
            return nullptr;
        }
        *error = CheckHeader(path);
        if (!error->isEmpty())
            return nullptr;
        const QString journal = path + QStringLiteral("-journal");
        if (NonEmptyFile(journal)) {
            if (untrusted) {
                *error = QStringLiteral("%1: holds an unfinished change (%2) and is left as it is")
                             .arg(Native(path), Native(journal));
                return nullptr;
            }
            *error = RecoverJournal(path);
            if (!error->isEmpty())
                return nullptr;
        }
        // Check read-only first: a refused file must not be touched. A store that a clean close
        // vouches for is as we left it: it is checked on its connection for writing.
        if (!cleanlyClosed) {
            // A file from outside with no log beside it is opened immutable, which makes no -wal
            // or -shm at all.
            sidecars = MissingSidecars(path);
            const bool immutable = untrusted && sidecars.size() == 2;
            if (immutable) {
                sidecars.clear();
                const QByteArray uri =
                    QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() +
                    "?immutable=1";
                if (sqlite3_open_v2(uri.constData(), &db,
                                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                    nullptr) != SQLITE_OK) {
                    *error = QStringLiteral("%1: cannot be opened (%2)")
                                 .arg(Native(path), SqliteError(db));
                    CloseDb(db);
                    return nullptr;
                }
            } else if (sqlite3_open_v2(file.constData(), &db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                       nullptr) != SQLITE_OK) {
                *error =
                    QStringLiteral("%1: cannot be opened (%2)").arg(Native(path), SqliteError(db));
                CloseDb(db);
                RemoveSidecars(sidecars);
                return nullptr;
            }
            Harden(db, true);
            *error = CheckContents(db, path, true, own);
            if (!error->isEmpty()) {
                CloseDb(db);
                RemoveSidecars(sidecars);
                return nullptr;
            }
        }
        if (!untrusted) {
            CloseDb(db);
            RemoveSidecars(sidecars);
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
            if (cleanlyClosed) {
                *error = CheckContents(db, path, false, own);
                if (!error->isEmpty()) {
                    CloseDb(db);
                    return nullptr;
                }
            }
        }
    }

    // A refusal after the switch to a write-ahead log switches back: a refused file is left in
    // the mode it was found in.
    QString foundMode;
    auto restoreMode = [&] {
        if (!foundMode.isEmpty() && foundMode != QLatin1String("wal"))
            Exec(db, ("PRAGMA journal_mode = " + foundMode.toStdString()).c_str());
    };
    auto fail = [&](const QString& what) {
        *error = QStringLiteral("%1: %2 (%3)").arg(Native(path), what, SqliteError(db));
        restoreMode();
        CloseDb(db);
        RemoveSidecars(sidecars);
        return nullptr;
    };

    if (untrusted) {
        if (!Exec(db, "PRAGMA query_only = 1"))
            return fail(QStringLiteral("cannot be opened"));
    } else if (kind == FileKind::Store) {
        foundMode = QueryText(db, "PRAGMA journal_mode").value_or(QString());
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
        if (!version)
            return fail(QStringLiteral("cannot be read"));
        const QString reason = Upgrade(db, *version);
        if (!reason.isEmpty()) {
            *error = QStringLiteral("%1: cannot be brought to the current format (%2)")
                         .arg(Native(path), reason);
            restoreMode();
            CloseDb(db);
            return nullptr;
        }
    }

    auto store = std::unique_ptr<RecordStore>(new RecordStore());
    store->path_ = path;
    store->mode_ = mode;
    store->db_ = db;
    store->sidecars_ = sidecars;
    store->checkedInFull_ = !fresh && !cleanlyClosed;
    store->stmts_ = std::make_unique<Statements>();
    QString prepareError;
    if (!store->stmts_->Prepare(db, &prepareError)) {
        *error =
            QStringLiteral("%1: is not a Zelmora data file (%2)").arg(Native(path), prepareError);
        restoreMode();
        return nullptr;  // the destructor closes the connection, and leaves no mark
    }
    // Only a store that opened whole leaves a mark at its close.
    store->markAtClose_ = markAtClose;
    if (cleanlyClosed) {
        // Nothing may write before the check the open left out has passed: a write that does
        // not go through the gate (a vacuum) fails instead.
        if (!Exec(db, "PRAGMA query_only = 1")) {
            *error = QStringLiteral("%1: cannot be opened (%2)").arg(Native(path), SqliteError(db));
            store->markAtClose_ = false;
            return nullptr;
        }
        store->pendingCheck_ = std::make_unique<StoreIntegrityCheck>(path);
    }
    error->clear();
    return store;
}

RecordStore::~RecordStore() {
    // The check's connection closes first, so that ours, the last, takes the log away; a mark
    // is left only for a file the check found whole. Nobody is told any more: the next start
    // checks in full and names the damage.
    AwaitCheck(false);
    if (stmts_)
        stmts_->Finalize();
    bool clean = false;
    if (db_) {
        const bool idle = sqlite3_get_autocommit(db_) != 0;
        if (sqlite3_close(db_) == SQLITE_OK)
            clean = idle && !writeFailed_;
        else
            sqlite3_close_v2(db_);  // closes once the statements still open are finalized
    }
    RemoveSidecars(sidecars_);
    if (clean && markAtClose_)
        WriteCleanCloseMark(path_);
}

bool RecordStore::IntegrityCheck() {
    const auto result = QueryText(db_, "PRAGMA integrity_check");
    const bool ok = result && *result == QLatin1String("ok");
    // It stands for the check the open left out, unless that one is already running.
    if (pendingCheck_ && !pendingCheck_->Started()) {
        pendingCheck_.reset();
        if (ok)
            Exec(db_, "PRAGMA query_only = 0");
        else
            damaged_ = true;
    }
    if (ok)
        return true;
    writeFailed_ = true;
    lastError_ =
        QStringLiteral("%1: is damaged (%2)").arg(Native(path_), result.value_or(SqliteError(db_)));
    return false;
}

void RecordStore::StartBackgroundCheck() {
    if (pendingCheck_)
        pendingCheck_->Start();
}

bool RecordStore::AwaitCheck(bool notify) {
    const QString refused =
        QStringLiteral("%1: is damaged: nothing more is written to it").arg(Native(path_));
    if (pendingCheck_) {
        const QString damage = pendingCheck_->Wait();
        pendingCheck_.reset();
        if (damage.isEmpty()) {
            if (!Exec(db_, "PRAGMA query_only = 0")) {
                // Every write would fail on its own; this one names why.
                lastError_ = QStringLiteral("%1: cannot be written (%2)")
                                 .arg(Native(path_), SqliteError(db_));
                writeFailed_ = true;
                return false;
            }
            return true;
        }
        damaged_ = true;
        writeFailed_ = true;
        const QString message =
            QStringLiteral(
                "%1: is damaged (%2).  Nothing more is written to it.  Once Zelmora is closed, "
                "restore from a backup with zelmora-cli restore --replace-damaged; "
                "zelmora-cli check lists what is damaged.")
                .arg(Native(path_), damage);
        if (!damageNotice_ || !notify) {
            lastError_ = message;
            return false;
        }
        damageNotice_(message);
    }
    if (!damaged_)
        return true;
    lastError_ = refused;
    return false;
}

bool RecordStore::StepAllowed() {
    if (!AwaitCheck())
        return false;
    if (txDepth_ > 0 && !txBroken_ && sqlite3_get_autocommit(db_)) {
        // SQLite rolled the whole transaction back (a full disk, an I/O error).
        txBroken_ = true;
        writeFailed_ = true;
        txCause_ = QStringLiteral("%1: the change was rolled back (%2)")
                       .arg(Native(path_), SqliteError(db_));
    }
    if (!txBroken_)
        return true;
    lastError_ = txCause_;
    return false;
}

void RecordStore::StepFailed() {
    writeFailed_ = true;
    if (txDepth_ == 0 || txBroken_)
        return;
    txBroken_ = true;
    txCause_ = lastError_;
}

StoreTransaction::StoreTransaction(RecordStore& store) : store_(store) {
    const bool allowed = store_.StepAllowed();
    ++store_.txDepth_;
    if (!allowed)
        return;
    StmtUse use(store_.Stmts().savepoint);
    active_ = sqlite3_step(use) == SQLITE_DONE;
    if (!active_) {
        store_.SetLastError(QStringLiteral("%1: cannot start a transaction (%2)")
                                .arg(Native(store_.Path()), SqliteError(store_.Handle())));
        store_.StepFailed();
        // Without the savepoint each step would commit on its own.
        store_.txBroken_ = true;
        store_.txCause_ = store_.LastError();
    }
}

StoreTransaction::~StoreTransaction() {
    if (ended_)
        return;  // committed: the store may already be closed
    if (active_ && !sqlite3_get_autocommit(store_.Handle())) {
        // The rollback's own outcome is not reported: the step that failed already was.
        {
            StmtUse use(store_.Stmts().rollbackTo);
            sqlite3_step(use);
        }
        StmtUse use(store_.Stmts().release);
        sqlite3_step(use);
    }
    if (active_) {
        ++store_.Stmts().generation;
        store_.Stmts().catalog.clear();
    }
    End();
}

bool StoreTransaction::Commit() {
    if (!active_ || !store_.StepAllowed()) {
        if (store_.txBroken_)
            store_.SetLastError(store_.txCause_);
        return false;
    }
    StmtUse use(store_.Stmts().release);
    if (sqlite3_step(use) != SQLITE_DONE) {
        store_.SetLastError(QStringLiteral("%1: cannot save (%2)")
                                .arg(Native(store_.Path()), SqliteError(store_.Handle())));
        store_.StepFailed();
        return false;  // still active: the destructor rolls back
    }
    active_ = false;
    End();
    return true;
}

void StoreTransaction::End() {
    ended_ = true;
    if (--store_.txDepth_ == 0) {
        store_.txBroken_ = false;
        store_.txCause_.clear();
    }
}

}  // namespace zel
