// The mark a clean close leaves beside the user's own store, which lets the next open skip its
// integrity_check: trusted once, and only while the store is exactly as that close left it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "store/NamedLists.h"
#include "support/FaultVfs.h"
#include "support/KilledWriter.h"
#include "support/StoreFiles.h"

namespace zel {
namespace {

constexpr auto kTrust = RecordStore::Check::TrustCleanClose;
constexpr auto kFull = RecordStore::Check::Full;
const QString kList = QStringLiteral("ZelTestList");

QString MarkOf(const QString& path) {
    return path + QStringLiteral("-closed");
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The mark with one value changed: the line that starts with field gets a digit more.
void ChangeMarkLine(const QString& path, const char* field) {
    QByteArray mark = ReadAll(MarkOf(path));
    const QByteArray start = QByteArray("\n") + field + ' ';
    const qsizetype at = mark.indexOf(start);
    ASSERT_GE(at, 0) << field;
    mark.insert(mark.indexOf('\n', at + 1), '1');
    WriteAll(MarkOf(path), mark);
}

class CleanCloseTest : public ::testing::Test {
protected:
    QString Path() const { return dir_.filePath(QStringLiteral("store.db")); }
    std::unique_ptr<RecordStore> Open(RecordStore::Check check = kTrust,
                                      const QString& path = QString()) {
        return RecordStore::Open(path.isEmpty() ? Path() : path, RecordStore::Mode::ReadWrite,
                                 &error_, check);
    }
    // A store whose list holds "item 00" to "item 63", closed cleanly by a trusting open.
    void MakeList(const QString& path) {
        auto store = Open(kTrust, path);
        ASSERT_TRUE(store) << error_.toStdString();
        QStringList items;
        for (int i = 0; i < 64; ++i)
            items << QStringLiteral("item %1").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(CreateListIfMissing(*store, kList, items));
    }

    QTemporaryDir dir_;
    QString error_;
};

TEST_F(CleanCloseTest, AfterACleanCloseTheNextOpenSkipsTheFullCheck) {
    {
        auto store = Open();
        ASSERT_TRUE(store) << error_.toStdString();
        EXPECT_TRUE(store->CheckedInFull());
        ASSERT_TRUE(CreateListIfMissing(*store, kList, {QStringLiteral("squat")}));
    }
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(QFileInfo::exists(MarkOf(Path())));
        auto store = Open();
        ASSERT_TRUE(store) << error_.toStdString();
        EXPECT_FALSE(store->CheckedInFull());
        EXPECT_FALSE(QFileInfo::exists(MarkOf(Path())));
        EXPECT_EQ(ReadListItems(*store, kList).size(), round);
        EXPECT_EQ(AddListItem(*store, kList, QStringLiteral("row %1").arg(round)), ListEdit::Done);
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("store.db"), QStringLiteral("store.db-closed")}));
}

