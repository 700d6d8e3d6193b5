#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "store/RecordStore.h"
#include "store/RecordStoreStatements.h"
#include "store/StoreFileGuards.h"
#include "store/StoreIntegrityCheck.h"
#include "store/StoreSchema.h"
#include "store/StoreSql.h"

namespace zel {

using namespace detail;

namespace {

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

}  // namespace zel
