// Backup and restore of 20 years of one user's data, beside SQLite's own online backup of the
// same store file (the plainest whole-file copy), a backup and restore beside online backups
// doing the same safety steps, and a compact of 20 years with every second day empty, which
// reports the store file's size before and after as counters. PeakMemoryBench.cpp adds the peak
// memory of each whole-data operation on 1 and 100 years. Run with
//   utilities_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving \
//       --benchmark_report_aggregates_only=true --benchmark_filter=-BM_Peak
// ZEL_BENCH_DIR picks the folder of the generated files (default: the temporary folder).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

#include "GeneratedStore.h"
#include "PeakMemory.h"
#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/StoreDatabase.h"
#include "utilities/BackupRestore.h"
#include "utilities/Compact.h"
#include "utilities/UtilityHost.h"

namespace zel::bench {
namespace {

// A generated store and a documents folder beside it, made once.
struct Fixture : GeneratedStore {
    Fixture() : GeneratedStore(QStringLiteral("zelutil-XXXXXX")) {}
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_Utilities_Backup(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.store)
        state.SkipWithError("no store");
    for (auto _ : state) {
        RecordingHost host;
        if (!Backup(*f.store, CurrentUser(), f.docs, host))
            state.SkipWithError("backup failed");
    }
    state.counters["file_bytes"] =
        static_cast<double>(QFileInfo(BackupPath(f.docs, kDefaultUserName)).size());
}
BENCHMARK(BM_Utilities_Backup)->Unit(benchmark::kMillisecond)->UseRealTime();

// Restore reads and checks the whole file, writes the safety backup of the current data, and
// replaces the six databases in one transaction.
void BM_Utilities_Restore(benchmark::State& state) {
    Fixture& f = Shared();
    RecordingHost first;
    if (!f.store || !Backup(*f.store, CurrentUser(), f.docs, first))
        state.SkipWithError("no backup");
    for (auto _ : state) {
        RecordingHost host;
        host.AnswerOk();
        if (!Restore(*f.store, CurrentUser(), f.docs, host))
            state.SkipWithError("restore failed");
    }
}
BENCHMARK(BM_Utilities_Restore)->Unit(benchmark::kMillisecond);

// The baseline: sqlite3's online backup of the whole store file into a new file, and back.
bool OnlineBackup(const QString& from, const QString& to) {
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY,
                              nullptr) == SQLITE_OK &&
              sqlite3_open(QFile::encodeName(to).constData(), &dst) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
    sqlite3_close(src);
    sqlite3_close(dst);
    return ok;
}

void BM_Sqlite_OnlineBackup(benchmark::State& state) {
    Fixture& f = Shared();
    const QString copy = f.dir.filePath(QStringLiteral("online-copy.db"));
    for (auto _ : state) {
        QFile::remove(copy);
        if (!OnlineBackup(f.storePath, copy))
            state.SkipWithError("online backup failed");
    }
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(copy).size());
}
BENCHMARK(BM_Sqlite_OnlineBackup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sqlite_OnlineRestore(benchmark::State& state) {
    Fixture& f = Shared();
    const QString copy = f.dir.filePath(QStringLiteral("online-copy.db"));
    const QString target = f.dir.filePath(QStringLiteral("online-target.db"));
    if (!OnlineBackup(f.storePath, copy))
        state.SkipWithError("online backup failed");
    for (auto _ : state) {
        if (!OnlineBackup(copy, target))
            state.SkipWithError("online restore failed");
    }
}
BENCHMARK(BM_Sqlite_OnlineRestore)->Unit(benchmark::kMillisecond);

// A backup, then a restore of it: the safety copy of the current data, the incoming file checked
// in full, the six databases replaced.
void BM_Utilities_BackupRestore(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.store)
        state.SkipWithError("no store");
    for (auto _ : state) {
        RecordingHost backup;
        RecordingHost restore;
        restore.AnswerOk();
        if (!Backup(*f.store, CurrentUser(), f.docs, backup) ||
            !Restore(*f.store, CurrentUser(), f.docs, restore))
            state.SkipWithError("backup or restore failed");
    }
}
BENCHMARK(BM_Utilities_BackupRestore)->Unit(benchmark::kMillisecond)->UseRealTime();

