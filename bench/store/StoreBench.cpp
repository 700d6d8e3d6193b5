// The record store beside raw SQLite on the same file: a day lookup with its read, a month of
// calendar seeks, one durable write. Run with
//   store_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// ZEL_BENCH_DIR picks the folder of the generated store (default: the temporary folder).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <random>

#include "UserDataGenerator.h"
#include "store/DayKey.h"
#include "store/PropCodec.h"
#include "store/StoreDatabase.h"

namespace zel::bench {
namespace {

const QDate kFirst(2005, 1, 1), kLast(2024, 12, 31);
QString gPath;
// Opened by main before the benchmarks run and reset there after the last one, so the file is
// closed before static objects are destroyed.
std::unique_ptr<RecordStore> gStore;
std::vector<QDate> gDays;  // a fixed random sequence of days in the range

// Wraps around at the end of gDays, so a benchmark may count i up without limit: with 4096 days, i
// = 4097 gives entry 1 again. gDays must be filled first, since an empty one would make this a
// modulo by zero.
const QDate& DayAt(std::size_t i) {
    return gDays[i % gDays.size()];
}

// A plain SQLite connection on the same file, set up as the store sets up its own.
struct RawDb {
    sqlite3* db = nullptr;
    RawDb() {
        sqlite3_open_v2(QFile::encodeName(gPath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The WAL mode is stored in the file, but synchronous belongs to the connection and has to
        // be set on each one. With FULL in WAL mode every commit syncs the log, which is what
        // makes the raw write a durable one.
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", nullptr, nullptr,
                     nullptr);
    }
    ~RawDb() { sqlite3_close_v2(db); }
    sqlite3_stmt* Prepare(const char* sql) const {
        sqlite3_stmt* stmt = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused many times.
        // The length of -1 means the text is read up to its terminating zero.
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        return stmt;
    }
    // Finds the id by which rows in records refer to their database. The name has to be one the
    // generator created, because the column is read without looking at the result of the step.
    std::int64_t DatabaseId(const char* name) const {
        sqlite3_stmt* stmt = Prepare("SELECT id FROM databases WHERE name = ?1");
        // SQLITE_STATIC makes no copy, so name must stay alive until the statement is finalized;
        // the callers pass string literals.
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
        sqlite3_step(stmt);
        const std::int64_t id = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return id;
    }
};

// Each iteration looks up another day and reads its record. The raw counterpart below also starts
// at i = 0, so both sides walk through the same sequence of days.
void BM_Store_SeekEqualRead(benchmark::State& state) {
    StoreDatabase db(*gStore);
    // An error reported before the loop keeps the loop from running at all, so no return is needed
    // here.
    if (!db.Open("Zel2AUpperBody"))
        state.SkipWithError("open");
    std::size_t i = 0;
    for (auto _ : state) {
        StoreRecord record;
        if (!db.SeekEqual(DayKeyProp(DayAt(i++))) || !db.ReadCurrent(record)) {
            state.SkipWithError("lookup failed");
            break;
        }
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_Store_SeekEqualRead);

void BM_Raw_SeekEqualBytes(benchmark::State& state) {
    RawDb raw;
    const std::int64_t dbId = raw.DatabaseId("Zel2AUpperBody");
    sqlite3_stmt* stmt = raw.Prepare(
        "SELECT props FROM records WHERE db = ?1 AND sort_value = ?2 ORDER BY sort_value, id"
        " LIMIT 1");
    std::size_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(stmt, 1, dbId);
        sqlite3_bind_int64(stmt, 2, static_cast<std::int64_t>(DayKey(DayAt(i++))));
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            state.SkipWithError("lookup failed");
            break;
        }
        // The blob pointer is valid only until the statement is stepped, reset or finalized, so
        // the bytes are copied out before the reset.
        std::string bytes(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                          static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        // A statement that has returned a row must be reset before new values can be bound to it
        // in the next iteration.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(stmt);
}
BENCHMARK(BM_Raw_SeekEqualBytes);

// The calendar: six weeks of days in three databases, each seeked by its day key.
const char* const kCalendarDatabases[] = {"Zel2AUpperBody", "Zel2ALowerBody", "Zel2Aerobic"};

// One iteration opens three databases and makes 3 x 42 = 126 seeks. The StoreDatabase objects are
// created inside the loop, so opening them is part of the measured time.
void BM_Store_MonthSeeks(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const QDate start = DayAt(i++);
        int found = 0;
        for (const char* name : kCalendarDatabases) {
            StoreDatabase db(*gStore);
            if (!db.Open(name))
                state.SkipWithError("open");
            for (int d = 0; d < 42; ++d)
                found += db.SeekEqual(DayKeyProp(start.addDays(d)));
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Store_MonthSeeks);

void BM_Raw_MonthSeeks(benchmark::State& state) {
    RawDb raw;
    sqlite3_stmt* byName = raw.Prepare("SELECT id FROM databases WHERE name = ?1");
    sqlite3_stmt* seek = raw.Prepare(
        "SELECT id FROM records WHERE db = ?1 AND sort_value = ?2 ORDER BY sort_value, id"
        " LIMIT 1");
    std::size_t i = 0;
    for (auto _ : state) {
        const QDate start = DayAt(i++);
        int found = 0;
        for (const char* name : kCalendarDatabases) {
            // The id is looked up again in every iteration, to stand beside the opening of each
            // database on the store's side.
            sqlite3_bind_text(byName, 1, name, -1, SQLITE_STATIC);
            sqlite3_step(byName);
            const std::int64_t dbId = sqlite3_column_int64(byName, 0);
            sqlite3_reset(byName);
            for (int d = 0; d < 42; ++d) {
                sqlite3_bind_int64(seek, 1, dbId);
                sqlite3_bind_int64(seek, 2, static_cast<std::int64_t>(DayKey(start.addDays(d))));
                // The comparison adds 1 for a day that has a record and 0 for one that has none.
                found += sqlite3_step(seek) == SQLITE_ROW;
                sqlite3_reset(seek);
            }
        }
        benchmark::DoNotOptimize(found);
    }
    sqlite3_finalize(byName);
    sqlite3_finalize(seek);
}
BENCHMARK(BM_Raw_MonthSeeks);

// Fifteen properties of one day record: three sets of one group.
StoreRecord FifteenProps(std::uint16_t v) {
    StoreRecord r;
    for (int s = 1; s <= 3; ++s) {
        // Five idents per set, counted from 106: set 1 takes 106 to 110, set 2 takes 111 to 115
        // and set 3 takes 116 to 120.
        const auto at = [&](int k) { return static_cast<std::uint16_t>(106 + 5 * (s - 1) + k); };
        r.AddProp(StoreProperty::MakeText(at(0), QStringLiteral("Bench Press")));
        // Reps, weight and intensity follow v, so two writes in a row never carry the same
        // content: v = 0 gives "0", 50.0 and 0, v = 1 gives "1", 51.0 and 1.
        r.AddProp(StoreProperty::MakeText(at(1), QString::number(v % 12)));
        r.AddProp(StoreProperty::MakeDouble(at(2), 50.0 + v % 7));
        r.AddProp(StoreProperty::MakeText(at(3), QStringLiteral("2:00")));
        r.AddProp(StoreProperty::MakeUInt16(at(4), v % 5));
    }
    return r;
}

// The record is sought once, before the timing starts; the loop then measures WriteCurrent alone,
// together with building the fifteen properties.
void BM_Store_DurableWrite15(benchmark::State& state) {
    StoreDatabase db(*gStore);
    if (!db.Open("Zel2AUpperBody") || !db.SeekEqual(DayKeyProp(QDate(2015, 6, 15))))
        state.SkipWithError("open");
    std::uint16_t v = 0;
    for (auto _ : state) {
        if (!db.WriteCurrent(FifteenProps(v++))) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
// Wall-clock time, because a durable write spends much of its time waiting for the disk, which CPU
// time would not show.
BENCHMARK(BM_Store_DurableWrite15)->UseRealTime();

void BM_Raw_DurableUpdate(benchmark::State& state) {
    RawDb raw;
    const std::int64_t dbId = raw.DatabaseId("Zel2AUpperBody");
    sqlite3_stmt* find = raw.Prepare("SELECT id FROM records WHERE db = ?1 AND sort_value = ?2");
    sqlite3_bind_int64(find, 1, dbId);
    // The day after the one BM_Store_DurableWrite15 writes to, so the two benchmarks change
    // different records.
    sqlite3_bind_int64(find, 2, static_cast<std::int64_t>(DayKey(QDate(2015, 6, 16))));
    sqlite3_step(find);
    const std::int64_t id = sqlite3_column_int64(find, 0);
    sqlite3_finalize(find);
    // Builds the same record the generator stored for this day, so the update writes a cell of
    // realistic size.
    StoreRecord full = StrengthRecord(QDate(2015, 6, 16));
    std::string bytes;
    PropCodec::Encode(full, bytes);
    sqlite3_stmt* update = raw.Prepare("UPDATE records SET props = ?2 WHERE id = ?1");
    std::uint16_t v = 0;
    for (auto _ : state) {
        // SQLite skips rewriting a cell with identical bytes: change the last intensity.
        bytes[bytes.size() - 1] = static_cast<char>(v++ % 5);
        // The bytes are bound without a copy. That holds because the loop changes one byte in
        // place and never resizes the string, so its buffer stays where it is.
        sqlite3_bind_int64(update, 1, id);
        sqlite3_bind_blob(update, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        // No transaction is open, so each UPDATE commits on its own and this step includes the
        // sync of the log.
        if (sqlite3_step(update) != SQLITE_DONE) {
            state.SkipWithError("update failed");
            break;
        }
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
}
BENCHMARK(BM_Raw_DurableUpdate)->UseRealTime();

// The part of a read that is ours alone: decoding one strength day record.
void BM_Codec_DecodeStrengthRecord(benchmark::State& state) {
    std::string bytes;
    PropCodec::Encode(StrengthRecord(QDate(2015, 6, 15)), bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (auto _ : state) {
        StoreRecord record;
        PropCodec::Decode(data, bytes.size(), record);
        benchmark::DoNotOptimize(record);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Codec_DecodeStrengthRecord);

// The check at open: a start opens the 20-year store (integrity_check, which also compares every
// index with its table), beside the two checks on a plain connection.
void BM_Store_OpenTwentyYears(benchmark::State& state) {
    // The store opened here is a second one on the file beside gStore. It is destroyed at the end
    // of the loop body, so closing it is timed as well.
    for (auto _ : state) {
        QString error;
        auto store = RecordStore::Open(gPath, RecordStore::Mode::ReadWrite, &error);
        if (!store)
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(store);
    }
}
BENCHMARK(BM_Store_OpenTwentyYears)->Unit(benchmark::kMillisecond)->UseRealTime();

void RawCheck(benchmark::State& state, const char* sql) {
    RawDb raw;
    sqlite3_stmt* stmt = raw.Prepare(sql);
    for (auto _ : state) {
        sqlite3_step(stmt);
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}
void BM_Raw_QuickCheck(benchmark::State& state) {
    RawCheck(state, "PRAGMA quick_check(1)");
}
BENCHMARK(BM_Raw_QuickCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_Raw_IntegrityCheck(benchmark::State& state) {
    RawCheck(state, "PRAGMA integrity_check(1)");
}
BENCHMARK(BM_Raw_IntegrityCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zel::bench

// The order matters: the store is generated before it is opened, and both gStore and gDays must be
// ready before the benchmarks run, since these use them without checking.
int main(int argc, char** argv) {
    using namespace zel::bench;
    benchmark::Initialize(&argc, argv);
    const QString dir = qEnvironmentVariableIsSet("ZEL_BENCH_DIR")
                            ? qEnvironmentVariable("ZEL_BENCH_DIR")
                            : QDir::tempPath() + QStringLiteral("/zelmora-bench");
    QDir().mkpath(dir);
    gPath = dir + QStringLiteral("/store.db");
    QString error;
    QElapsedTimer timer;
    timer.start();
    // ZEL_BENCH_REUSE=1 keeps a store generated by an earlier run.
    const bool reuse = qEnvironmentVariableIntValue("ZEL_BENCH_REUSE") == 1 && QFile::exists(gPath);
    if (!reuse && !GenerateUserStore(gPath, kFirst, kLast, &error)) {
        std::fprintf(stderr, "cannot generate %s: %s\n", qPrintable(gPath), qPrintable(error));
        return 1;
    }
    // restart returns the time so far and begins again from zero, so the elapsed time printed
    // below covers the opening alone. With a reused store the generation time is close to 0.
    const qint64 generated = timer.restart();
    gStore = zel::RecordStore::Open(gPath, zel::RecordStore::Mode::ReadWrite, &error);
    if (!gStore) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "%s: %lld MB, generated in %lld ms, opened (integrity_check) in %lld ms\n",
                 qPrintable(gPath), QFileInfo(gPath).size() / 1000000, generated, timer.elapsed());
    // A fixed seed, and a generator whose output the C++ standard defines, give the same days in
    // every run.
    std::mt19937 rng(42);
    // From the first to the last day are 7304 days, so the offsets drawn run from 0 to 7262. The
    // month seeks add up to 41 days to that and reach 7303 at most, which still lies inside the
    // generated range.
    const auto span = static_cast<int>(kFirst.daysTo(kLast));
    for (int i = 0; i < 4096; ++i)
        gDays.push_back(kFirst.addDays(rng() % (span - 41)));
    benchmark::RunSpecifiedBenchmarks();
    gStore.reset();
    benchmark::Shutdown();
    return 0;
}
