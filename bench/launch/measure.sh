#!/usr/bin/env bash
# Launch to first window, peak memory and idle CPU of the game, two desktop puzzle games and a bare SDL window.
# The bare window runs twice: as it is (bare_sdl), and opening its display as the game does, with the
# X input method in the C locale and no compose table (bare_fair, bare_sdl --game-input-method).
# The game's launch ratios are given against bare_fair, the fair floor; bare_sdl stands beside it.
#
# Every program runs on one Xvfb display with no window manager and one session D-Bus, interleaved:
#   launch ms   the monotonic time just before exec to the first MapNotify of its normal window
#   drawn ms    the same start to the first drawing into that window (DAMAGE): a program may map
#               its window long before it draws anything in it
#   VmHWM       from /proc/PID/status, 2 s after the window is up
#   idle CPU    utime + stime of /proc/PID/stat over the next 5 s, nothing touched
# The game also logs "first frame presented after N ms" (process start to first present).
# The game runs twice per round: a first start (an empty data folder) and a warm start (the data
# folder of an earlier start, so its remembered fonts are there), as separate rows.
#
# Then, at rest on a play screen (the game on a 12 x 12 Normal board with its clock running, reached
# by a script played in the window; the others on their own game screen), over 10 s, nothing
# touched:
#   CPU ms      the program's utime + stime, and the X server's over the same time
#   frames      drawings into the program's window, counted from DAMAGE reports
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)

usage() {
  cat <<EOF
usage: $0 [options] [GAME [RUNS]]
  GAME, --game PATH     the game binary (default: $repo/build/ci/quiltra)
  RUNS, --runs N        runs of each program, at least 5 for figures to quote (default: 7)
  --csv PATH            where the raw numbers go (default: \${TMPDIR:-/tmp}/quiltra-launch.csv)
  --build-dir DIR       where the two helper programs are built (default: $repo/build-measure/launch)
  --display :N          the Xvfb display to start (default: :77)
  --without-game        measure only the others (while the game cannot open a window)
  --baseline PATH       an earlier game binary, run interleaved with the game as rows of its own
                        (base, base-warm), for before-and-after figures from one run
  --launch-only         skip the 10 s rests on a play screen
  --cold-gtk            clear GDK_VISUALS from the root window before each run, so that every GTK
                        program pays the OpenGL visual probe that only the first one on a display pays
EOF
}

game="$repo/build/ci/quiltra"
runs=7
csv="${TMPDIR:-/tmp}/quiltra-launch.csv"
build_dir="$repo/build-measure/launch"
display=":77"
with_game=1
baseline=""
launch_only=0
cold_gtk=0
inner=0
args=("$@")
positional=()
while (($#)); do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --csv) csv=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --without-game) with_game=0; shift ;;
    --baseline) baseline=$2; shift 2 ;;
    --launch-only) launch_only=1; shift ;;
    --cold-gtk) cold_gtk=1; shift ;;
    -h | --help) usage; exit 0 ;;
    --inner) inner=1; shift ;;  # re-entered under the session bus
    -*) echo "unknown option $1" >&2; usage >&2; exit 2 ;;
    *) positional+=("$1"); shift ;;
  esac
