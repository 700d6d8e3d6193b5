// The CSV import of 20 years of one user's data (the six files of its export, about 20 MB)
// beside the plainest reading of the same files: each read whole into a QByteArray. Both report
// their peak memory above what the process held before (peak_over_files: that peak over the
// files' size); the import's first run adds the days to a new user, every later one merges them
// into the days it added. Run with
//   csv_import_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// ZEL_BENCH_DIR picks the folder of the generated files (default: the temporary folder).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "GeneratedStore.h"
#include "store/CurrentUser.h"
#include "utilities/CsvExport.h"
#include "utilities/CsvImport.h"
#include "utilities/UtilityHost.h"

namespace zel::bench {
namespace {

const QStringList kFiles = {kCsvUpper, kCsvUpper2, kCsvLower, kCsvLower2, kCsvAerobic, kCsvFood};

long StatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The peak resident set starts again from the present one.
bool ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

struct Fixture {
    GeneratedStore g{QStringLiteral("csv-import-XXXXXX")};
    qint64 fileBytes = 0;
    bool ok = false;
    Fixture() {
        if (!g.store)
            return;
        RecordingHost host;
        host.AnswerOk();
        if (!ExportCsv(*g.store, CurrentUser(), g.docs, host).Complete())
            return;
        for (const QString& name : kFiles)
            fileBytes += QFileInfo(QDir(g.docs).filePath(name)).size();
        ok = true;
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

// Runs body in every iteration and reports its largest peak above the memory before it.
template <typename Body>
void Measure(benchmark::State& state, Body body) {
    Fixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("no exported files");
        return;
    }
    long peakKb = 0;
    bool measured = true;
    for (auto _ : state) {
        state.PauseTiming();
        measured = measured && ResetPeak();
        const long before = StatusKb("VmRSS:");
        state.ResumeTiming();
        if (!body(f)) {
            state.SkipWithError("failed");
            return;
        }
        state.PauseTiming();
        peakKb = std::max(peakKb, StatusKb("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(f.fileBytes);
    if (measured) {
        state.counters["peak_kB"] = static_cast<double>(peakKb);
        state.counters["peak_over_files"] = peakKb * 1024.0 / static_cast<double>(f.fileBytes);
    }
}

void BM_Utilities_ImportCsv(benchmark::State& state) {
    Measure(state, [](Fixture& f) {
        CurrentUser copy;
        copy.SetName(QStringLiteral("Copy"));
        RecordingHost host;
        return ImportCsv(*f.g.store, copy, f.g.docs, f.g.dir.path(), host).outcome ==
               CsvImportOutcome::Imported;
    });
}
BENCHMARK(BM_Utilities_ImportCsv)->Unit(benchmark::kMillisecond);

void BM_Plain_ReadCsvFilesWhole(benchmark::State& state) {
    Measure(state, [](Fixture& f) {
        std::vector<QByteArray> all;
        for (const QString& name : kFiles) {
            QFile file(QDir(f.g.docs).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            all.push_back(file.readAll());
        }
        benchmark::DoNotOptimize(all.data());
        return true;
    });
}
BENCHMARK(BM_Plain_ReadCsvFilesWhole)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel::bench

BENCHMARK_MAIN();
