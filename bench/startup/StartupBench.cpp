// Start-up: from process start to the first paint of the today page, zelmora on a store of 20
// years, beside a plain Qt program with a seven-tab QTabWidget, five labels and a button in a
// QDialog of the same size (startup_bare_dialog --tabbed: the figure to read zelmora against), and
// a bare QDialog of that size (startup_bare_dialog). Each repetition starts a new process; both
// print their peak resident set at the first paint (counter peak_rss_kB); the program then closes
// its window as the close box does. BM_BareDialogWithText_FirstPaint is the same bare dialog with
// one line of text in a label: what drawing any text adds (the font database, one font, its
// glyphs). Runs offscreen unless QT_QPA_PLATFORM says otherwise. The repetitions of all programs
// are interleaved at random
// (--benchmark_enable_random_interleaving is on unless the command line says otherwise), so that
// a change in the machine's load falls on every side alike. Run with
//   startup_bench --benchmark_report_aggregates_only=true
// ZEL_BENCH_DIR picks the folder of the generated store (default: the temporary folder).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <vector>

#include "UserDataGenerator.h"
#include "store/RegistryValues.h"

namespace {

QString gBinDir, gDataDir;

// Starts program, waits for its "first-paint" line; false when it never came.
bool RunToFirstPaint(const QString& program, const QStringList& args, double& seconds,
                     long& rssKb) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZELMORA_FIRST_PAINT_PROBE"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    QByteArray out;
    while (!out.contains('\n') && process.waitForReadyRead(30000))
        out += process.readAllStandardOutput();
    seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    process.waitForFinished(30000);
    const QList<QByteArray> words = out.trimmed().split(' ');
    if (words.size() != 2 || words[0] != "first-paint")
        return false;
    rssKb = words[1].toLong();
    return true;
}

void Measure(benchmark::State& state, const QString& program, const QStringList& args) {
    long rss = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!RunToFirstPaint(program, args, seconds, rss)) {
            state.SkipWithError("no first paint");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_rss_kB"] = static_cast<double>(rss);
}

void BM_Zelmora_FirstPaint(benchmark::State& state) {
    Measure(state, gBinDir + QStringLiteral("/zelmora"), {QStringLiteral("--data-dir"), gDataDir});
}
BENCHMARK(BM_Zelmora_FirstPaint)
    ->Iterations(1)
    ->Repetitions(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_TabbedDialog_FirstPaint(benchmark::State& state) {
    Measure(state, gBinDir + QStringLiteral("/startup_bare_dialog"), {QStringLiteral("--tabbed")});
}
BENCHMARK(BM_TabbedDialog_FirstPaint)
    ->Iterations(1)
    ->Repetitions(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BareDialog_FirstPaint(benchmark::State& state) {
    Measure(state, gBinDir + QStringLiteral("/startup_bare_dialog"), {});
}
BENCHMARK(BM_BareDialog_FirstPaint)
    ->Iterations(1)
    ->Repetitions(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BareDialogWithText_FirstPaint(benchmark::State& state) {
    Measure(state, gBinDir + QStringLiteral("/startup_bare_dialog"), {QStringLiteral("--text")});
}
BENCHMARK(BM_BareDialogWithText_FirstPaint)
    ->Iterations(1)
    ->Repetitions(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Interleaved unless asked otherwise: the flag given first is overridden by a later one.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    gBinDir = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    const QString dir = zel::bench::BenchDir();
    gDataDir = dir + QStringLiteral("/startup");
    QDir(gDataDir).removeRecursively();
    QDir().mkpath(gDataDir);
    QString error;
    if (!zel::bench::GenerateUserStore(gDataDir + QStringLiteral("/store.db"), QDate(2005, 1, 1),
                                       QDate(2024, 12, 31), &error)) {
        std::fprintf(stderr, "cannot generate the store: %s\n", qPrintable(error));
        return 1;
    }
    // A user who has seen the first-start notices: they would wait for an answer.
    auto settings =
        zel::RegistryValues::OpenIniFile(gDataDir + QStringLiteral("/settings.ini"), &error);
    if (!settings || !settings->SetDword(QStringLiteral("DontShow"), 1)) {
        std::fprintf(stderr, "cannot write the settings: %s\n", qPrintable(error));
        return 1;
    }
    // The first start on a store it has not closed itself checks the whole file; every start
    // measured follows a clean close, as a user's next start does.
    double seconds = 0;
    long rss = 0;
    if (!RunToFirstPaint(gBinDir + QStringLiteral("/zelmora"),
                         {QStringLiteral("--data-dir"), gDataDir}, seconds, rss)) {
        std::fprintf(stderr, "zelmora did not reach its first paint\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
