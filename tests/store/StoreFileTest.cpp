// Files that are not ours, damaged ones, and a crash in the middle of a run of writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "store/DayKey.h"
#include "store/PropCodec.h"
#include "store/StoreDatabase.h"
#include "support/KilledWriter.h"
#include "support/StoreFiles.h"

namespace zel {
namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void RawSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

StoreRecord Day(int n, std::uint16_t value) {
    StoreRecord r;
    r.AddProp(StoreProperty::MakeFileTime(64, DayKey(QDate(2020, 1, 1).addDays(n))));
    r.AddProp(StoreProperty::MakeUInt16(102, value));
    r.AddProp(StoreProperty::MakeText(1132, QStringLiteral("day %1 of a run").arg(n)));
    return r;
}

// A store of ours with some records in one database, closed.
void MakeStore(const QString& path, int records) {
    QString error;
    auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error);
    ASSERT_TRUE(store) << error.toStdString();
    ASSERT_TRUE(StoreDatabase::Create(*store, "Zel2Food", kDatabaseType, PropKind::FileTime, 64));
    StoreDatabase db(*store);
    ASSERT_TRUE(db.Open("Zel2Food"));
    StoreTransaction tx(*store);
    for (int i = 0; i < records; ++i)
        ASSERT_TRUE(db.AddRecord(Day(i, i)));
    ASSERT_TRUE(tx.Commit());
}

class StoreFileTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    // Every open refuses the file with a message naming it, and leaves its folder byte for
    // byte as it was: no log, no change of journal mode, no clean-close mark.
    void ExpectRefused(const QString& path) {
        const auto before = test::FolderHashes(dir_.path());
        for (auto [mode, check] :
             {std::pair{RecordStore::Mode::ReadWrite, RecordStore::Check::Full},
              std::pair{RecordStore::Mode::ReadWrite, RecordStore::Check::TrustCleanClose},
              std::pair{RecordStore::Mode::ReadOnlyUntrusted, RecordStore::Check::Full}}) {
            QString error;
            EXPECT_FALSE(RecordStore::Open(path, mode, &error, check));
            EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        }
        EXPECT_EQ(test::FolderHashes(dir_.path()), before);
    }

    QTemporaryDir dir_;
};

TEST_F(StoreFileTest, ForeignAndBrokenFilesAreRefusedUnchanged) {
    std::mt19937 rng(7);
    QByteArray noise(8192, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    WriteBytes(Path("random.db"), noise);
    ExpectRefused(Path("random.db"));

    WriteBytes(Path("magic.db"), QByteArray("SQLite format 3", 16) + noise);
    ExpectRefused(Path("magic.db"));

    RawSql(Path("foreign.db"),
           "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('a')");
    ExpectRefused(Path("foreign.db"));

    // Ours by its marks, but with a table we never make, or a format from a later version.
    MakeStore(Path("extra.db"), 3);
    RawSql(Path("extra.db"), "CREATE TABLE contacts(name TEXT)");
    ExpectRefused(Path("extra.db"));
    MakeStore(Path("newer.db"), 3);
    RawSql(Path("newer.db"), "PRAGMA user_version = 3");
    ExpectRefused(Path("newer.db"));
    // Our tables by their names, one of them without a column; in either journal mode.
    for (const char* mode : {"WAL", "DELETE"}) {
        const QString path = Path(mode) + QStringLiteral(".db");
        MakeStore(path, 3);
        RawSql(path, "ALTER TABLE records DROP COLUMN props");
        RawSql(path, (std::string("PRAGMA journal_mode = ") + mode).c_str());
        ExpectRefused(path);
    }

    // A page in the middle of the file overwritten.
    MakeStore(Path("damaged.db"), 400);
    QByteArray bytes = Bytes(Path("damaged.db"));
    ASSERT_GT(bytes.size(), 10 * 4096);
    for (int i = 0; i < 4096; ++i)
        bytes[5 * 4096 + i] = static_cast<char>(rng());
    WriteBytes(Path("damaged.db"), bytes);
    ExpectRefused(Path("damaged.db"));

    // A truncated file.
    MakeStore(Path("short.db"), 400);
    WriteBytes(Path("short.db"), Bytes(Path("short.db")).left(6 * 4096));
    ExpectRefused(Path("short.db"));

    QString error;
    EXPECT_FALSE(
        RecordStore::Open(Path("missing.db"), RecordStore::Mode::ReadOnlyUntrusted, &error));
    EXPECT_FALSE(QFile::exists(Path("missing.db")));
}

// A store that is there but holds nothing, or a link to one that is not there (its drive not
// mounted), is refused: a new store is made only where there is no store.db at all.
TEST_F(StoreFileTest, AStoreThatIsGoneIsRefusedNotReplaced) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a link to a store on a drive not mounted",
         [this](const QString& path) {
             ASSERT_TRUE(QFile::link(Path("unmounted/store.db"), path));
         },
         "unmounted"},
        {"an empty file", [](const QString& path) { WriteBytes(path, QByteArray()); },
         "zelmora-cli restore --replace-damaged"},
        {"a file emptied after a clean close",
         [](const QString& path) {
             {
                 QString error;
                 auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error,
                                                RecordStore::Check::TrustCleanClose);
                 ASSERT_TRUE(store) << error.toStdString();
                 ASSERT_TRUE(StoreDatabase::Create(*store, "Zel2Food", kDatabaseType,
                                                   PropKind::FileTime, 64));
             }
             ASSERT_TRUE(QFile::exists(path + QStringLiteral("-closed")));
             WriteBytes(path, QByteArray());
         },
         "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder(dir_.filePath(QStringLiteral("case")));
        const QString path = folder.filePath(QStringLiteral("store.db"));
        ASSERT_NO_FATAL_FAILURE(c.make(path));
        // Only a clean-close mark goes: the open takes it before it looks at the file.
        auto before = test::FolderHashes(folder.path());
        before.remove(QStringLiteral("store.db-closed"));
        QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::System);
        entries.removeAll(QStringLiteral("store.db-closed"));
        for (auto mode : {RecordStore::Mode::ReadWrite, RecordStore::Mode::ReadOnlyUntrusted}) {
            QString error;
            EXPECT_FALSE(
                RecordStore::Open(path, mode, &error, RecordStore::Check::TrustCleanClose));
            EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
            if (mode == RecordStore::Mode::ReadWrite) {
                EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
            }
        }
        EXPECT_EQ(test::FolderHashes(folder.path()), before);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System), entries);
    }
}

