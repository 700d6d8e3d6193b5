// The CSV export of 20 years of one user's data (six files, the compacts included) beside the
// plainest CSV output of the same rows: the same field texts, stored beforehand as plain
// columns of a SQLite table per file, read with sqlite3_step and written quoted, comma-separated
// and ended by 13, as `sqlite3 -csv` writes a query. Run with
//   csv_export_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// ZEL_BENCH_DIR picks the folder of the generated files (default: the temporary folder).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "GeneratedStore.h"
#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/StoreDatabase.h"
#include "utilities/CsvExport.h"
#include "utilities/UtilityHost.h"

namespace zel::bench {
namespace {

// Counts only the .csv files directly in dir.
qint64 FolderBytes(const QString& dir) {
    qint64 total = 0;
    for (const QFileInfo& f : QDir(dir).entryInfoList({"*.csv"}, QDir::Files))
        total += f.size();
    return total;
}

// The field texts of every line of the six files, in file order.
std::vector<std::pair<QString, std::vector<QStringList>>> FileRows(RecordStore& store) {
    const CurrentUser user;
    const auto read = [&](UserDb db) {
        std::vector<StoreRecord> records;
        StoreDatabase d(store);
        if (!d.Open(user.DbName(db)))
            return records;
        // The loop below has no step of its own: it relies on each read moving on to the next
        // record.
        d.SetAutoAdvance(true);
        StoreRecord r;
        while (!d.AtEnd() && d.ReadCurrent(r)) {
            // The generator puts a seed record before the days of each database; it is no day and
            // must not become a row.
            if (r.FileTimeAt(kDayKeyIdent) != SeedDayKey())
                records.push_back(r);
        }
        return records;
    };
    std::vector<std::pair<QString, std::vector<QStringList>>> files;
    // The generated days are the same in A and B: the k-th records pair up.
    const auto strength = [&](UserDb a, UserDb b, const QString& first, const QString& second) {
        const auto ra = read(a);
        const auto rb = read(b);
        for (bool two : {false, true}) {
            std::vector<QStringList> rows;
            for (std::size_t i = 0; i < ra.size() && i < rb.size(); ++i)
                rows.push_back(StrengthFields(&ra[i], &rb[i], two));
            files.emplace_back(two ? second : first, std::move(rows));
        }
    };
    strength(UserDb::UpperA, UserDb::UpperB, kCsvUpper, kCsvUpper2);
    strength(UserDb::LowerA, UserDb::LowerB, kCsvLower, kCsvLower2);
    std::vector<QStringList> aerobic;
    for (const StoreRecord& r : read(UserDb::Aerobic))
        aerobic.push_back(AerobicFields(r));
    files.emplace_back(kCsvAerobic, std::move(aerobic));
    std::vector<QStringList> food;
    for (const StoreRecord& r : read(UserDb::Food))
        food.push_back(FoodFields(r));
    files.emplace_back(kCsvFood, std::move(food));
    return files;
}

// A table per file with one TEXT column per field.
bool BuildFlatStore(const QString& path,
                    const std::vector<std::pair<QString, std::vector<QStringList>>>& files) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    // One transaction for all tables, so the rows are not committed one at a time.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int t = 0; ok && t < static_cast<int>(files.size()); ++t) {
        const auto& rows = files[t].second;
        if (rows.empty())
            continue;
        // The first row sets the number of columns, so the other rows of the file need at least as
        // many fields.
        const int width = static_cast<int>(rows.front().size());
        QString create = QStringLiteral("CREATE TABLE t%1(").arg(t);
        QString insert = QStringLiteral("INSERT INTO t%1 VALUES(").arg(t);
        for (int c = 0; c < width; ++c) {
            // The closing bracket is added when the text is used. For table 0 with two fields the
            // texts so far are "CREATE TABLE t0(c0 TEXT,c1 TEXT" and "INSERT INTO t0 VALUES(?,?".
            create += QStringLiteral("%1c%2 TEXT").arg(c ? "," : "").arg(c);
            insert += c ? QStringLiteral(",?") : QStringLiteral("?");
        }
        ok = sqlite3_exec(db, (create + ")").toUtf8().constData(), nullptr, nullptr, nullptr) ==
             SQLITE_OK;
        sqlite3_stmt* stmt = nullptr;
        ok = ok && sqlite3_prepare_v2(db, (insert + ")").toUtf8().constData(), -1, &stmt,
                                      nullptr) == SQLITE_OK;
        for (const QStringList& row : rows) {
            if (!ok)
                break;
            for (int c = 0; c < width; ++c) {
                const QByteArray v = row[c].toUtf8();
                // Parameters count from 1, the fields from 0. SQLite has to copy the text, because
                // v is gone before the statement is stepped.
                sqlite3_bind_text(stmt, c + 1, v.constData(), static_cast<int>(v.size()),
                                  SQLITE_TRANSIENT);
            }
            // Without the reset the statement could not take the values of the next row.
            ok = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_reset(stmt) == SQLITE_OK;
        }
        // Reached after a failure too; finalizing a null statement does nothing.
        sqlite3_finalize(stmt);
    }
    // After an error the commit is left out, and closing the connection rolls the open transaction
    // back.
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// SELECT * of each table, every field quoted with its quotes doubled, lines ended by 13.
bool SqliteCsv(const QString& flatPath, const QString& outDir, int tables) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(flatPath).constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr) == SQLITE_OK;
    for (int t = 0; ok && t < tables; ++t) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = QStringLiteral("SELECT * FROM t%1").arg(t).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            continue;  // a file without rows
        // The table number names the file, and the binary mode keeps the bytes as written on every
        // platform.
        const QByteArray name = QFile::encodeName(outDir + QStringLiteral("/sqlite%1.csv").arg(t));
        std::FILE* out = std::fopen(name.constData(), "wb");
        ok = out != nullptr;
        const int width = sqlite3_column_count(stmt);
        while (ok && sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < width; ++c) {
                if (c)
                    std::fputc(',', out);
                std::fputc('"', out);
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                // A field such as 5" bar comes out as "5"" bar". A NULL column gives a null
                // pointer and is written as an empty pair of quotes.
                for (const char* p = text; p && *p; ++p) {
                    if (*p == '"')
                        std::fputc('"', out);
                    std::fputc(*p, out);
                }
                std::fputc('"', out);
            }
            std::fputc('\r', out);
        }
        sqlite3_finalize(stmt);
        // Output is buffered, so a full disk may show only when the file is closed; that result
        // counts as well.
        if (out)
            ok = std::fclose(out) == 0 && ok;
    }
    sqlite3_close(db);
    return ok;
}

