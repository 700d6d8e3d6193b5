/*
 * Finds out how many write points an action makes, then repeats the action once per point with
 * that point failing. RunAtEveryWritePoint prepares one store folder and copies it for each run,
 * so no run sees what another left. A first run without faults gives the texts before and after;
 * each faulted run is reopened and its state compared with those two. The fault shim has to be
 * installed before the first store opens, because SQLite picks the VFS when a connection is
 * opened.
 */
#include "support/FaultLoop.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "store/PropCodec.h"
#include "store/StoreDatabase.h"

namespace zel::test {

namespace {

// Copies the files directly in the folder, hidden ones too, but no subfolders. A failed ASSERT
// leaves only this function: the test is marked failed and the caller goes on.
void CopyFolder(const QString& from, const QString& to) {
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            << name.toStdString();
}

bool OpenStore(FaultWorld& world) {
    QString error;
    world.store = RecordStore::Open(world.StorePath(), RecordStore::Mode::ReadWrite, &error);
    EXPECT_TRUE(world.store) << error.toStdString();
    return world.store != nullptr;
}

// Closes and opens the store as a new start of the program would, and checks it whole.
bool Reopen(FaultWorld& world) {
    // The old connection has to go first, so that the new one reads and recovers what is really on
    // disk.
    world.store.reset();
    if (!OpenStore(world))
        return false;
    EXPECT_TRUE(world.store->IntegrityCheck()) << world.store->LastError().toStdString();
    return true;
}

}  // namespace

// Errors become lines of the text instead of ending the dump, so a database or record that can't
// be read shows up as a difference between two states.
QString DumpStore(RecordStore& store) {
    QString out;
    for (const QString& name : StoreDatabase::Names(store)) {
        StoreDatabase db(store);
        if (!db.Open(name)) {
            out += name + QStringLiteral(": ") + db.LastError() + QLatin1Char('\n');
            continue;
        }
        out += QStringLiteral("%1 type %2 sort %3/%4\n")
                   .arg(name)
                   .arg(db.Type())
                   .arg(static_cast<int>(db.SortKind()))
                   .arg(db.SortIdent());
        StoreRecord record;
        std::string bytes;
        for (bool on = db.SeekFirst(); on; on = db.SeekNext()) {
            if (!db.ReadCurrent(record)) {
                out += QStringLiteral("  ") + db.LastError() + QLatin1Char('\n');
                continue;
            }
            // Records are compared as hex of their encoded bytes, so a change in any encoded
            // property changes the text.
            PropCodec::Encode(record, bytes);
            out += QStringLiteral("  ") +
                   QString::fromLatin1(
                       QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex()) +
                   QLatin1Char('\n');
        }
    }
    return out;
}

QString FaultWorld::StorePath() const {
    return QDir(dir).filePath(QStringLiteral("store.db"));
}

FaultLoopReport RunAtEveryWritePoint(const FaultAction& action, FaultVfs::Fault fault) {
    FaultVfs::Install();
    FaultLoopReport report;
    QTemporaryDir base;
    FaultWorld prepared{base.path(), nullptr};
    if (!OpenStore(prepared))
        return report;
    if (action.prepare)
        action.prepare(prepared);
    // Closed before the folder is copied, so that the copies are taken from files no connection is
    // still writing.
    prepared.store.reset();

    // The action on a disk with room: how many write points it makes, and the state after.
    QString before, after;
    {
        QTemporaryDir dir;
        CopyFolder(base.path(), dir.path());
        FaultWorld world{dir.path(), nullptr};
        if (!OpenStore(world))
            return report;
        before = action.state(world);
        // Opening the store and reading its state may pass write points too; the count starts here
        // so that it covers the action alone.
        FaultVfs::ResetCount();
        QString error;
        const bool ok = action.run(world, &error);
        // Read before Reopen, whose closing and opening could add points of their own.
        report.writePoints = FaultVfs::Count();
        EXPECT_TRUE(ok) << "the action fails with room on the disk: " << error.toStdString();
        if (!Reopen(world))
            return report;
        after = action.state(world);
        // With equal texts the loop below could not tell a run that ended before from one that
        // ended after.
        EXPECT_NE(before, after) << "the action changes nothing that state() shows";
    }

    for (long n = 1; n <= report.writePoints; ++n) {
        SCOPED_TRACE(testing::Message() << "write point " << n << " of " << report.writePoints);
        QTemporaryDir dir;
        CopyFolder(base.path(), dir.path());
        FaultWorld world{dir.path(), nullptr};
        if (!OpenStore(world))
            continue;
        // Armed only after the store is open, so n counts from the action's first write point, as
        // in the counting run. With 3 points counted, the runs fail at 1, 2 and 3.
        FaultVfs::Arm(n, fault);
        QString error;
        const bool ok = action.run(world, &error);
        // Disarmed before Reopen, since recovery has to write and a sticky fault would fail that
        // as well.
        FaultVfs::Disarm();
        if (!ok) {
            ++report.reportedFailures;
            EXPECT_FALSE(error.isEmpty()) << "a failure without a message";
            for (const char* chatter : {"no transaction is active", "no such savepoint"})
                EXPECT_FALSE(error.contains(QLatin1String(chatter))) << error.toStdString();
        }
        if (!Reopen(world))
            continue;
        const QString state = action.state(world);
        // An action may succeed although a point failed, but then only the complete change is
        // accepted. After a reported failure either whole state will do.
        if (ok) {
            EXPECT_EQ(state, after) << "reported success, but the change is not whole";
        } else {
            EXPECT_TRUE(state == before || state == after) << "half an action on disk:\n"
                                                           << state.toStdString() << "\nbefore:\n"
                                                           << before.toStdString() << "\nafter:\n"
                                                           << after.toStdString();
        }
        if (state == before) {
            ++report.endedBefore;
            QString again;
            // Runs in the same world, on the store just reopened, to show that the failed try left
            // nothing that blocks the next one.
            EXPECT_TRUE(action.run(world, &again)) << "with room again: " << again.toStdString();
            if (Reopen(world)) {
                EXPECT_EQ(action.state(world), after);
            }
        } else if (state == after) {
            ++report.endedAfter;
        }
    }
    return report;
}

// A loop that returned early has no reported failures, so it can't pass here.
void ExpectSound(const FaultLoopReport& report) {
    EXPECT_GT(report.writePoints, 0);
    EXPECT_GT(report.reportedFailures, 0);
    EXPECT_GT(report.endedBefore, 0);
}

void ExpectSoundOnFullDiskAndWriteErrors(const FaultAction& action) {
    for (auto fault : {FaultVfs::Fault::Full, FaultVfs::Fault::IoError}) {
        SCOPED_TRACE(fault == FaultVfs::Fault::Full ? "full disk" : "write error");
        ExpectSound(RunAtEveryWritePoint(action, fault));
    }
}

// The child arms its own copy of the shim's counters, so the parent's stay as they were. The body
// should open its own store, because an SQLite connection must not be carried across a fork. _exit
// ends the child without running the exit handlers and static destructors inherited from the test
// program.
bool KilledAt(long nth, const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        FaultVfs::Install();
        FaultVfs::Arm(nth, FaultVfs::Fault::Kill);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

}  // namespace zel::test
