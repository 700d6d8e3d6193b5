// Peak resident memory of backup, restore, export, compact and check on 1 and on 100 years of one
// user's data: each run is a new process (this binary, started again to run the one operation),
// its peak is the kernel's count at its end (ru_maxrss of wait4). With memory flat in the length
// of the history, the 100-year figure stays near the 1-year one. Generating 100 years takes about
// a minute the first time; ZEL_BENCH_REUSE=1 keeps the stores of an earlier run:
//   utilities_bench --benchmark_filter=BM_Peak
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstring>
#include <map>
#include <string>

#include "PeakMemory.h"
#include "UserDataGenerator.h"
#include "cli/StoreCheck.h"
#include "store/CurrentUser.h"
#include "store/RecordStore.h"
#include "utilities/BackupRestore.h"
#include "utilities/Compact.h"
#include "utilities/CsvExport.h"
#include "utilities/UtilityHost.h"

namespace zel::bench {

namespace {

// Answers every question with OK and keeps nothing, as the command line's host keeps nothing: a
// host that logs each step would grow with the data itself.
class QuietHost : public UtilityHost {
public:
    void Message(const QString&) override {}
    bool Confirm(const QString&, bool) override { return true; }
};

}  // namespace

int RunPeakChild(const char* operation, const char* storePath, const char* documentsDir) {
    QString error;
    std::unique_ptr<RecordStore> store =
        RecordStore::Open(QString::fromLocal8Bit(storePath), RecordStore::Mode::ReadWrite, &error);
    if (!store)
        return 2;
    const QString docs = QString::fromLocal8Bit(documentsDir);
    const std::string op = operation;
    QuietHost host;
    bool ok = false;
    if (op == "backup")
        ok = Backup(*store, CurrentUser(), docs, host);
    else if (op == "restore")
        ok = Restore(*store, CurrentUser(), docs, host);
    else if (op == "export")
        ok = ExportCsv(*store, CurrentUser(), docs, host).Complete();
    else if (op == "compact")
        ok = Compact(*store, CurrentUser(), host);
    else if (op == "check")
        ok = CheckStore(*store, host).problems.isEmpty();
    return ok ? 0 : 1;
}

namespace {

// This binary run again with one operation; its peak resident set in kB, or -1.
long PeakOfChild(const char* operation, const QString& store, const QString& docs) {
    const QByteArray s = QFile::encodeName(store), d = QFile::encodeName(docs);
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/proc/self/exe", "utilities_bench", kPeakChildFlag, operation, s.constData(),
              d.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// A store of `years` years ending 2024 with a backup of it beside, made once (in a child, so
// that the generator's memory stays out of this process).
struct History {
    QString dir, store, docs;
    bool ready = false;
};

History& HistoryOf(int years) {
    static std::map<int, History> histories;
    History& h = histories[years];
    if (h.ready || !h.dir.isEmpty())
        return h;
    h.dir = BenchDir() + QStringLiteral("/peak-%1y").arg(years);
    h.store = h.dir + QStringLiteral("/store.db");
    h.docs = h.dir + QStringLiteral("/documents");
    const bool reuse = qEnvironmentVariableIntValue("ZEL_BENCH_REUSE") == 1 &&
                       QFile::exists(h.store) &&
                       QFile::exists(h.docs + QStringLiteral("/Default.zel"));
    if (reuse) {
        h.ready = true;
        return h;
    }
    QDir(h.dir).removeRecursively();
    QDir().mkpath(h.docs);
    const pid_t pid = fork();
    if (pid == 0) {
        QString error;
        _exit(GenerateUserStore(h.store, QDate(2024 - years + 1, 1, 1), QDate(2024, 12, 31), &error)
                  ? 0
                  : 1);
    }
    int status = 0;
    h.ready = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
              WEXITSTATUS(status) == 0 && PeakOfChild("backup", h.store, h.docs) > 0;
    return h;
}

void Peak(benchmark::State& state, const char* operation) {
    const History& h = HistoryOf(static_cast<int>(state.range(0)));
    if (!h.ready) {
        state.SkipWithError("no store");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        peak = PeakOfChild(operation, h.store, h.docs);
        if (peak < 0)
            state.SkipWithError("the operation failed");
    }
    state.counters["peak_kB"] = static_cast<double>(peak);
}

void BM_Peak_Backup(benchmark::State& state) {
    Peak(state, "backup");
}
void BM_Peak_Restore(benchmark::State& state) {
    Peak(state, "restore");
}
void BM_Peak_Export(benchmark::State& state) {
    Peak(state, "export");
}
void BM_Peak_Compact(benchmark::State& state) {
    Peak(state, "compact");
}
void BM_Peak_Check(benchmark::State& state) {
    Peak(state, "check");
}

#define ZEL_PEAK(name)                                                        \
    BENCHMARK(name)->ArgName("years")->Arg(1)->Arg(100)->Iterations(1)->Unit( \
        benchmark::kMillisecond)
ZEL_PEAK(BM_Peak_Backup);
ZEL_PEAK(BM_Peak_Restore);
ZEL_PEAK(BM_Peak_Export);
ZEL_PEAK(BM_Peak_Compact);
ZEL_PEAK(BM_Peak_Check);

}  // namespace
}  // namespace zel::bench