bool IntegrityOk(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
              sqlite3_step(stmt) == SQLITE_ROW &&
              QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

// The same steps with SQLite's online backup: the store into a fresh file; then the store as it
// is into a fresh safety copy, the incoming file's integrity_check, and the incoming file copied
// over a store file set up as ours is (a write-ahead log, synchronous FULL).
void BM_Sqlite_BackupSafeRestore(benchmark::State& state) {
    Fixture& f = Shared();
    const QString copy = f.dir.filePath(QStringLiteral("online-copy.db"));
    const QString safety = f.dir.filePath(QStringLiteral("online-safety.db"));
    const QString target = f.dir.filePath(QStringLiteral("online-target.db"));
    QFile::remove(target);
    bool ok = OnlineBackup(f.storePath, target);
    sqlite3* dst = nullptr;
    ok = ok && sqlite3_open(QFile::encodeName(target).constData(), &dst) == SQLITE_OK &&
         sqlite3_exec(dst, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", nullptr, nullptr,
                      nullptr) == SQLITE_OK;
    if (!ok)
        state.SkipWithError("no target");
    for (auto _ : state) {
        QFile::remove(copy);
        QFile::remove(safety);
        sqlite3* src = nullptr;
        bool done = OnlineBackup(f.storePath, copy) && OnlineBackup(target, safety) &&
                    IntegrityOk(copy) &&
                    sqlite3_open_v2(QFile::encodeName(copy).constData(), &src, SQLITE_OPEN_READONLY,
                                    nullptr) == SQLITE_OK;
        if (done) {
            sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
            done = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
            done = sqlite3_backup_finish(b) == SQLITE_OK && done;
        }
        sqlite3_close(src);
        if (!done)
            state.SkipWithError("online backup and restore failed");
    }
    sqlite3_close(dst);
}
BENCHMARK(BM_Sqlite_BackupSafeRestore)->Unit(benchmark::kMillisecond)->UseRealTime();

// 20 years, every second day of every database holding its day key only.
void BM_Utilities_CompactHalfEmpty(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir(BenchDir() + QStringLiteral("/zelcompact-XXXXXX"));
        const QString path = dir.filePath(QStringLiteral("store.db"));
        QString error;
        std::unique_ptr<RecordStore> store;
        if (GenerateUserStore(path, kFirst, kLast, &error))
            store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error);
        if (!store) {
            state.SkipWithError("no store");
            break;
        }
        {
            StoreTransaction tx(*store);
            for (const QString& name : UserDatabases()) {
                StoreDatabase db(*store);
                db.Open(name);
                for (QDate d = kFirst; d <= kLast; d = d.addDays(2)) {
                    StoreRecord key;
                    key.AddProp(DayKeyProp(d));
                    if (db.SeekEqual(DayKeyProp(d)))
                        db.ReplaceCurrent(key);
                }
            }
            tx.Commit();
        }
        VacuumStore(*store, &error);
        state.counters["bytes_before"] = static_cast<double>(QFileInfo(path).size());
        state.ResumeTiming();
        RecordingHost host;
        Compact(*store, CurrentUser(), host);
        state.PauseTiming();
        state.counters["bytes_after"] = static_cast<double>(QFileInfo(path).size());
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Utilities_CompactHalfEmpty)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zel::bench

int main(int argc, char** argv) {
    // A child started by a peak-memory benchmark runs one operation and ends.
    if (argc == 5 && std::strcmp(argv[1], zel::bench::kPeakChildFlag) == 0)
        return zel::bench::RunPeakChild(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
