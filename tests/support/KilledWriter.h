// A writer killed at an unknown moment: a child process opens the store file and repeats one
// round of writes, telling the parent after each; the parent kills it once enough rounds are
// done, somewhere inside the next one.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <functional>
#include <vector>

#include "store/RecordStore.h"

namespace zel::test {

// round returns 0 when its writes are done, or the child's exit code for a failure; it is told
// the round's number, from 1. acked, when given, gets the number of every round the child reported
// done, those it reported as it was killed included. The store file must be closed in this
// process while it runs; the child opens it with check.
inline void KillWriterAfter(const QString& path, int rounds,
                            const std::function<int(RecordStore&, int round)>& round,
                            std::vector<int>* acked = nullptr,
                            RecordStore::Check check = RecordStore::Check::Full) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        QString error;
        auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error, check);
        if (!store)
            _exit(2);
        for (int i = 1;; ++i) {
            if (const int failed = round(*store, i))
                _exit(failed);
            if (write(fds[1], &i, sizeof i) != sizeof i)
                _exit(9);
        }
    }
    close(fds[1]);
    std::vector<int> done;
    int i = 0;
    while (static_cast<int>(done.size()) < rounds && read(fds[0], &i, sizeof i) == sizeof i)
        done.push_back(i);
    kill(child, SIGKILL);
    while (read(fds[0], &i, sizeof i) == sizeof i)
        done.push_back(i);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);
    ASSERT_GE(static_cast<int>(done.size()), rounds);
    if (acked)
        *acked = std::move(done);
}

inline void KillWriterAfter(const QString& path, int rounds,
                            const std::function<int(RecordStore&)>& round) {
    KillWriterAfter(path, rounds, [&round](RecordStore& store, int) { return round(store); });
}

}  // namespace zel::test