done
((${#positional[@]} > 0)) && game=${positional[0]}
((${#positional[@]} > 1)) && runs=${positional[1]}
if ! [[ $runs =~ ^[0-9]+$ ]] || ((runs < 1)); then
  echo "runs must be a positive whole number, not '$runs'" >&2
  exit 2
fi

# Under the session bus, stdout and stderr go to a file with the chatter of the bus services;
# fd 3 is our stderr and fd 4 our stdout.
log() {
  if ((inner)); then printf '%s\n' "$*" >&3; else printf '%s\n' "$*" >&2; fi
}

# --- what the run needs ---------------------------------------------------------------------------

# Measuring tools only: the game's own build does not need any of these.
ensure_packages() {
  local missing=()
  command -v cc >/dev/null || missing+=(gcc)
  [[ -e /usr/include/X11/Xlib.h ]] || missing+=(libx11-dev)
  [[ -e /usr/include/X11/extensions/Xdamage.h ]] || missing+=(libxdamage-dev)
  pkg-config --exists sdl2 2>/dev/null || missing+=(libsdl2-dev)
  command -v Xvfb >/dev/null || missing+=(xvfb)
  command -v xdpyinfo >/dev/null || missing+=(x11-utils)
  command -v dbus-run-session >/dev/null || command -v dbus-launch >/dev/null || missing+=(dbus)
  [[ -x /usr/games/sgt-flip ]] || command -v sgt-flip >/dev/null || missing+=(sgt-puzzles)
  [[ -x /usr/games/lightsoff ]] || command -v lightsoff >/dev/null || missing+=(lightsoff)
  ((${#missing[@]} == 0)) && return 0
  if ((EUID != 0)); then
    log "missing packages: ${missing[*]} (install them as root: apt-get install ${missing[*]})"
    exit 1
  fi
  log "installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

find_prog() {
  if [[ -x /usr/games/$1 ]]; then echo "/usr/games/$1"; else command -v "$1"; fi
}

build_helpers() {
  mkdir -p "$build_dir"
  cc -O2 -Wall -Wextra -o "$build_dir/mapwatch" "$here/mapwatch.c" -lX11 -lXdamage
  # shellcheck disable=SC2046  # pkg-config prints several words on purpose
  cc -O2 -Wall -Wextra -o "$build_dir/bare_sdl" "$here/bare_sdl.c" $(pkg-config --cflags --libs sdl2)
}

# --- the display and the bus ----------------------------------------------------------------------

xvfb_pid=""
stop_xvfb() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}

start_xvfb() {
  local n=${display#:}
  if [[ -e /tmp/.X$n-lock ]] && kill -0 "$(tr -d ' ' </tmp/.X"$n"-lock)" 2>/dev/null; then
    log "display $display is already in use (/tmp/.X$n-lock): pick another with --display"
    exit 1
  fi
  Xvfb "$display" -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  trap stop_xvfb EXIT
  local i
  for ((i = 0; i < 200; i++)); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  log "Xvfb $display did not start:"
  cat "$work/xvfb.log" >&2
  exit 1
}

# --- one run of one program -----------------------------------------------------------------------

clk_tck=$(getconf CLK_TCK)

# utime + stime in clock ticks; the name field may hold spaces, so count from its closing bracket.
cpu_ticks() {
  local stat rest
  stat=$(<"/proc/$1/stat") || return 1
  rest=${stat##*) }
  # shellcheck disable=SC2086  # split into fields on purpose
  set -- $rest
  echo $((${12} + ${13}))
}

stop_program() {
  local pid=$1 i
  kill -TERM "$pid" 2>/dev/null || true
  for ((i = 0; i < 60; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# measure NAME RUN CMD...: appends one CSV row (NA where a figure could not be taken).
measure() {
  local name=$1 run=$2
  shift 2
  local stamp="$work/stamp" ready="$work/ready" out="$work/$name.$run.out"
  rm -f "$stamp" "$ready"
  # GTK 3 caches the visual it chose with OpenGL on the root window; the first GTK program on a
  # display loads Mesa's llvmpipe to choose it (about 55 MB and 70-150 ms more).
  ((cold_gtk)) && xprop -root -remove GDK_VISUALS
  "$build_dir/mapwatch" --damage --ready "$ready" --timeout 20 "@$stamp" >"$work/map" \
    2>"$work/map.err" &
  local watcher=$! i=0
  while [[ ! -e $ready ]] && ((i++ < 500)); do sleep 0.01; done
  if [[ ! -e $ready ]]; then
    log "$name run $run: the window watcher did not start: $(cat "$work/map.err")"
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    echo "$run,$name,NA,NA,NA,NA,NA" >>"$csv"
    return
  fi

  "$build_dir/mapwatch" --exec "$stamp" "$@" >"$out" 2>&1 &
  local pid=$!
  current=$pid
  local launch=NA drawn=NA hwm=NA cpu=NA first=NA
  if wait "$watcher"; then
    read -r launch drawn <"$work/map"
  else
    log "$name run $run: no window: $(cat "$work/map.err")"
  fi
  if [[ $launch != NA ]]; then
    [[ $drawn != NA ]] || log "$name run $run: $(cat "$work/map.err")"
    sleep 2
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    local t0 t1
    if t0=$(cpu_ticks "$pid" 2>/dev/null); then
      sleep 5
      if t1=$(cpu_ticks "$pid" 2>/dev/null); then
        cpu=$(((t1 - t0) * 1000 / clk_tck))
      fi
    fi
    [[ -n $hwm ]] || hwm=NA
    [[ $cpu != NA ]] || log "$name run $run: the program ended while idling; see $out"
  fi
  stop_program "$pid"
  current=""
  if [[ $name == quiltra* || $name == base* ]]; then
    first=$(grep -h -o 'first frame presented after [0-9]* ms' "$out" "$game_data/quiltra.log" \
      2>/dev/null | head -n 1 | grep -o '[0-9][0-9]*' || true)
    [[ -n $first ]] || first=NA
  fi
  echo "$run,$name,$launch,$drawn,$hwm,$cpu,$first" >>"$csv"
  local line
  line=$(printf '  run %s %-10s mapped %s ms  drawn %s ms  VmHWM %s kB  idle CPU %s ms' \
    "$run" "$name" "$launch" "$drawn" "$hwm" "$cpu")
  [[ $name == quiltra* || $name == base* ]] && line+="  first frame (inside) $first ms"
  log "$line"
}

game_data=""
# One start of a game binary: a first start gets a fresh data folder, a warm start the folder its
# earlier starts filled (the baseline binary keeps one of its own: its kept files are its own).
start_game() {  # NAME BINARY WARM-FOLDER-OR-EMPTY ROUND
  if [[ -n $3 ]]; then game_data="$work/$3"; else game_data=$(mktemp -d "$work/data.XXXXXX"); fi
  measure "$1" "$4" "$2" --data-dir "$game_data" --seed 1
}
run_game() { start_game quiltra "$game" "" "$1"; }
# The second start of an install: the data folder one start has already filled.
run_game_warm() { start_game quiltra-warm "$game" warm-data "$1"; }
run_base() { start_game base "$baseline" "" "$1"; }
run_base_warm() { start_game base-warm "$baseline" base-warm-data "$1"; }
run_flip() { measure sgt-flip "$1" "$flip"; }
run_lightsoff() { measure lightsoff "$1" "$lightsoff"; }
run_bare() { measure bare_sdl "$1" "$build_dir/bare_sdl"; }
run_bare_fair() { measure bare_fair "$1" "$build_dir/bare_sdl" --game-input-method; }

# --- at rest on a play screen --------------------------------------------------------------------

rest_seconds=10

# rest NAME RUN SETTLE CMD...: starts the program, waits for its window and SETTLE more seconds,
# then appends "run,name,cpu_ms,xserver_cpu_ms,frames,pixels" to the rest CSV.
rest() {
  local name=$1 run=$2 settle=$3
  shift 3
  local stamp="$work/stamp" ready="$work/ready" out="$work/$name.rest.$run.out"
  rm -f "$stamp" "$ready"
  "$build_dir/mapwatch" --ready "$ready" --timeout 20 "@$stamp" >"$work/map" 2>"$work/map.err" &
  local watcher=$! i=0
  while [[ ! -e $ready ]] && ((i++ < 500)); do sleep 0.01; done
  "$build_dir/mapwatch" --exec "$stamp" "$@" >"$out" 2>&1 &
  local pid=$!
  current=$pid
  local cpu=NA xcpu=NA frames=NA pixels=NA
  if wait "$watcher"; then
    sleep "$settle"
    local t0 x0 t1 x1
    "$build_dir/mapwatch" --count "$pid" "$rest_seconds" >"$work/count" 2>"$work/count.err" &
    local counter=$!
    if t0=$(cpu_ticks "$pid" 2>/dev/null) && x0=$(cpu_ticks "$xvfb_pid" 2>/dev/null); then
      sleep "$rest_seconds"
      if t1=$(cpu_ticks "$pid" 2>/dev/null) && x1=$(cpu_ticks "$xvfb_pid" 2>/dev/null); then
        cpu=$(((t1 - t0) * 1000 / clk_tck))
        xcpu=$(((x1 - x0) * 1000 / clk_tck))
      fi
    fi
    if wait "$counter"; then
      read -r frames pixels <"$work/count"
    else
      log "$name rest run $run: $(cat "$work/count.err")"
    fi
  else
    log "$name rest run $run: no window: $(cat "$work/map.err")"
  fi
  stop_program "$pid"
  current=""
  echo "$run,$name,$cpu,$xcpu,$frames,$pixels" >>"$rest_csv"
  log "$(printf '  rest %s %-10s CPU %s ms  X server %s ms  frames %s  pixels %s' "$run" "$name" \
    "$cpu" "$xcpu" "$frames" "$pixels")"
}

level_script=""
rest_game() {
  local data
  data=$(mktemp -d "$work/rest-data.XXXXXX")
  # The script reaches the board in about 2 s of real time, then the window is the player's.
  rest quiltra "$1" 4 "$game" --data-dir "$data" --seed 1 --script "$level_script"
}
rest_flip() { rest sgt-flip "$1" 1 "$flip"; }
rest_lightsoff() { rest lightsoff "$1" 1 "$lightsoff"; }
rest_bare() { rest bare_sdl "$1" 1 "$build_dir/bare_sdl"; }

# --- the summary ----------------------------------------------------------------------------------

# stats PROGRAM COLUMN: "median min max count" of a CSV column, NA values left out.
stats() { stats_in "$csv" "$@"; }
stats_in() {
  awk -F, -v p="$2" -v c="$3" 'NR > 1 && $2 == p && $c != "NA" {print $c}' "$1" | sort -g |
    awk '{v[NR] = $1} END {
      if (NR == 0) { print "NA NA NA 0"; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      print m, v[1], v[NR], NR }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "NA" || b == "NA" || b == 0) print "NA"; else printf "%.2f", a / b }'; }
# Decimal megabytes (1000 kB), as the peers' figures were given.
mb() { awk -v k="$1" 'BEGIN { if (k == "NA") print "NA"; else printf "%.1f", k / 1000 }'; }

# spread MEDIAN MIN MAX: "m (a–b)" in whole milliseconds.
spread() {
  awk -v m="$1" -v a="$2" -v b="$3" 'BEGIN {
    if (m == "NA") print "NA"; else printf "%.0f (%.0f–%.0f)", m, a, b }'
}

summary() {
  local programs=(quiltra quiltra-warm sgt-flip lightsoff bare_fair bare_sdl) p
  ((with_game)) || programs=(sgt-flip lightsoff bare_fair bare_sdl)
  [[ -n $baseline ]] && programs=(base base-warm "${programs[@]}")
  local format='%-10s  %-28s  %-28s  %-9s  %-18s  %s\n'
  echo
  # shellcheck disable=SC2059  # one format for the header and the rows
  printf "$format" program "launch ms median (min–max)" "drawn ms median (min–max)" "VmHWM MB" \
    "idle CPU ms / 5 s" runs
  declare -gA launch_median drawn_median hwm_median
  for p in "${programs[@]}"; do
    local l d h c
    read -r -a l <<<"$(stats "$p" 3)"
    read -r -a d <<<"$(stats "$p" 4)"
    read -r -a h <<<"$(stats "$p" 5)"
    read -r -a c <<<"$(stats "$p" 6)"
    launch_median[$p]=${l[0]}
    drawn_median[$p]=${d[0]}
    hwm_median[$p]=${h[0]}
    # shellcheck disable=SC2059
    printf "$format" "$p" "$(spread "${l[@]:0:3}")" "$(spread "${d[@]:0:3}")" "$(mb "${h[0]}")" \
      "${c[0]}" "${l[3]} of $runs"
  done
  echo "launch: exec to the first MapNotify; drawn: to the first drawing into that window after it"
  ((with_game)) || return 0
  local f w
  read -r -a f <<<"$(stats quiltra 7)"
  read -r -a w <<<"$(stats quiltra-warm 7)"
  echo
  echo "inside measure, quiltra process start to first present: first start $(spread "${f[@]:0:3}") ms," \
    "warm start $(spread "${w[@]:0:3}") ms, ${f[3]} and ${w[3]} runs"
  echo "launch, quiltra / fair bare window, first start: $(ratio "${launch_median[quiltra]}" "${launch_median[bare_fair]}")" \
    "(drawn: $(ratio "${drawn_median[quiltra]}" "${drawn_median[bare_fair]}"))"
  echo "launch, quiltra / fair bare window, warm start:  $(ratio "${launch_median[quiltra-warm]}" "${launch_median[bare_fair]}")" \
    "(drawn: $(ratio "${drawn_median[quiltra-warm]}" "${drawn_median[bare_fair]}"))"
  echo "(the untreated bare window, drawn: $(ratio "${drawn_median[bare_sdl]}" "${drawn_median[bare_fair]}") of the fair one)"
  if [[ -n $baseline ]]; then
    local bf bw
    read -r -a bf <<<"$(stats base 7)"
    read -r -a bw <<<"$(stats base-warm 7)"
    echo "inside measure, baseline process start to first present: first start $(spread "${bf[@]:0:3}") ms," \
      "warm start $(spread "${bw[@]:0:3}") ms"
    echo "launch, baseline / fair bare window, first start: $(ratio "${launch_median[base]}" "${launch_median[bare_fair]}")" \
      "(drawn: $(ratio "${drawn_median[base]}" "${drawn_median[bare_fair]}"))"
    echo "launch, baseline / fair bare window, warm start:  $(ratio "${launch_median[base-warm]}" "${launch_median[bare_fair]}")" \
      "(drawn: $(ratio "${drawn_median[base-warm]}" "${drawn_median[bare_fair]}"))"
    echo "VmHWM, baseline / lightsoff: $(ratio "${hwm_median[base]}" "${hwm_median[lightsoff]}")" \
      "(warm start: $(ratio "${hwm_median[base-warm]}" "${hwm_median[lightsoff]}"))"
  fi
  echo "launch, quiltra / sgt-flip:        $(ratio "${launch_median[quiltra]}" "${launch_median[sgt-flip]}")" \
    "(drawn: $(ratio "${drawn_median[quiltra]}" "${drawn_median[sgt-flip]}"))"
  local half
  half=$(awk -v k="${hwm_median[lightsoff]}" 'BEGIN { if (k == "NA") print "NA"; else print k / 2 }')
  echo "VmHWM, quiltra $(mb "${hwm_median[quiltra]}") MB against half of lightsoff's $(mb "$half") MB:" \
    "$(ratio "${hwm_median[quiltra]}" "$half") of it"
  echo "VmHWM, quiltra / lightsoff: $(ratio "${hwm_median[quiltra]}" "${hwm_median[lightsoff]}")" \
    "(warm start: $(ratio "${hwm_median[quiltra-warm]}" "${hwm_median[lightsoff]}"))"
}

rest_summary() {
  local programs=(quiltra sgt-flip lightsoff bare_sdl) p
  ((with_game)) || programs=(sgt-flip lightsoff bare_sdl)
  local format='%-10s  %-22s  %-22s  %-16s  %-10s  %s\n'
  echo
  echo "at rest for ${rest_seconds} s on a play screen (quiltra: 12 x 12 Normal, clock running):"
  # shellcheck disable=SC2059
  printf "$format" program "CPU ms median (min–max)" "X server ms" "game + X, % core" "frames" runs
  for p in "${programs[@]}"; do
    local c x fr
    read -r -a c <<<"$(stats_in "$rest_csv" "$p" 3)"
    read -r -a x <<<"$(stats_in "$rest_csv" "$p" 4)"
    read -r -a fr <<<"$(stats_in "$rest_csv" "$p" 5)"
    local share
    share=$(awk -v a="${c[0]}" -v b="${x[0]}" -v s="$rest_seconds" 'BEGIN {
      if (a == "NA" || b == "NA") print "NA"; else printf "%.2f", (a + b) / (s * 10) }')
    # shellcheck disable=SC2059
    printf "$format" "$p" "$(spread "${c[@]:0:3}")" "$(spread "${x[@]:0:3}")" "$share" "${fr[0]}" \
      "${c[3]} of $runs"
  done
}

# --- the run --------------------------------------------------------------------------------------

main() {
  ensure_packages
  flip=$(find_prog sgt-flip)
  lightsoff=$(find_prog lightsoff)
  if ((with_game)) && [[ ! -x $game ]]; then
    log "no game binary at $game: build it, pass its path, or measure the others with --without-game"
    exit 1
  fi
  if [[ -n $baseline && ! -x $baseline ]]; then
    log "no baseline binary at $baseline"
    exit 1
  fi
  if ((runs < 5)); then log "warning: $runs runs; quote figures from 5 runs or more"; fi
  work=$(mktemp -d "${TMPDIR:-/tmp}/quiltra-launch.XXXXXX")
  build_helpers
  start_xvfb
  # The inner run reads the X server's CPU time.
  export DISPLAY=$display work measure_xvfb_pid=$xvfb_pid
  unset WAYLAND_DISPLAY
  local status=0
  if command -v dbus-run-session >/dev/null; then
    dbus-run-session -- "${BASH_SOURCE[0]}" --inner "${args[@]}" 3>&2 4>&1 \
      >"$work/session.log" 2>&1 ||
      status=$?
  else
    # shellcheck disable=SC2046  # dbus-launch prints shell assignments
    eval $(dbus-launch --sh-syntax)
    "${BASH_SOURCE[0]}" --inner "${args[@]}" 3>&2 4>&1 \
      >"$work/session.log" 2>&1 || status=$?
    kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  fi
  # Keep the programs' output when a figure is missing; it says why.
  if ((status == 0)); then
    rm -rf "$work"
  else
    log "the programs' output and the session's log are kept in $work"
  fi
  return $status
}

current=""
run_inner() {
  # An interrupted run leaves no program behind on the display.
  trap '[[ -z $current ]] || stop_program "$current"' EXIT
  echo "run,program,launch_ms,drawn_ms,vmhwm_kb,idle_cpu_ms,first_frame_ms" >"$csv"
  rest_csv="${csv%.csv}-rest.csv"
  echo "run,program,cpu_ms,xserver_cpu_ms,frames,damaged_pixels" >"$rest_csv"
  level_script="$work/level12.qts"
  cp "$here/level12.qts" "$level_script"
  local order=(run_flip run_lightsoff run_bare run_bare_fair)
  ((with_game)) && order=(run_game run_game_warm run_flip run_lightsoff run_bare run_bare_fair)
  [[ -n $baseline ]] && order=(run_base run_base_warm "${order[@]}")
  local rest_order=(rest_flip rest_lightsoff rest_bare)
  ((with_game)) && rest_order=(rest_game rest_flip rest_lightsoff rest_bare)
  log "versions: $(dpkg-query -W -f '${Package} ${Version}  ' sgt-puzzles lightsoff libsdl2-2.0-0 2>/dev/null)"
  ((with_game)) && log "game: $game ($(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo '?'))"
  log "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
  ((cold_gtk)) && log "GDK_VISUALS cleared before each run"
  # Its first launch starts portal services over the bus and is an outlier: left out.
  log "warming up lightsoff (left out)"
  local keep=$csv
  csv="$work/warmup.csv"
  run_lightsoff 0
  # The warm starts' data folder is filled by one start of its own, left out.
  if ((with_game)); then
    log "first start of the warm data folder (left out)"
    run_game_warm 0
    [[ -z $baseline ]] || run_base_warm 0
  fi
  csv=$keep
  local run i n=${#order[@]}
  for ((run = 1; run <= runs; run++)); do
    # Rotate the order so that no program always follows the same one.
    for ((i = 0; i < n; i++)); do
      "${order[(i + run - 1) % n]}" "$run"
    done
  done
  ((launch_only)) && runs_rest=0 || runs_rest=$runs
  for ((run = 1; run <= runs_rest; run++)); do
    n=${#rest_order[@]}
    for ((i = 0; i < n; i++)); do
      "${rest_order[(i + run - 1) % n]}" "$run"
    done
  done
  log "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
  {
    summary
    ((launch_only)) || rest_summary
    echo
    echo "raw numbers: $csv and $rest_csv"
  } >&4
  if awk -F, 'NR > 1 && ($3 == "NA" || $4 == "NA" || $5 == "NA" || $6 == "NA" ||
      ($2 ~ /^quiltra/ && $7 == "NA"))' \
    "$csv" | grep -q . || awk -F, 'NR > 1 && ($3 == "NA" || $5 == "NA")' "$rest_csv" | grep -q .; then
    log "some figures could not be taken (NA in $csv)"
    return 1
  fi
}

if ((inner)); then
  xvfb_pid=${measure_xvfb_pid:-}
  flip=$(find_prog sgt-flip)
  lightsoff=$(find_prog lightsoff)
  run_inner
else
  main
fi
