#!/usr/bin/env bash
# Start-up of several builds or settings of the game side by side, in one run, beside the bare SDL
# window both as it is and with the game's input-method settings (the fair floor):
#   drawn ms   exec to the first drawing into the window (DAMAGE), first and warm start
#   present ms the game's own "first frame presented after N ms" (process start to first present)
#   VmHWM      peak memory from /proc/PID/status, 2 s after the first drawing
#   M instr.   instructions to the first present, counted by callgrind (--instructions)
# A first start gets an empty data folder; a warm start the folder of an earlier start of the same
# variant (filled by one start left out). Rounds are interleaved, rotated and 0.7 s apart (starts
# back to back make SDL's video start wait for the X server's clean-up of the last one).
#
#   bench/launch/sidebyside.sh [--runs N] [--instructions] VARIANT...
#   VARIANT is NAME=BINARY[,VAR=VALUE...]: the game binary, started with those variables set, e.g.
#     on=build/play/quiltra off=build/play/quiltra,QUILTRA_FIRST_FRAME=off
# Ratios are given against the fair floor (bare-fair); the untreated window (bare) stands beside it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runs=7
instructions=0
names=()
binaries=()
envs=()
while (($#)); do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --instructions) instructions=1; shift ;;
    -h | --help) sed -n '2,16p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *=*)
      names+=("${1%%=*}")
      spec=${1#*=}
      binaries+=("${spec%%,*}")
      [[ $spec == *,* ]] && envs+=("${spec#*,}") || envs+=("")
      shift
      ;;
    *) echo "a variant is NAME=BINARY[,VAR=VALUE...], not '$1'" >&2; exit 2 ;;
  esac
done
((${#names[@]} > 0)) || { echo "usage: $0 [--runs N] [--instructions] NAME=BINARY[,VAR=VALUE...]..." >&2; exit 2; }
[[ $runs =~ ^[0-9]+$ ]] && ((runs >= 1)) || { echo "runs must be a positive whole number" >&2; exit 2; }
for b in "${binaries[@]}"; do [[ -x $b ]] || { echo "no game binary at $b" >&2; exit 1; }; done
for tool in Xvfb cc pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (apt-get install xvfb gcc pkg-config)" >&2; exit 1; }
done
[[ -e /usr/include/X11/extensions/Xdamage.h ]] || { echo "libxdamage-dev is needed (apt-get install libxdamage-dev libx11-dev)" >&2; exit 1; }
if ((instructions)); then
  command -v valgrind >/dev/null || { echo "valgrind is needed for --instructions" >&2; exit 1; }
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quiltra-sidebyside.XXXXXX")
cc -O2 -Wall -Wextra -o "$work/mapwatch" "$here/mapwatch.c" -lX11 -lXdamage
# shellcheck disable=SC2046  # pkg-config prints several words on purpose
cc -O2 -Wall -Wextra -o "$work/bare_sdl" "$here/bare_sdl.c" $(pkg-config --cflags --libs sdl2)

# A display of this run's own: Xvfb picks a free number and writes it to a pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
current=""
cleanup() {
  [[ -z $current ]] || kill -KILL "$current" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
read -r -t 20 -u "$fd" number || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"
unset WAYLAND_DISPLAY

# env_of INDEX: sets `run_env` to an env command with variant INDEX's variables (none for -1).
# Every program, the bare window too, goes through env, so none is started differently.
env_of() {
  local vars=()
  (($1 >= 0)) && [[ -n ${envs[$1]} ]] && IFS=, read -r -a vars <<<"${envs[$1]}"
  run_env=(env "${vars[@]}")
}

csv="$work/launch.csv"
echo "run,program,drawn_ms,vmhwm_kb,present_ms" >"$csv"

# start NAME RUN INDEX DATA CMD...: one start, timed to its first drawing; appends a CSV row.
start() {
  local name=$1 run=$2 index=$3 data=$4
  shift 4
  local stamp="$work/stamp" ready="$work/ready" out="$work/out"
  rm -f "$stamp" "$ready"
  "$work/mapwatch" --damage --ready "$ready" --timeout 20 "@$stamp" >"$work/map" 2>"$work/map.err" &
  local watcher=$! i=0
  while [[ ! -e $ready ]] && ((i++ < 500)); do sleep 0.01; done
  env_of "$index"
  "${run_env[@]}" "$work/mapwatch" --exec "$stamp" "$@" >"$out" 2>&1 &
  local pid=$! launch=NA drawn=NA hwm=NA present=NA
  current=$pid
  if wait "$watcher"; then read -r launch drawn <"$work/map"; fi
  if [[ $drawn != NA ]]; then
    sleep 2
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [[ -n $hwm ]] || hwm=NA
  else
    echo "$name run $run: no drawing: $(cat "$work/map.err")" >&2
  fi
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  current=""
  if [[ -n $data ]]; then
    present=$(grep -h -o 'first frame presented after [0-9]* ms' "$out" "$data/quiltra.log" 2>/dev/null |
      tail -n 1 | grep -o '[0-9][0-9]*' || true)
    [[ -n $present ]] || present=NA
  fi
  echo "$run,$name,$drawn,$hwm,$present" >>"$csv"
  sleep 0.7
}

first_start() {  # INDEX RUN
  local i=$1 run=$2 data
  data=$(mktemp -d "$work/data.XXXXXX")
  start "${names[i]}" "$run" "$i" "$data" "${binaries[i]}" --data-dir "$data" --seed 1
}
warm_start() {  # INDEX RUN
  local i=$1 run=$2
  : >"$work/warm$i/quiltra.log"  # the log line of this start only
  start "${names[i]}-warm" "$run" "$i" "$work/warm$i" "${binaries[i]}" --data-dir "$work/warm$i" --seed 1
}

bare() { start bare "$1" -1 "" "$work/bare_sdl"; }
bare_fair() { start bare-fair "$1" -1 "" "$work/bare_sdl" --game-input-method; }

n=${#names[@]}
jobs_list=()
keep=$csv
csv="$work/left-out.csv"
for ((i = 0; i < n; i++)); do
  mkdir -p "$work/warm$i"
  warm_start "$i" 0  # fills the warm data folder; left out
  jobs_list+=("first_start $i" "warm_start $i")
done
csv=$keep
jobs_list+=(bare bare_fair)

for ((run = 1; run <= runs; run++)); do
  m=${#jobs_list[@]}
  for ((k = 0; k < m; k++)); do
    read -r -a job <<<"${jobs_list[(k + run - 1) % m]}"
    "${job[0]}" "${job[@]:1}" "$run"
  done
done

# Instructions to the first present, one run each (the count does not move with the machine's load).
icsv="$work/instructions.csv"
echo "program,minstr" >"$icsv"
counted() {  # NAME INDEX CMD...
  local name=$1 index=$2 file="$work/$1.callgrind"
  shift 2
  rm -f "$file"*
  env_of "$index"
  "${run_env[@]}" valgrind --tool=callgrind --dump-before=SDL_RenderPresent \
    --dump-before=SDL_UpdateWindowSurfaceRects --callgrind-out-file="$file" "$@" >"$work/$name.vg.log" 2>&1 &
  local pid=$! i
  current=$pid
  for ((i = 0; i < 1200; i++)); do
    [[ -s $file.1 ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  current=""
  local total=NA
  [[ -s $file.1 ]] && total=$(grep -m1 '^summary:\|^totals:' "$file.1" | awk '{printf "%.1f", $2 / 1e6}')
  echo "$name,$total" >>"$icsv"
}
if ((instructions)); then
  for ((i = 0; i < n; i++)); do
    data=$(mktemp -d "$work/idata.XXXXXX")
    counted "${names[i]}" "$i" "${binaries[i]}" --data-dir "$data" --seed 1
    counted "${names[i]}-warm" "$i" "${binaries[i]}" --data-dir "$data" --seed 1
  done
  counted bare -1 "$work/bare_sdl"
  counted bare-fair -1 "$work/bare_sdl" --game-input-method
fi

/usr/bin/python3 - "$csv" "$icsv" "$runs" <<'PY'
import csv, statistics, sys
rows, order = {}, []
for r in csv.DictReader(open(sys.argv[1])):
    if r["program"] not in rows:
        rows[r["program"]] = []
        order.append(r["program"])
    rows[r["program"]].append(r)
instr = {r["program"]: r["minstr"] for r in csv.DictReader(open(sys.argv[2]))}
def med(name, col):
    v = [float(r[col]) for r in rows.get(name, []) if r[col] != "NA"]
    return (statistics.median(v), min(v), max(v), len(v)) if v else None
floor = med("bare-fair", "drawn_ms")
floor_i = instr.get("bare-fair", "NA")
print(f"{'program':<22} {'drawn ms median (min-max)':<27} {'/ fair':>6} {'present ms':>10} "
      f"{'VmHWM MB':>9} {'M instr':>8} {'/ fair':>6} runs")
for p in order:
    d, h, f = med(p, "drawn_ms"), med(p, "vmhwm_kb"), med(p, "present_ms")
    ds = f"{d[0]:.1f} ({d[1]:.0f}-{d[2]:.0f})" if d else "NA"
    ratio = f"{d[0] / floor[0]:.2f}" if d and floor else "NA"
    i = instr.get(p, "NA")
    iratio = f"{float(i) / float(floor_i):.2f}" if i != "NA" and floor_i not in ("NA", "") else "NA"
    print(f"{p:<22} {ds:<27} {ratio:>6} {(f'{f[0]:.1f}' if f else '-'):>10} "
          f"{(f'{h[0] / 1000:.1f}' if h else 'NA'):>9} {i:>8} {iratio:>6} {d[3] if d else 0} of {sys.argv[3]}")
print("drawn: exec to the first drawing into the window; present: the game's own log line;")
print("/ fair: against the bare window opened as the game opens its display (bare-fair)")
PY
echo "raw numbers: $csv $icsv"
