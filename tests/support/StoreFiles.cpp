/*
 * Makes and damages store files from outside the store's own classes, through plain SQLite
 * connections and raw file bytes. Scalar feeds the page size and root page to
 * DisagreeIndexWithTable, which edits one byte of the file, and FlipUnseen wraps that edit so that
 * the times and the clean-close mark agree with it. MakeVersion1Store lays down the tables with
 * RawSql, then fills them over a connection of its own. The void helpers stop at a failed ASSERT,
 * but their caller runs on unless it checks.
 */
#include "support/StoreFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "store/DayKey.h"
#include "store/PropCodec.h"
#include "store/StoreRecord.h"

namespace zel::test {

void RawSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A failed open, a refused query, no row and an SQL NULL each end as a null string, so toInt on
// the result gives 0.
QString Scalar(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

void DisagreeIndexWithTable(const QString& path) {
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    in.close();
    const int pageSize = Scalar(path, "PRAGMA page_size").toInt();
    const int root =
        Scalar(path, "SELECT rootpage FROM sqlite_schema WHERE name = 'records_seek'").toInt();
    // 0 means the index was not found, and page 1 belongs to the schema table.
    ASSERT_GT(root, 1);
    // Pages count from 1: with 4096-byte pages, root 5 starts at byte 16384.
    const QByteArray page = bytes.mid((root - 1) * pageSize, pageSize);
    // The case-sensitive half of item 37's key: "item 37", 0, "item 3|7|".
    const qsizetype at = page.indexOf(QByteArray("item 37\0item 37", 15));
    ASSERT_GE(at, 0) << "the index is not on one page";
    // Offset 14 is the last digit of the second half: 7 bytes, the zero, then 6 more. The key
    // becomes "item 37", 0, "item 38", still below item 38's own, as the first halves differ.
    bytes[(root - 1) * pageSize + at + 14] = '8';
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(bytes), bytes.size());
    out.close();
    ASSERT_EQ(Scalar(path, "PRAGMA quick_check"), QStringLiteral("ok"));
}

void FlipUnseen(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(file.constData(), &before), 0);
    ASSERT_NO_FATAL_FAILURE(DisagreeIndexWithTable(path));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), times, 0), 0);
    // utimensat itself moves the change time, so the time for the mark must be read after it.
    struct stat after {};
    ASSERT_EQ(::stat(file.constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);

    QFile mark(path + QStringLiteral("-closed"));
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly)) << "no clean-close mark beside " << file.data();
    QList<QByteArray> lines = mark.readAll().split('\n');
    mark.close();
    const QByteArray ctime = QByteArray::number(
        static_cast<qint64>(after.st_ctim.tv_sec) * 1000000000 + after.st_ctim.tv_nsec);
    bool refitted = false;
    for (QByteArray& line : lines) {
        // Only this line changes; split and join on the newline give back the others exactly, a
        // final newline included.
        if (line.startsWith("ctime ")) {
            line = "ctime " + ctime;
            refitted = true;
        }
    }
    ASSERT_TRUE(refitted);
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mark.write(lines.join('\n'));
}

QMap<QString, QByteArray> FolderHashes(const QString& dir) {
    QMap<QString, QByteArray> hashes;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        // Cannot equal a hash, which has 64 hex digits, so a file that turns unreadable shows as a
        // change.
        QByteArray hash = "unreadable";
        if (f.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        hashes.insert(QDir(dir).relativeFilePath(file), hash);
    }
    return hashes;
}

// "Bread" gives "bread", U+0001, "Bread": case counts only between equal folded texts, and U+0001
// sorts below printable characters, so "bread" comes before "breads".
std::string Version1TextKey(const QString& text) {
    return (text.toCaseFolded() + QChar(0x0001) + text).toUtf8().toStdString();
}

void MakeVersion1Store(const QString& path, const QStringList& items) {
    RawSql(path,
           "PRAGMA application_id = 1516596333; PRAGMA user_version = 1;"
           "CREATE TABLE databases(id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL,"
           " type INTEGER NOT NULL, sort_kind INTEGER NOT NULL, sort_ident INTEGER NOT NULL);"
           "CREATE TABLE records(id INTEGER PRIMARY KEY, db INTEGER NOT NULL, sort_value,"
           " props BLOB NOT NULL);"
           "CREATE INDEX records_seek ON records(db, sort_value, id);"
           "PRAGMA journal_mode = WAL;"
           "INSERT INTO databases VALUES(1, 'ZelTestList', 12345, 4, 801);"
           "INSERT INTO databases VALUES(2, 'Zel2Food', 12345, 5, 64);");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "INSERT INTO records(db, sort_value, props) VALUES(?1, ?2, ?3)", -1,
                           &insert, nullptr),
        SQLITE_OK);
    std::string bytes;
    // Binds textKey, or intKey when it is null. Reset keeps old bindings, so each call binds all
    // three parameters again.
    auto add = [&](int dbId, const StoreRecord& record, const std::string* textKey,
                   std::int64_t intKey) {
        PropCodec::Encode(record, bytes);
        sqlite3_bind_int(insert, 1, dbId);
        if (textKey)
            sqlite3_bind_text(insert, 2, textKey->data(), static_cast<int>(textKey->size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(insert, 2, intKey);
        sqlite3_bind_blob(insert, 3, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_reset(insert);
    };
    for (const QString& item : items) {
        StoreRecord r;
        r.AddProp(StoreProperty::MakeText(801, item));
        const std::string key = Version1TextKey(item);
        add(1, r, &key, 0);
    }
    // 2020-01-01 to 2020-01-03, each filed under the same day value as its property 64, with 0, 1
    // and 2 in 102.
    for (int d = 0; d < 3; ++d) {
        StoreRecord r;
        const FileTime day = DayKey(QDate(2020, 1, 1).addDays(d));
        r.AddProp(StoreProperty::MakeFileTime(64, day));
        r.AddProp(StoreProperty::MakeUInt16(102, static_cast<std::uint16_t>(d)));
        add(2, r, nullptr, static_cast<std::int64_t>(day));
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace zel::test