// Each case starts from a store whose index was broken underneath a trusting session, so that
// the mark of its clean close vouches for a damaged file: an open that trusts it does not see
// the damage (the first case), one that checks in full refuses the file.
TEST_F(CleanCloseTest, AMarkThatDoesNotVouchForTheFileAsItIsLeadsToAFullCheck) {
    struct Case {
        const char* name;
        // Done after the close; returns the store to open.
        std::function<QString(const QString& path)> after;
        RecordStore::Check check = kTrust;
        bool damageAfterClose = false;  // the close left an intact file, damaged after it
    };
    auto same = [](const QString& path) { return path; };
    auto changeLine = [](const char* field) {
        return [field](const QString& path) {
            ChangeMarkLine(path, field);
            return path;
        };
    };
    const Case cases[] = {
        {"the store as the close left it", same},
        {"its bytes changed after the close", same, kTrust, true},
        {"an open that does not trust a clean close", same, kFull},
        {"a mark cut short",
         [](const QString& path) {
             const QByteArray mark = ReadAll(MarkOf(path));
             WriteAll(MarkOf(path), mark.left(mark.size() / 2));
             return path;
         }},
        {"another path in the mark", changeLine("path")},
        {"another device in the mark", changeLine("device")},
        {"another inode in the mark", changeLine("inode")},
        {"another size in the mark", changeLine("size")},
        {"another mtime in the mark", changeLine("mtime")},
        {"another ctime in the mark", changeLine("ctime")},
        {"the mark of another store",
         [this](const QString& path) {
             const QString other = QFileInfo(path).absolutePath() + QStringLiteral("/other.db");
             MakeList(other);
             QFile::remove(MarkOf(path));
             EXPECT_TRUE(QFile::copy(MarkOf(other), MarkOf(path)));
             return path;
         }},
        {"the store copied elsewhere with its mark",
         [](const QString& path) {
             const QString copy = QFileInfo(path).absolutePath() + QStringLiteral("/copy.db");
             EXPECT_TRUE(QFile::copy(path, copy));
             EXPECT_TRUE(QFile::copy(MarkOf(path), MarkOf(copy)));
             return copy;
         }},
        {"a log left by a writer that never closed",
         [](const QString& path) {
             // The writer takes the mark; put back, it still fits the main file, which the
             // writer's changes have not reached.
             const QByteArray mark = ReadAll(MarkOf(path));
             test::KillWriterAfter(
                 path, 3,
                 [](RecordStore& store, int round) {
                     return AddListItem(store, kList, QStringLiteral("round %1").arg(round)) ==
                                    ListEdit::Done
                                ? 0
                                : 3;
                 },
                 nullptr, kTrust);
             EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
             WriteAll(MarkOf(path), mark);
             return path;
         }},
        {"a mark taken by an open that never closed",
         [](const QString& path) {
             const pid_t child = fork();
             if (child == 0) {
                 auto store =
                     RecordStore::Open(path, RecordStore::Mode::ReadWrite, nullptr, kTrust);
                 _exit(store && !store->CheckedInFull() ? 0 : 1);
             }
             int status = -1;
             waitpid(child, &status, 0);
             EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
             return path;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder(dir_.filePath(QStringLiteral("case")));
        const QString path = folder.filePath(QStringLiteral("store.db"));
        ASSERT_NO_FATAL_FAILURE(MakeList(path));
        if (c.damageAfterClose) {
            ASSERT_NO_FATAL_FAILURE(test::DisagreeIndexWithTable(path));
        } else {
            auto store = Open(kTrust, path);
            ASSERT_TRUE(store) << error_.toStdString();
            ASSERT_FALSE(store->CheckedInFull());
            ASSERT_NO_FATAL_FAILURE(test::DisagreeIndexWithTable(path));
        }
        ASSERT_TRUE(QFileInfo::exists(MarkOf(path)));
        const QString opened = c.after(path);
        auto store = Open(c.check, opened);
        if (&c == &cases[0]) {
            ASSERT_TRUE(store) << error_.toStdString();
            EXPECT_FALSE(store->CheckedInFull());
        } else {
            EXPECT_FALSE(store);
            EXPECT_TRUE(error_.contains(QLatin1String("is damaged"))) << error_.toStdString();
        }
    }
}

// Neither a failed write nor a mark that cannot be written loses anything; the next open
// checks in full.
TEST_F(CleanCloseTest, ASessionThatDidNotEndCleanlyLeavesNoMark) {
    test::FaultVfs::Install();
    struct Case {
        const char* name;
        std::function<void(RecordStore& store)> session;
        int items;  // in the list afterwards
    };
    const Case cases[] = {
        {"a write failed",
         [](RecordStore& store) {
             test::FaultVfs::Arm(1, test::FaultVfs::Fault::Full);
             EXPECT_EQ(AddListItem(store, kList, QStringLiteral("lost")), ListEdit::Failed);
             test::FaultVfs::Disarm();
         },
         64},
        {"the mark cannot be written",
         [this](RecordStore& store) {
             // Its temporary name is taken by a folder.
             ASSERT_TRUE(QDir().mkpath(MarkOf(Path()) + QStringLiteral(".new")));
             EXPECT_EQ(AddListItem(store, kList, QStringLiteral("kept")), ListEdit::Done);
         },
         65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        ASSERT_NO_FATAL_FAILURE(MakeList(Path()));
        {
            auto store = Open();
            ASSERT_TRUE(store) << error_.toStdString();
            ASSERT_FALSE(store->CheckedInFull());
            c.session(*store);
        }
        EXPECT_FALSE(QFileInfo::exists(MarkOf(Path())));
        auto store = Open();
        ASSERT_TRUE(store) << error_.toStdString();
        EXPECT_TRUE(store->CheckedInFull());
        EXPECT_EQ(ReadListItems(*store, kList).size(), c.items);
        QDir(MarkOf(Path()) + QStringLiteral(".new")).removeRecursively();
    }
}

}  // namespace
}  // namespace zel
