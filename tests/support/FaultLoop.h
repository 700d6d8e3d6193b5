// Runs one user action once for every write point it makes, with that point failing (a full disk
// by default), and checks what a user would be owed each time:
//  - the action reports the failure (returns false with a message, none of SQLite's rollback
//    chatter such as "no transaction is active" or "no such savepoint");
//  - the store opens again and passes integrity_check;
//  - it holds the state from before the action or from after it, never one between (and after,
//    when the action said it succeeded);
//  - with room again, the action run once more works and leaves the state from after.
//
// How to run an action through it:
//     FaultAction a;
//     a.prepare = [](FaultWorld& w) { /* build the state before, in w.store / w.dir */ };
//     a.run = [](FaultWorld& w, QString* error) { /* the action; false + *error on failure */ };
//     a.state = [](FaultWorld& w) { return /* a text of everything the action may change */; };
//     const FaultLoopReport r = RunAtEveryWritePoint(a);
//     EXPECT_GT(r.writePoints, 0);
// Each run starts from a copy of the prepared data folder, with store.db open in w.store. An
// action that opens files of its own (a volume, a backup) makes them in w.dir; state() should
// then look at them too. Failures are reported with gtest's ADD_FAILURE, naming the write point.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "store/RecordStore.h"
#include "support/FaultVfs.h"

namespace zel::test {

struct FaultWorld {
    QString dir;                         // the data folder of this run
    std::unique_ptr<RecordStore> store;  // store.db in it, open read-write
    QString StorePath() const;
};

struct FaultAction {
    std::function<void(FaultWorld&)> prepare;  // optional
    std::function<bool(FaultWorld&, QString* error)> run;
    std::function<QString(FaultWorld&)> state;
};

struct FaultLoopReport {
    long writePoints = 0;      // points the action makes on a disk with room
    int reportedFailures = 0;  // runs in which the action returned false
    int endedBefore = 0;       // runs that left the state from before
    int endedAfter = 0;        // runs that left the state from after
};

// Every database of the store with its type, sort order and records (their property bytes), in
// order: a ready-made state() for actions that only change the store.
QString DumpStore(RecordStore& store);

FaultLoopReport RunAtEveryWritePoint(const FaultAction& action,
                                     FaultVfs::Fault fault = FaultVfs::Fault::Full);

// What a loop over a sound action shows: it writes, reports failures, and some runs end before.
void ExpectSound(const FaultLoopReport& report);
// The action at every write point on a full disk, then with write errors, each ExpectSound.
void ExpectSoundOnFullDiskAndWriteErrors(const FaultAction& action);

// Runs body in a child that is killed at its nth write point; true when it was killed, false
// when it finished first.
bool KilledAt(long nth, const std::function<void()>& body);

}  // namespace zel::test
