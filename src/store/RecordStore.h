// One store file on disk (store.db, or a backup volume): a SQLite database of named record
// databases. Open it once and hand it to every StoreDatabase; it owns the connection.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "store/StoreTransaction.h"

struct sqlite3;

namespace zel {

class StoreIntegrityCheck;

class RecordStore {
public:
    enum class Mode {
        ReadWrite,          // the user's own store; created when the file is missing or empty
        ReadOnlyUntrusted,  // a volume from outside (restore): read-only, defensive
    };

    // What an open of an existing file checks of its contents.
    enum class Check {
        Full,             // always integrity_check
        TrustCleanClose,  // the user's own store: skip it after a clean close (below)
    };

    // Opens or creates the file. A file that is not ours, not UTF-8, damaged (integrity_check,
    // which also compares every index with its table), of an unknown schema version or with
    // tables of another shape is refused with a message naming it, and the folder is left as it
    // was (only a clean-close mark beside it goes, below). In Mode::ReadWrite a new store is made
    // only where there is no entry of that name at all: an empty file, or a link to nothing (a
    // drive that is not mounted), is refused. A new store is built beside and renamed into place,
    // so a crash leaves no store or a whole one; a hot journal of the user's own store is rolled
    // back first. An untrusted open leaves no file beside the store. A refusal of the user's own
    // store for damage says how to restore a backup. Returns nullptr and sets *error then.
    //
    // With Check::TrustCleanClose (the user's own store in Mode::ReadWrite) the integrity_check is
    // not run by the open when the store's last close was clean and nothing seen has changed it
    // since. A clean close of an open that opened whole (no read or write failed, no damage
    // found, the connection closed, its log checkpointed and removed) leaves the mark
    // <path>-closed: the file's path, device, inode, size, mtime and ctime, written once the
    // clock is 50 ms past that ctime (the close waits for it). It vouches only for a file that
    // matches it exactly, with no log or journal with content beside it; the open takes it away
    // before anything can write, so that a crash or a later change never finds it again. Every
    // other check runs as always; without a valid mark the open checks in full. A mark that
    // cannot be written is simply missing.
    //
    // A byte changed under the file system keeps all that stat shows, so the check an open
    // trusting the mark left out is still owed: StartBackgroundCheck() runs it on a thread, and
    // the first write (or the close) waits for its result. Until it has passed nothing can write.
    // When it finds damage, every write fails from then on, the close leaves no mark, and the
    // damage notice is given once.
    static std::unique_ptr<RecordStore> Open(const QString& path, Mode mode, QString* error,
                                             Check check = Check::Full);

    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // The file's path; for a volume being built, the file it is to replace.
    const QString& Path() const { return path_; }
    bool IsReadOnly() const { return mode_ == Mode::ReadOnlyUntrusted; }
    // True when the open ran the integrity_check: false after a clean close, and for a new volume.
    bool CheckedInFull() const { return checkedInFull_; }
    // Full integrity_check; true when SQLite reports "ok". A failure leaves no mark at close.
    bool IntegrityCheck();

    // Starts the integrity_check that an open trusting a clean close left out, on a read-only
    // connection of its own; does nothing for any other open, or a second time.
    void StartBackgroundCheck();
    // True while that check is owed: its result has not been taken yet.
    bool CheckPending() const { return pendingCheck_ != nullptr; }
    // Called once, on the thread that writes, with the message for the user when the check finds
    // the store damaged (its path, what is wrong, what to do); the write that waited then fails
    // with a short message. Without a notice that write fails with the whole message.
    void SetDamageNotice(std::function<void(const QString&)> notice) {
        damageNotice_ = std::move(notice);
    }
    // A read of the store failed, or found damage: the close leaves no mark.
    void Distrust() { writeFailed_ = true; }
    // The message of the last failed operation on this store, naming the file.
    QString LastError() const { return lastError_; }

    // For StoreDatabase, StoreTransaction and volumes.
    sqlite3* Handle() const { return db_; }
    struct Statements;
    Statements& Stmts() { return *stmts_; }
    void SetLastError(const QString& message) { lastError_ = message; }
    // False, with the message of the step that failed in LastError(), when the transaction this
    // step belongs to has already failed (SQLite may have rolled all of it back): no further
    // step of it may run, or it would commit on its own.
    bool StepAllowed();
    // A write step failed: the open transaction, if any, can no longer commit.
    void StepFailed();

private:
    friend class StoreVolume;
    enum class FileKind { Store, Volume };
    // A Volume file is built without a write-ahead log and synced as a whole by its owner.
    static std::unique_ptr<RecordStore> OpenFile(const QString& path, Mode mode, FileKind kind,
                                                 QString* error, Check check = Check::Full);
    RecordStore() = default;

    QString path_;
    Mode mode_ = Mode::ReadWrite;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> stmts_;
    QString lastError_;
    QStringList sidecars_;  // -wal/-shm that a read-only open made and its close removes
    bool checkedInFull_ = false;
    bool markAtClose_ = false;  // opened trusting a clean close: a clean close leaves the mark
    bool writeFailed_ = false;  // a read or write failed: the close leaves no mark
    // The check a trusting open left out; gone once its result has been taken.
    std::unique_ptr<StoreIntegrityCheck> pendingCheck_;
    bool damaged_ = false;  // that check found damage: nothing more is written
    std::function<void(const QString&)> damageNotice_;
    // Takes the check's result, waiting for it; false when nothing may be written.
    bool AwaitCheck(bool notify = true);
    friend class StoreTransaction;
    int txDepth_ = 0;
    bool txBroken_ = false;
    QString txCause_;  // the message of the step that broke the transaction
};

}  // namespace zel
