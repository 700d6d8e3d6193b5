#!/usr/bin/env python3
"""Runs the benchmark binaries, reads the median of each side of every pair in GOALS and holds
their ratio to its goal. Prints ours, baseline, ratio and goal per line; exits 1 when a goal is
missed or a figure is missing. Timings move with the machine's load: run it by hand, on a quiet
machine, never as a test.

    tools/bench_goals.py                      # every binary of the table, 5 repetitions
    tools/bench_goals.py --only store_bench --repetitions 9
    ZEL_BENCH_REUSE=1 tools/bench_goals.py    # keep the generated stores of an earlier run

Standard library only.
"""
import argparse
import json
import os
import subprocess
import sys

# One line a pair: (binary, ours, baseline, field, goal, what).
#  - ours and baseline name a benchmark run ("BM_X/years:20"; a suffix the binary adds, such as
#    "/real_time" or "/iterations:1", may be left out); a tuple of two names is the first's
#    median over the second's (the growth from 20 to 100 years, say).
#  - field is the figure compared: "real_time", "cpu_time" or a counter such as "peak_kB".
#  - the goal is the largest ratio ours / baseline allowed.
GOALS = [
    ("store_bench", "BM_Store_SeekEqualRead/years:20", "BM_Raw_SeekEqualRead/years:20",
     "real_time", 1.1, "seek + read of a strength day"),
    ("store_bench", ("BM_Store_SeekEqualRead/years:100", "BM_Store_SeekEqualRead/years:20"),
     ("BM_Raw_SeekEqualRead/years:100", "BM_Raw_SeekEqualRead/years:20"),
     "real_time", 1.05, "its growth, 100 years over 20"),
    ("store_bench", "BM_Store_MonthSeeks/years:20", "BM_Raw_MonthSeeks/years:20",
     "real_time", 1.1, "a calendar month"),
    ("store_bench", ("BM_Store_MonthSeeks/years:100", "BM_Store_MonthSeeks/years:20"),
     ("BM_Raw_MonthSeeks/years:100", "BM_Raw_MonthSeeks/years:20"),
     "real_time", 1.05, "its growth, 100 years over 20"),
    ("report_bench", "BM_Series_PastYearStrength/0", "BM_Raw_PastYearStrength/0",
     "real_time", 1.5, "a year's strength series"),
    ("report_bench", "BM_Series_WorkoutsPerWeek/0", "BM_Raw_WorkoutsPerWeek/0",
     "real_time", 1.5, "a year's workouts per week"),
    ("utilities_bench", "BM_Utilities_Backup", "BM_Sqlite_OnlineBackup",
     "real_time", 1.3, "backup"),
    ("utilities_bench", "BM_Utilities_BackupRestore", "BM_Sqlite_BackupSafeRestore",
     "real_time", 1.3, "backup + restore, the same safety steps"),
    ("utilities_bench", "BM_Peak_Backup/years:100", "BM_Peak_Backup/years:1",
     "peak_kB", 1.2, "backup's peak memory, 100 years over 1"),
    ("utilities_bench", "BM_Peak_Restore/years:100", "BM_Peak_Restore/years:1",
     "peak_kB", 1.2, "restore's peak memory, 100 years over 1"),
    ("utilities_bench", "BM_Peak_Export/years:100", "BM_Peak_Export/years:1",
     "peak_kB", 1.2, "export's peak memory, 100 years over 1"),
    ("utilities_bench", "BM_Peak_Compact/years:100", "BM_Peak_Compact/years:1",
     "peak_kB", 1.2, "compact's peak memory, 100 years over 1"),
    ("utilities_bench", "BM_Peak_Check/years:100", "BM_Peak_Check/years:1",
     "peak_kB", 1.2, "check's peak memory, 100 years over 1"),
    ("csv_export_bench", "BM_Utilities_ExportCsv", "BM_Sqlite_CsvOfTheSameRows",
     "real_time", 1.1, "export"),
    # real_time is the manual time here: process start to the first paint.
    ("startup_bench", "BM_Zelmora_FirstPaint", "BM_TabbedDialog_FirstPaint",
     "real_time", 1.3, "start-up to the painted today page"),
    ("startup_bench", "BM_Zelmora_FirstPaint", "BM_TabbedDialog_FirstPaint",
     "peak_rss_kB", 1.2, "start-up's peak memory"),
]


def names_of(side):
    return list(side) if isinstance(side, tuple) else [side]


def regex_escape(name):
    # The benchmark library's own regex: escape only what it treats as special.
    return "".join("\\" + c if c in ".[]()*+?^$|\\{}" else c for c in name)


def run(binary, names, repetitions):
    pattern = "^(" + "|".join(regex_escape(n) for n in names) + ")(/|$)"
    command = [binary, "--benchmark_format=json", "--benchmark_enable_random_interleaving",
               "--benchmark_repetitions=%d" % repetitions,
               "--benchmark_report_aggregates_only=true", "--benchmark_filter=" + pattern]
    print("$ " + " ".join(command), file=sys.stderr, flush=True)
    out = subprocess.run(command, stdout=subprocess.PIPE, check=False).stdout
    try:
        report = json.loads(out)
    except json.JSONDecodeError:
        return {}
    medians = {}
    for b in report.get("benchmarks", []):
        if b.get("aggregate_name") == "median" and not b.get("error_occurred"):
            medians[b["run_name"]] = b
    return medians


def median_of(medians, name, field):
    for run_name, b in medians.items():
        if run_name == name or run_name.startswith(name + "/"):
            value = b.get(field)
            return float(value) if value is not None else None
    return None


def side_value(medians, side, field):
    values = [median_of(medians, n, field) for n in names_of(side)]
    if any(v is None or v == 0 for v in values):
        return None
    return values[0] / values[1] if len(values) == 2 else values[0]


def shown(side):
    return " / ".join(names_of(side))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=os.path.join("build", "bin"),
                        help="folder of the benchmark binaries (default: build/bin)")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--only", action="append", help="run only this binary (repeatable)")
    args = parser.parse_args()

    missed = 0
    binaries = []
    for g in GOALS:
        if g[0] not in binaries and (not args.only or g[0] in args.only):
            binaries.append(g[0])
    for binary in binaries:
        goals = [g for g in GOALS if g[0] == binary]
        names = sorted({n for g in goals for side in (g[1], g[2]) for n in names_of(side)})
        medians = run(os.path.join(args.bin, binary), names, args.repetitions)
        for _, ours, base, field, goal, what in goals:
            a = side_value(medians, ours, field)
            b = side_value(medians, base, field)
            if a is None or b is None:
                print("%-16s %-45s MISSING  (%s against %s)" % (binary, what, shown(ours),
                                                                 shown(base)))
                missed += 1
                continue
            ratio = a / b
            ok = ratio <= goal
            missed += not ok
            print("%-16s %-45s ours %12.6g  baseline %12.6g  ratio %5.2f  goal %4.2f  %s"
                  % (binary, what, a, b, ratio, goal, "met" if ok else "MISSED"))
            print("%-16s   %s against %s (%s, medians)" % ("", shown(ours), shown(base), field))
        sys.stdout.flush()
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