TEST_F(StoreFileTest, RecordThatDoesNotDecodeFailsTheRead) {
    const QString path = Path("store.db");
    MakeStore(path, 3);
    // Cut the second record's property list short, as a damaged file would have it.
    RawSql(path, "UPDATE records SET props = substr(props, 1, length(props) - 3) WHERE id = 2");
    const QByteArray before = Bytes(path);
    QString error;
    auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error);
    ASSERT_TRUE(store) << error.toStdString();
    StoreDatabase db(*store);
    ASSERT_TRUE(db.Open("Zel2Food"));
    db.SetAutoAdvance(true);
    StoreRecord r;
    ASSERT_TRUE(db.ReadCurrent(r));
    EXPECT_EQ(r, Day(0, 0));
    EXPECT_FALSE(db.ReadCurrent(r));
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_TRUE(db.LastError().contains(QDir::toNativeSeparators(path)));
    StoreRecord change;
    change.AddProp(StoreProperty::MakeUInt16(103, 1));
    EXPECT_FALSE(db.WriteCurrent(change));  // no partial record is ever written back
    store.reset();
    EXPECT_EQ(Bytes(path), before);
}

TEST(PropCodecTest, MangledBlobsNeverDecodePartly) {
    StoreRecord r;
    r.AddProp(StoreProperty::MakeUInt16(1, 7));
    r.AddProp(StoreProperty::MakeInt32(2, -7));
    r.AddProp(StoreProperty::MakeDouble(3, 2.5));
    r.AddProp(StoreProperty::MakeText(4, QStringLiteral("Bench Press")));
    r.AddProp(StoreProperty::MakeFileTime(64, DayKey(2024, 2, 29)));
    std::string blob;
    PropCodec::Encode(r, blob);
    StoreRecord out;
    const auto* data = reinterpret_cast<const unsigned char*>(blob.data());
    ASSERT_TRUE(PropCodec::Decode(data, blob.size(), out));
    EXPECT_EQ(out, r);
    for (std::size_t n = 0; n < blob.size(); ++n) {
        EXPECT_FALSE(PropCodec::Decode(data, n, out)) << n;
        EXPECT_TRUE(out.IsEmpty());
    }
    // Random changes to the bytes: decoding may succeed or fail, but never reads past the blob
    // (the sanitizer build watches) and never leaves a partial record.
    std::mt19937 rng(11);
    for (int i = 0; i < 5000; ++i) {
        std::string m = blob;
        for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n; ++k)
            m[rng() % m.size()] = static_cast<char>(rng());
        std::vector<unsigned char> exact(m.begin(), m.end());  // no slack for the sanitizer
        if (!PropCodec::Decode(exact.data(), exact.size(), out)) {
            EXPECT_TRUE(out.IsEmpty());
        }
    }
}

