#!/usr/bin/env python3
"""Runs build/bin/startup_bench, reads the median of each side of every start-up pair and holds
their ratio to its goal. Prints ours, baseline, ratio and goal per line; exits 1 when a goal is
missed or a figure is missing. Timings move with the machine's load: run it by hand, on a quiet
machine, never as a test.

    tools/startup_goals.py
    tools/startup_goals.py --bin build/bin

Standard library only. STARTUP_GOALS has the form of a table of (binary, ours, baseline, field,
goal, what) lines, so that it can join the other benchmarks' goals.
"""
import argparse
import json
import os
import subprocess
import sys

# field: "real_time" (here the manual time, process start to first paint) or the counter
# "peak_rss_kB"; the goal is the largest ratio ours / baseline allowed.
STARTUP_GOALS = [
    ("startup_bench", "BM_Zelmora_FirstPaint", "BM_TabbedDialog_FirstPaint",
     "real_time", 1.3, "start-up to the painted today page"),
    ("startup_bench", "BM_Zelmora_FirstPaint", "BM_TabbedDialog_FirstPaint",
     "peak_rss_kB", 1.2, "start-up's peak memory"),
]


def run(binary):
    command = [binary, "--benchmark_format=json", "--benchmark_enable_random_interleaving=true",
               "--benchmark_report_aggregates_only=true"]
    print("$ " + " ".join(command), file=sys.stderr, flush=True)
    out = subprocess.run(command, stdout=subprocess.PIPE, check=False).stdout
    try:
        report = json.loads(out)
    except json.JSONDecodeError:
        return {}
    return {b["run_name"]: b for b in report.get("benchmarks", [])
            if b.get("aggregate_name") == "median" and not b.get("error_occurred")}


def median_of(medians, name, field):
    for run_name, b in medians.items():
        if run_name == name or run_name.startswith(name + "/"):
            value = b.get(field)
            return float(value) if value else None
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=os.path.join("build", "bin"),
                        help="folder of the benchmark binaries (default: build/bin)")
    args = parser.parse_args()
    medians = run(os.path.join(args.bin, "startup_bench"))
    missed = 0
    for binary, ours, base, field, goal, what in STARTUP_GOALS:
        a, b = median_of(medians, ours, field), median_of(medians, base, field)
        if a is None or b is None:
            print("%-16s %-40s MISSING  (%s against %s)" % (binary, what, ours, base))
            missed += 1
            continue
        ratio = a / b
        ok = ratio <= goal
        missed += not ok
        print("%-16s %-40s ours %10.4g  baseline %10.4g  ratio %5.2f  goal %4.2f  %s"
              % (binary, what, a, b, ratio, goal, "met" if ok else "MISSED"))
        print("%-16s   %s against %s (%s, medians)" % ("", ours, base, field))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
