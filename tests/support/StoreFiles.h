// Store files made byte by byte, for tests of old versions and damaged files.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <string>

namespace zel::test {

// Runs sql on the file with a plain SQLite connection; fails the test when SQLite refuses it.
void RawSql(const QString& path, const char* sql);
// The first column of sql's first row, read on a plain read-only connection; empty when none.
QString Scalar(const QString& path, const char* sql);

// Changes one byte of the seek index entry of "item 37" in the list of a store whose ZelTestList
// holds "item 00", "item 01", ... past it, keeping the entries in order: quick_check still passes,
// integrity_check (which compares the index with its table) does not. The store may be open.
void DisagreeIndexWithTable(const QString& path);

// DisagreeIndexWithTable as a fault beneath the file system makes it (a bit gone bad on the
// disk): nothing that stat shows changes. The times are put back with utimensat; the change
// time, which no writer can set back, is put into the clean-close mark beside the store instead,
// so that the mark fits the damaged file exactly. The store must be closed and its mark there.
void FlipUnseen(const QString& path);

// The files of a folder (recursively, by relative path) with a hash of each, to show that it
// was left as it was.
QMap<QString, QByteArray> FolderHashes(const QString& dir);

// A text's sort key as format version 1 stored it: a UTF-8 text, case-folded text, U+0001, text.
std::string Version1TextKey(const QString& text);

// A store of format version 1, as that version wrote it: the list ZelTestList (sorted on the text
// in 801) with the items, and the day database Zel2Food with three days.
void MakeVersion1Store(const QString& path, const QStringList& items);

}  // namespace zel::test