// A decoded record answers from its bytes until it builds its properties: both ways must agree,
// and decoding into a record read before must leave nothing of the old one.
TEST(PropCodecTest, DecodedRecordReadsAsItsProperties) {
    const auto make = [](const QString& text, bool withTail) {
        StoreRecord r;
        r.AddProp(StoreProperty::MakeUInt16(1, 7));
        r.AddProp(StoreProperty::MakeInt32(2, -7));
        r.AddProp(StoreProperty::MakeDouble(3, 2.5));
        r.AddProp(StoreProperty::MakeText(4, text));
        r.AddProp(StoreProperty::MakeText(5, QString()));
        if (withTail) {
            r.AddProp(StoreProperty::MakeText(6, QStringLiteral("1:30")));
            r.AddProp(StoreProperty::MakeFileTime(64, DayKey(2024, 2, 29)));
        }
        return r;
    };
    StoreRecord out;
    for (const StoreRecord& r :
         {make(QStringLiteral("Bench Press"), true), make(QStringLiteral("Dips"), false),
          make(QStringLiteral("Bench Press"), true), make(QStringLiteral("Bench Presses"), true)}) {
        std::string blob;
        PropCodec::Encode(r, blob);
        ASSERT_TRUE(PropCodec::Decode(reinterpret_cast<const unsigned char*>(blob.data()),
                                      blob.size(), out));
        EXPECT_EQ(out.PropCount(), r.PropCount());
        for (std::uint16_t ident = 0; ident <= 65; ++ident) {
            EXPECT_EQ(out.UInt16At(ident), r.UInt16At(ident)) << ident;
            EXPECT_EQ(out.Int32At(ident), r.Int32At(ident)) << ident;
            EXPECT_EQ(out.DoubleAt(ident), r.DoubleAt(ident)) << ident;
            EXPECT_EQ(out.TextAt(ident), r.TextAt(ident)) << ident;
            EXPECT_EQ(out.FileTimeAt(ident), r.FileTimeAt(ident)) << ident;
        }
        std::string again;
        PropCodec::Encode(out, again);
        EXPECT_EQ(again, blob);
        EXPECT_EQ(out, r);  // builds the properties over those of the record read before
        StoreRecord changed = out;
        changed.AddProp(StoreProperty::MakeUInt16(1, 8));
        EXPECT_EQ(changed.UInt16At(1), 8);
        EXPECT_EQ(out.UInt16At(1), 7);
    }
}

TEST_F(StoreFileTest, KilledWriterLosesNoReturnedWrite) {
    const QString path = Path("store.db");
    MakeStore(path, 1);
    std::vector<int> acked;
    std::unique_ptr<StoreDatabase> childDb;  // the child's, opened on its first round
    ASSERT_NO_FATAL_FAILURE(test::KillWriterAfter(
        path, 150,
        [&childDb](RecordStore& store, int i) {
            if (!childDb) {
                childDb = std::make_unique<StoreDatabase>(store);
                if (!childDb->Open("Zel2Food"))
                    return 2;
            }
            bool ok;
            if (i % 3 == 0) {
                // Rewrite an earlier day: its properties change in place.
                StoreRecord change;
                change.AddProp(StoreProperty::MakeInt32(105, i));
                ok = childDb->SeekEqual(Day(i - 1, 0).Props()[0]) && childDb->WriteCurrent(change);
            } else {
                ok = childDb->AddRecord(Day(i, static_cast<std::uint16_t>(i)));
            }
            return ok ? 0 : 3;
        },
        &acked));

    QString error;
    auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error);
    ASSERT_TRUE(store) << error.toStdString();
    EXPECT_TRUE(store->IntegrityCheck());
    StoreDatabase db(*store);
    ASSERT_TRUE(db.Open("Zel2Food"));
    for (int n : acked) {
        SCOPED_TRACE(n);
        StoreRecord r;
        const int day = n % 3 == 0 ? n - 1 : n;
        ASSERT_TRUE(db.SeekEqual(Day(day, 0).Props()[0]));
        ASSERT_TRUE(db.ReadCurrent(r));
        if (n % 3 == 0)
            EXPECT_EQ(r.Int32At(105), n);
        else
            EXPECT_EQ(r.UInt16At(102), n);
    }
}

}  // namespace
}  // namespace zel
