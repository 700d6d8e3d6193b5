// Every write point of the user actions that change the store, failing on a full disk; a
// transaction that SQLite rolls back under the program; a kill during the first start and during
// a schema upgrade.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/NamedLists.h"
#include "store/StoreDatabase.h"
#include "store/StoreVolume.h"
#include "store/Users.h"
#include "strength/StrengthRecords.h"
#include "support/FaultLoop.h"
#include "support/StoreFiles.h"

namespace zel {
namespace {

using test::DumpStore;
using test::ExpectSound;
using test::FaultAction;
using test::FaultVfs;
using test::FaultWorld;
using test::KilledAt;
using test::RunAtEveryWritePoint;

// Preparation and actions share this day, so the records UpperDayReady makes are the ones the
// strength tests write to.
const QDate kDay(2024, 3, 5);

// The user is static so that it outlives the StrengthRecords returned here, which is built from
// it.
StrengthRecords Upper(RecordStore& store) {
    static CurrentUser user;
    return StrengthRecords(store, user, BodyRegion::Upper);
}

// The upper-body databases with kDay's two records.
void UpperDayReady(FaultWorld& w) {
    // The databases have to exist before the day's records can go into them. Doing both in the
    // preparation keeps their writes out of the action under test.
    StrengthRecords records = Upper(*w.store);
    ASSERT_TRUE(records.EnsureDatabases());
    ASSERT_TRUE(records.EnsureDayRecords(kDay, QDateTime(kDay, QTime(7, 30))));
}

// The action comes in parts: prepare brings the store to its starting point, run does the one
// thing under test and reports success and the error text, and state turns the store into text.
TEST(StoreFaultLoop, SavingASetGroup) {
    FaultAction a;
    a.prepare = UpperDayReady;
    a.run = [](FaultWorld& w, QString* error) {
        StrengthRecords records = Upper(*w.store);
        SetGroup sets{};
        // No two sets are alike: the second field runs from 10 down to 6 and the third from 20.5
        // up to 24.5, so a group written in part would show in the dump.
        for (int i = 0; i < 5; ++i)
            sets[i] = StrengthSet{QStringLiteral("Dumbbell Flyes"), QString::number(10 - i),
                                  20.5 + i, QStringLiteral("1:00"), 3};
        // Any outcome other than Done counts as a failure, and the message is taken from the same
        // object that did the write.
        const bool ok = records.WriteSetGroup(kDay, 1, sets) == RecordOutcome::Done;
        *error = records.LastError();
        return ok;
    };
    a.state = [](FaultWorld& w) { return DumpStore(*w.store); };
    ExpectSound(RunAtEveryWritePoint(a));
}

TEST(StoreFaultLoop, WritingAHeader) {
    FaultAction a;
    a.prepare = UpperDayReady;
    a.run = [](FaultWorld& w, QString* error) {
        StrengthRecords records = Upper(*w.store);
        WorkoutHeader header;
        // The start is the time UpperDayReady gave the day's records, and 7:30 to 8:45 agrees with
        // the elapsed 1:15.
        header.start = QDateTime(kDay, QTime(7, 30));
        header.end = QDateTime(kDay, QTime(8, 45));
        header.elapsed = QTime(1, 15);
        header.completed = 1;
        header.notes = QStringLiteral("Felt strong");
        const bool ok = records.WriteHeader(kDay, header) == RecordOutcome::Done;
        *error = records.LastError();
        return ok;
    };
    a.state = [](FaultWorld& w) { return DumpStore(*w.store); };
    ExpectSound(RunAtEveryWritePoint(a));
}

TEST(StoreFaultLoop, AddingAUserListEntry) {
    FaultAction a;
    // The list is made beforehand, so the action consists of the one added entry.
    a.prepare = [](FaultWorld& w) { ASSERT_TRUE(EnsureUserList(*w.store)); };
    a.run = [](FaultWorld& w, QString* error) {
        // AddListItem returns an outcome without a text, so the reason for a failure is read from
        // the store.
        const bool ok = AddListItem(*w.store, kUserList, QStringLiteral("Ann")) == ListEdit::Done;
        *error = w.store->LastError();
        return ok;
    };
    a.state = [](FaultWorld& w) { return DumpStore(*w.store); };
    ExpectSound(RunAtEveryWritePoint(a));
}

TEST(StoreFaultLoop, DeletingAUser) {
    FaultAction a;
    // Builds a user with a list entry and six filled databases, so that the deletion has to remove
    // things in several places and a half-done one would be visible.
    a.prepare = [](FaultWorld& w) {
        ASSERT_TRUE(EnsureUserList(*w.store));
        ASSERT_EQ(AddListItem(*w.store, kUserList, QStringLiteral("Ann")), ListEdit::Done);
        // The index is cast to UserDb, so 0 to 5 name the six databases that the run expects to
        // see deleted.
        for (int i = 0; i < 6; ++i) {
            const QString name =
                CurrentUser::DbNameFor(static_cast<UserDb>(i), QStringLiteral("Ann"));
            ASSERT_TRUE(
                StoreDatabase::Create(*w.store, name, kDatabaseType, PropKind::FileTime, 64));
            StoreDatabase db(*w.store);
            ASSERT_TRUE(db.Open(name));
            // Six databases of 20 records with 300 characters each hold 36,000 characters of
            // notes, enough to spread over a number of pages for the deletion to work through.
            for (int d = 0; d < 20; ++d) {
                StoreRecord r;
                r.AddProp(StoreProperty::MakeFileTime(64, DayKey(kDay.addDays(d))));
                r.AddProp(StoreProperty::MakeText(1132, QString(300, QLatin1Char('x'))));
                ASSERT_TRUE(db.AddRecord(r));
            }
        }
    };
    a.run = [](FaultWorld& w, QString* error) {
        const DeletedUser d = DeleteUserData(*w.store, QStringLiteral("Ann"));
        *error = w.store->LastError();
        // Deleting counts as done when all six databases and the list entry were found; fewer is a
        // failure.
        return d.databases == 6 && d.entryFound;
    };
    a.state = [](FaultWorld& w) { return DumpStore(*w.store); };
    ExpectSound(RunAtEveryWritePoint(a));
}

TEST(StoreFaultLoop, CreatingAVolume) {
    FaultAction a;
    // There is no preparation: the action makes a file of its own beside the world's store, and
    // each step that can fail returns early with its message in *error.
    a.run = [](FaultWorld& w, QString* error) {
        const QString path = QDir(w.dir).filePath(QStringLiteral("backup.zel"));
        auto volume = StoreVolume::Create(path, error);
        // The message names the file the user chose, never the temporary one.
        auto misleading = [&] {
            // The lambda captures by reference, so each call looks at the message as it is at that
            // moment. The path is compared with native separators, the form in which a user sees
            // it.
            return error->contains(QLatin1String(".tmp")) ||
                   !error->contains(QDir::toNativeSeparators(path));
        };
        if (!volume) {
            EXPECT_FALSE(misleading()) << error->toStdString();
            return false;
        }
        if (!StoreDatabase::Create(volume->Store(), QStringLiteral("Zel2Food"), kDatabaseType,
                                   PropKind::FileTime, 64)) {
            *error = volume->Store().LastError();
            EXPECT_FALSE(misleading()) << error->toStdString();
            return false;
        }
        {
            // The block ends the transaction and the handle before the volume is committed. On an
            // early return the transaction, declared last, is destroyed first and rolls back while
            // the handle still exists.
            StoreDatabase db(volume->Store());
            StoreTransaction tx(volume->Store());
            if (!db.Open(QStringLiteral("Zel2Food"))) {
                *error = db.LastError();
                return false;
            }
            // 40 records of 500 characters give 20,000 characters, so the volume takes more than a
            // page or two to write.
            for (int d = 0; d < 40; ++d) {
                StoreRecord r;
                r.AddProp(StoreProperty::MakeFileTime(64, DayKey(kDay.addDays(d))));
                r.AddProp(StoreProperty::MakeText(1132, QString(500, QLatin1Char('y'))));
                if (!db.AddRecord(r)) {
                    *error = db.LastError();
                    EXPECT_FALSE(misleading()) << error->toStdString();
                    return false;
                }
            }
            if (!tx.Commit()) {
                *error = volume->Store().LastError();
                EXPECT_FALSE(misleading()) << error->toStdString();
                return false;
            }
        }
        // The early returns above drop the volume without reaching this call, so the state below
        // also shows what an abandoned volume leaves in the folder.
        const bool ok = volume->Commit(error);
        if (!ok) {
            EXPECT_FALSE(misleading()) << error->toStdString();
        }
        return ok;
    };
    // The state is the folder's file names and the content of the backup. A temporary file left
    // behind would appear in the list and make the state differ.
    a.state = [](FaultWorld& w) {
        QStringList files = QDir(w.dir).entryList(QDir::Files);
        // The world's own store lies in the same folder and is not part of what this action makes.
        files.removeAll(QStringLiteral("store.db"));
        QString out = files.join(QLatin1Char(' ')) + QLatin1Char('\n');
        const QString path = QDir(w.dir).filePath(QStringLiteral("backup.zel"));
        // No backup at all is a valid state after a failure. One that exists but does not mount
        // puts its error into the text, so it looks like neither a missing nor a whole one.
        if (QFile::exists(path)) {
            QString error;
            auto volume = StoreVolume::Mount(path, &error);
            out += volume ? DumpStore(volume->Store()) : error;
        }
        return out;
    };
    const auto r = RunAtEveryWritePoint(a);
    // Without a write point no failure would have been tried, and the loop would prove nothing.
    EXPECT_GT(r.writePoints, 0);
    EXPECT_GT(r.endedBefore, 0);
}

// A transaction larger than the page cache spills to disk before it commits; when the spill
// fails, SQLite may roll the whole transaction back. No later step of it may then commit.
TEST(StoreFaultTest, StepsAfterAVanishedTransactionFailAndNothingCommits) {
    // SQLite binds a connection to its VFS when it opens, so the faulty one has to be installed
    // before the store is opened.
    FaultVfs::Install();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.db"));
    QString error;
    auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error);
    ASSERT_TRUE(store) << error.toStdString();
    ASSERT_TRUE(StoreDatabase::Create(*store, "Zel2Food", kDatabaseType, PropKind::FileTime, 64));
    // A positive cache size counts pages. With four of them, the 200 records of 400 characters
    // added below cannot stay in memory, and writing starts long before the commit.
    ASSERT_EQ(sqlite3_exec(store->Handle(), "PRAGMA cache_size = 4", nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (auto fault : {FaultVfs::Fault::Full, FaultVfs::Fault::IoError}) {
        StoreDatabase db(*store);
        ASSERT_TRUE(db.Open("Zel2Food"));
        {
            StoreTransaction tx(*store);
            int failed = 0;
            FaultVfs::Arm(1, fault, /*sticky=*/false);  // one failure, then room again
            // The adds go on after the failure on purpose. The disk has room again, so once SQLite
            // has dropped the transaction, a later insert could succeed and commit by itself if
            // nothing held it back.
            for (int d = 0; d < 200; ++d) {
                StoreRecord r;
                r.AddProp(StoreProperty::MakeFileTime(64, DayKey(kDay.addDays(d))));
                r.AddProp(StoreProperty::MakeText(1132, QString(400, QLatin1Char('z'))));
                if (!db.AddRecord(r)) {
                    ++failed;
                    // The first message is kept and each later failure must repeat it, so the user
                    // learns the cause and not a consequence of it.
                    if (failed == 1)
                        error = db.LastError();
                    else
                        EXPECT_EQ(db.LastError(), error) << "the first failure is the one reported";
                }
            }
            // Disarmed before the commit, so that its failure comes from the lost transaction and
            // not from another fault. Struck then confirms that the fault did happen.
            FaultVfs::Disarm();
            ASSERT_TRUE(FaultVfs::Struck());
            EXPECT_GE(failed, 1);
            EXPECT_FALSE(tx.Commit());
            // This is SQLite's complaint when a savepoint vanished with a rollback; it would hide
            // the real cause from the user.
            EXPECT_FALSE(store->LastError().contains(QLatin1String("no such savepoint")))
                << store->LastError().toStdString();
        }
        // Nothing remains, neither the records added before the failure nor those tried after it.
        EXPECT_EQ(db.RecordCount(), 0);
        // The next action works.
        StoreRecord r;
        r.AddProp(StoreProperty::MakeFileTime(64, DayKey(kDay)));
        EXPECT_TRUE(db.AddRecord(r)) << db.LastError().toStdString();
        // Removing the record again leaves the database empty for the second fault and for the
        // count after the reopen.
        ASSERT_TRUE(db.SeekFirst());
        ASSERT_TRUE(db.DeleteCurrent());
    }
    // Closed first, because the assignment alone would open the file a second time before letting
    // go of the old store.
    store.reset();
    store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error);
    ASSERT_TRUE(store) << error.toStdString();
    StoreDatabase db(*store);
    ASSERT_TRUE(db.Open("Zel2Food"));
    EXPECT_EQ(db.RecordCount(), 0);
}

// What the store holds after a start: the format version and every database.
QString OpenAndDump(const QString& path) {
    // Opening is itself the start under test: it creates or upgrades the store as needed. A
    // failure comes back as text too, so callers can compare a single string.
    QString error;
    auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error);
    if (!store)
        return QStringLiteral("refused: ") + error;
    if (!store->IntegrityCheck())
        return store->LastError();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(store->Handle(), "PRAGMA user_version", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const int version = sqlite3_column_int(stmt, 0);
    // The statement has to be finalized before the store closes its connection at the end of the
    // function.
    sqlite3_finalize(stmt);
    return QStringLiteral("version %1\n").arg(version) + DumpStore(*store);
}

TEST(StoreKilledWriter, KillDuringTheFirstStartLeavesNoStoreOrAWholeOne) {
    QTemporaryDir reference;
    const QString expected = OpenAndDump(reference.filePath(QStringLiteral("store.db")));
    // Makes sure the reference is a real store; a refusal text would otherwise become what each
    // round is compared with.
    ASSERT_TRUE(expected.startsWith(QLatin1String("version 2"))) << expected.toStdString();
    long n = 1;
    for (; n < 200; ++n) {
        SCOPED_TRACE(n);
        // A new folder for each round, so that each killed start is a first start.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.db"));
        // Each round kills the start one point later. When it runs to its end before point n,
        // KilledAt returns false and the loop is through.
        if (!KilledAt(n, [&] { RecordStore::Open(path, RecordStore::Mode::ReadWrite, nullptr); }))
            break;
        EXPECT_EQ(OpenAndDump(path), expected);
        // SQLite's rollback journal lies beside the store under this name; the start after the
        // kill must have dealt with it.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    }
    // At least the first three rounds must have been killed, or the loop tested next to nothing.
    EXPECT_GT(n, 3);
    EXPECT_LT(n, 200) << "the first start never finished";
}

TEST(StoreKilledWriter, KillDuringASchemaUpgradeLeavesTheOldOrTheNewVersion) {
    QTemporaryDir base;
    const QString original = base.filePath(QStringLiteral("v1.db"));
    // Two of the items differ only in case, so an upgrade that merged or reordered them could show
    // in the dump.
    test::MakeVersion1Store(
        original, {QStringLiteral("Bench"), QStringLiteral("bench"), QStringLiteral("Squat")});
    QTemporaryDir upgradedDir;
    const QString upgraded = upgradedDir.filePath(QStringLiteral("store.db"));
    // Opening upgrades the file in place, so this reference and each round work on copies and the
    // original stays at version 1.
    ASSERT_TRUE(QFile::copy(original, upgraded));
    const QString expected = OpenAndDump(upgraded);
    ASSERT_TRUE(expected.startsWith(QLatin1String("version 2"))) << expected.toStdString();
    long n = 1;
    for (; n < 200; ++n) {
        SCOPED_TRACE(n);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.db"));
        ASSERT_TRUE(QFile::copy(original, path));
        if (!KilledAt(n, [&] { RecordStore::Open(path, RecordStore::Mode::ReadWrite, nullptr); }))
            break;
        // The next start finds version 1 or 2 on disk, and either way ends with the same store.
        EXPECT_EQ(OpenAndDump(path), expected);
    }
    // At least two kills must have landed within the upgrade, and the line below checks that an
    // upgrade ran to its end before the limit.
    EXPECT_GT(n, 2);
    EXPECT_LT(n, 200);
}

}  // namespace
}  // namespace zel
