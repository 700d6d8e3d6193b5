// What a store file's open and close do to the files themselves, outside SQLite: the header
// check, the -wal and -shm a read-only connection leaves, the file's identity and the mark of
// a clean close. Internal to the store.
#pragma once

#include <QString>
#include <QStringList>

namespace zel::detail {

// fsync of a file (folder false) or of a folder; true on success (always, on Windows).
bool SyncPath(const QString& path, bool folder);
bool NonEmptyFile(const QString& path);

// A read-only connection on a file in WAL mode makes a -wal and -shm beside it; they never
// change the main file, but a file we refuse or only read is to be left as we found it.
QStringList MissingSidecars(const QString& path);
// Removes the sidecars of MissingSidecars that a connection made, but never a log with content.
void RemoveSidecars(const QStringList& created);

// Looks at the file header without SQLite, so that a file that is not ours is never handed to
// SQLite (which might create a -wal or -shm beside it, or recover a journal into it). Empty when
// it is ours, else the message naming path.
QString CheckHeader(const QString& path);

// True when a clean close left its mark beside the store and the store is still as it was then.
// The mark is taken away whatever it says, before anything can write: it vouches for one open,
// and a crash or a change after this open must not find it again. (Its removal reaches the disk
// with the directory sync SQLite makes when it creates the log for the first change.) A mark
// that cannot be removed is not trusted.
bool TakeCleanCloseMark(const QString& path);

// Leaves the mark of a clean close, once the connection is closed and its log checkpointed and
// removed. A mark that cannot be written is simply missing: the next open checks in full.
void WriteCleanCloseMark(const QString& path);

}  // namespace zel::detail
