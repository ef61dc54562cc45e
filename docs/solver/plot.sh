#!/usr/bin/env bash
# Plots the solver's time against light-out board size, ours beside M4RI, from bench_solver's JSON.
#
#   build/bench_solver --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
#     --benchmark_report_aggregates_only=true \
#     --benchmark_out=docs/solver/bench.json --benchmark_out_format=json
#   docs/solver/plot.sh docs/solver/bench.json docs/solver/solve-time.png
#
# Medians are used when the run has them, otherwise the median of the plain runs.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 bench.json [picture.png]" >&2
  exit 2
fi
json=$1
out=${2:-$(dirname "$0")/solve-time.png}
command -v gnuplot >/dev/null || { echo "plot.sh: gnuplot is missing (scripts/setup --test installs it)" >&2; exit 1; }

data=$(mktemp)
trap 'rm -f "$data"' EXIT

python3 - "$json" >"$data" <<'PY'
import json, statistics, sys

families = ["BM_Solve", "BM_ReduceBitRows", "BM_ReducePlainRows", "BM_M4riEchelonize", "BM_M4riPluq",
            "BM_M4riM4ri"]
to_us = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
with open(sys.argv[1]) as f:
    runs = json.load(f)["benchmarks"]

medians, plain = {}, {}
for run in runs:
    family, _, size = run["run_name"].partition("/")
    if family not in families or not size.isdigit() or run.get("error_occurred"):
        continue
    key = (family, int(size))
    time = run["real_time"] * to_us[run["time_unit"]]
    if run.get("run_type") == "aggregate":
        if run.get("aggregate_name") == "median":
            medians[key] = time
    else:
        plain.setdefault(key, []).append(time)

times = {key: statistics.median(values) for key, values in plain.items()}
times.update(medians)
sizes = sorted({size for _, size in times})
if not sizes:
    sys.exit("plot.sh: no light-out size runs in " + sys.argv[1])
print("# size " + " ".join(families))
for size in sizes:
    print(size, " ".join("%.3f" % times[(f, size)] if (f, size) in times else "?" for f in families))
PY

gnuplot <<GP
set terminal pngcairo size 960,640 font "Sans,11"
set output "$out"
set datafile missing "?"
set title "Light-out boards, all tiles off to all on: time per solve"
set xlabel "board side (tiles)"
set ylabel "time (microseconds, log scale)"
set logscale y
set grid ytics mytics xtics
set key bottom right box opaque
set xrange [3:42]
set xtics ("5" 5, "9" 9, "15" 15, "19" 19, "25" 25, "31" 31, "35" 35, "40" 40)
set arrow from 3,5000 to 42,5000 nohead dashtype 3 linecolor rgb "#888888"
set label "5 ms" at 3.3,6200 textcolor rgb "#666666"
plot "$data" using 1:2 with linespoints lw 2 pt 7 title "ours: Solve, every goal, fewest presses", \
     "" using 1:3 with linespoints lw 2 pt 5 title "ours: one goal reduced, bit rows", \
     "" using 1:4 with linespoints lw 2 pt 4 dashtype 2 title "ours: one goal reduced, plain rows", \
     "" using 1:5 with linespoints lw 2 pt 9 title "M4RI: mzd\\\\_echelonize (full)", \
     "" using 1:6 with linespoints lw 2 pt 8 dashtype 2 title "M4RI: mzd\\\\_echelonize\\\\_pluq (full)", \
     "" using 1:7 with linespoints lw 2 pt 13 title "M4RI: mzd\\\\_echelonize\\\\_m4ri (full, k = 0), fastest"
GP
echo "plot.sh: wrote $out"
