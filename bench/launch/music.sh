#!/usr/bin/env bash
# The menu's CPU with music on and off beside a bare SDL_mixer loop of the same music file.
#
#   music.sh [--game PATH] [--runs N] [--seconds S] [--settle S] [--display :N]
#
# Each run starts the game in the window on its main menu (a returning player, music stored on or
# off) and, separately, bare_mixer playing Resources/Audio/Music.wav opened the way the game opens
# it; after --settle seconds (default 7: with music off the game closes its sound device after 4 s
# of quiet), over S seconds (default 10), nothing touched:
#   ms      utime + stime of /proc/PID/stat (every thread, 10 ms ticks),
#   task ms the same from perf's task-clock, to the microsecond (when perf can count),
#   wakes   context switches of every thread alive at both ends (/proc/PID/task/*/status),
#   threads threads alive at the end.
# The mixer's share is the menu with music on less the menu with music off. Without a sound device
# both fall back to SDL's dummy driver, which still mixes in real time on its own thread.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
game="$repo/build/ci/quiltra"
runs=5
seconds=10
settle=7
display=":78"
while (($#)); do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    -h | --help) sed -n 2,16p "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $runs =~ ^[0-9]+$ && $seconds =~ ^[0-9]+$ && $settle =~ ^[0-9]+$ ]] ||
  { echo "runs, seconds and settle are whole numbers" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quiltra-music.XXXXXX")
xvfb=""
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -Wall -Wextra -o "$work/bare_mixer" "$here/bare_mixer.c" $(pkg-config --cflags --libs sdl2 SDL2_mixer)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display

for on in 1 0; do
  printf 'pref int FirstDownload 1\npref int IsMusicOn %s\nload Main\nframes 2\n' "$on" >"$work/music$on.qts"
done

# Context switches of each thread of a process: "tid count" lines.
switches() {
  local t
  for t in /proc/"$1"/task/*; do
    awk -v tid="${t##*/}" '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print tid, n}' "$t/status" 2>/dev/null || true
  done
}

# "ms,task ms,wakes,threads" of a command over the measured seconds; stopped with SIGTERM after.
measure() {
  "$@" >"$work/out" 2>&1 &
  local pid=$! a b c d task=""
  sleep "$settle"
  switches "$pid" >"$work/sw0"
  read -r a b < <(awk '{print $14, $15}' "/proc/$pid/stat")
  if command -v perf >/dev/null; then
    perf stat -x, -e task-clock -p "$pid" -o "$work/perf" sleep "$seconds" >/dev/null 2>&1 || true
    task=$(awk -F, '/task-clock/ {print ($1 ~ /^[0-9.]+$/) ? sprintf("%.1f", $1) : 0}' "$work/perf" 2>/dev/null)
  else
    sleep "$seconds"
  fi
  read -r c d < <(awk '{print $14, $15}' "/proc/$pid/stat")
  switches "$pid" >"$work/sw1"
  local threads wakes
  threads=$(wc -l <"$work/sw1")
  wakes=$(awk 'NR == FNR {before[$1] = $2; next} ($1 in before) {n += $2 - before[$1]} END {print n + 0}' "$work/sw0" "$work/sw1")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$(((c + d - a - b) * 1000 / $(getconf CLK_TCK))),${task:-},$wakes,$threads"
}

echo "over ${seconds} s after ${settle} s; each case: ms,task ms,wakes,threads"
echo "run,menu music on,,,,menu music off,,,,bare_mixer,,,"
for ((r = 1; r <= runs; r++)); do
  rm -rf "$work/data"
  mkdir "$work/data"
  on=$(measure "$game" --data-dir "$work/data" --script "$work/music1.qts")
  off=$(measure "$game" --data-dir "$work/data" --script "$work/music0.qts")
  bare=$(measure "$work/bare_mixer" "$repo/Resources/Audio/Music.wav")
  echo "$r,$on,$off,$bare"
done