// The base is constructed first, so the generated store is there when the flat copy is made from
// it. All of this happens outside the timed loops.
struct Fixture : GeneratedStore {
    QString flatPath = dir.filePath(QStringLiteral("flat.db"));
    QString sqliteOut = dir.filePath(QStringLiteral("sqlite"));
    int tables = 0;
    Fixture() : GeneratedStore(QStringLiteral("zelcsv-XXXXXX")) {
        QDir().mkpath(sqliteOut);
        if (store) {
            const auto files = FileRows(*store);
            tables = static_cast<int>(files.size());
            // Dropping the store marks the whole fixture as unusable: both benchmarks test f.store
            // before they start.
            if (!BuildFlatStore(flatPath, files))
                store.reset();
        }
    }
};

// Built at the first call and shared from then on, so the long generation runs once, whichever
// benchmark comes first.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Times the whole export, from reading the store to writing the files. The size counter is taken
// after the loop, from the files of the last iteration.
void BM_Utilities_ExportCsv(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.store)
        state.SkipWithError("no store");
    for (auto _ : state) {
        RecordingHost host;
        host.AnswerOk();
        if (!ExportCsv(*f.store, CurrentUser(), f.docs, host).Complete())
            state.SkipWithError("export failed");
    }
    state.counters["file_bytes"] = static_cast<double>(FolderBytes(f.docs));
}
BENCHMARK(BM_Utilities_ExportCsv)->Unit(benchmark::kMillisecond);

// Reads field texts that are already formatted, so it shows the cost of reading rows and writing
// CSV without building the fields. Its size counter can be held against that of the export.
void BM_Sqlite_CsvOfTheSameRows(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.store)
        state.SkipWithError("no store");
    for (auto _ : state) {
        if (!SqliteCsv(f.flatPath, f.sqliteOut, f.tables))
            state.SkipWithError("sqlite csv failed");
    }
    state.counters["file_bytes"] = static_cast<double>(FolderBytes(f.sqliteOut));
}
BENCHMARK(BM_Sqlite_CsvOfTheSameRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel::bench

// The main supplied here generates nothing itself: the store is made only when a selected
// benchmark calls Shared.
BENCHMARK_MAIN();
