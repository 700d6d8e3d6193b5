// The mark a clean close leaves beside the user's own store, which lets the next open skip its
// integrity_check: trusted once, and only while the store is exactly as that close left it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "store/NamedLists.h"
#include "support/FaultLoop.h"
#include "support/FaultVfs.h"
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

// Each case starts from a store whose index went bad beneath the file system after its clean
// close, so that the mark vouches for a damaged file: an open that trusts it does not see the
// damage (the first case), one that checks in full refuses the file.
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
             // Killed before its close, the writer's change is in the log only: the main file,
             // and so the mark, are as the clean close left them.
             const pid_t child = fork();
             if (child == 0) {
                 sqlite3* db = nullptr;
                 sqlite3_open(QFile::encodeName(path).constData(), &db);
                 _exit(sqlite3_exec(db,
                                    "INSERT INTO records(db, sort_value, props)"
                                    " VALUES(999, NULL, x'')",
                                    nullptr, nullptr, nullptr));
             }
             int status = -1;
             waitpid(child, &status, 0);
             EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
             EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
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
            ASSERT_NO_FATAL_FAILURE(test::FlipUnseen(path));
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

// A byte gone bad beneath the file system keeps everything the mark records, so the open trusts
// the file; the check it left out still runs before anything is written, and finds the damage.
TEST_F(CleanCloseTest, DamageTheMarkCannotSeeIsFoundBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        bool startCheck;  // as the program does after its first paint
        bool write;
    };
    const Case cases[] = {
        {"a write while the check runs beside it", true, true},
        {"a write before the check was started", false, true},
        {"a session that writes nothing", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder(dir_.filePath(QStringLiteral("case")));
        const QString path = folder.filePath(QStringLiteral("store.db"));
        ASSERT_NO_FATAL_FAILURE(MakeList(path));
        ASSERT_NO_FATAL_FAILURE(test::FlipUnseen(path));
        const QByteArray damaged = ReadAll(path);
        {
            auto store = Open(kTrust, path);
            ASSERT_TRUE(store) << error_.toStdString();
            EXPECT_FALSE(store->CheckedInFull());
            EXPECT_TRUE(store->CheckPending());
            QStringList notices;
            store->SetDamageNotice([&notices](const QString& text) { notices << text; });
            if (c.startCheck)
                store->StartBackgroundCheck();
            if (c.write) {
                EXPECT_EQ(AddListItem(*store, kList, QStringLiteral("lost")), ListEdit::Failed);
                ASSERT_EQ(notices.size(), 1);
                for (const QString& part :
                     {QDir::toNativeSeparators(path), QStringLiteral("is damaged"),
                      QStringLiteral("restore from a backup"),
                      QStringLiteral("zelmora-cli restore --replace-damaged"),
                      QStringLiteral("zelmora-cli check")})
                    EXPECT_TRUE(notices[0].contains(part)) << notices[0].toStdString();
                // Nothing more is written, and the user is not told again.
                EXPECT_FALSE(CreateListIfMissing(*store, QStringLiteral("ZelOtherList"),
                                                 {QStringLiteral("row")}));
                EXPECT_TRUE(store->LastError().contains(QDir::toNativeSeparators(path)));
                EXPECT_EQ(notices.size(), 1);
            }
        }
        EXPECT_FALSE(QFileInfo::exists(MarkOf(path)));
        EXPECT_EQ(ReadAll(path), damaged);
        // The next open checks in full and says what to do.
        EXPECT_FALSE(Open(kTrust, path));
        EXPECT_TRUE(error_.contains(QLatin1String("is damaged"))) << error_.toStdString();
        EXPECT_TRUE(error_.contains(QLatin1String("zelmora-cli restore --replace-damaged")))
            << error_.toStdString();
    }
}

// The first write of a start after a clean close waits for the check beside it, then lands
// whole or not at all, as any write does.
TEST_F(CleanCloseTest, AWriteThatWaitsForTheCheckIsSoundOnAFullDiskAndOnWriteErrors) {
    test::FaultAction action;
    action.prepare = [](test::FaultWorld& w) {
        ASSERT_TRUE(CreateListIfMissing(*w.store, kList,
                                        {QStringLiteral("deadlift"), QStringLiteral("squat")}));
    };
    action.run = [](test::FaultWorld& w, QString* error) {
        w.store.reset();
        // The close of a trusting open leaves the mark the next start trusts.
        if (!RecordStore::Open(w.StorePath(), RecordStore::Mode::ReadWrite, error, kTrust))
            return false;
        w.store = RecordStore::Open(w.StorePath(), RecordStore::Mode::ReadWrite, error, kTrust);
        if (!w.store)
            return false;
        EXPECT_TRUE(w.store->CheckPending());
        w.store->StartBackgroundCheck();
        if (AddListItem(*w.store, kList, QStringLiteral("bench press")) == ListEdit::Done)
            return true;
        *error = w.store->LastError();
        return false;
    };
    action.state = [](test::FaultWorld& w) { return test::DumpStore(*w.store); };
    test::ExpectSoundOnFullDiskAndWriteErrors(action);
}

}  // namespace
}  // namespace zel
