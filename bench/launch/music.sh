#!/usr/bin/env bash
# The menu's CPU with music on and off beside a bare SDL_mixer loop of the same music file.
#
#   music.sh [--game PATH] [--runs N] [--seconds S] [--display :N]
#
# Each run starts the game in the window on its main menu (a returning player, music stored on or
# off) and, separately, bare_mixer playing Resources/Audio/Music.wav opened the way the game opens
# it; after 4 s of settling, utime + stime of /proc/PID/stat over S seconds (default 10), nothing
# touched. The mixer's share is the menu with music on less the menu with music off. Without a sound
# device both fall back to SDL's dummy driver, which still mixes in real time on its own thread.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
game="$repo/build/ci/quiltra"
runs=5
seconds=10
display=":78"
while (($#)); do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    -h | --help) sed -n 2,10p "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $runs =~ ^[0-9]+$ && $seconds =~ ^[0-9]+$ ]] || { echo "runs and seconds are whole numbers" >&2; exit 2; }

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

# CPU ms of a command over the measured seconds; the command is stopped with SIGTERM after.
cpu_ms() {
  "$@" >"$work/out" 2>&1 &
  local pid=$! a b c d
  sleep 4
  read -r a b < <(awk '{print $14, $15}' "/proc/$pid/stat")
  sleep "$seconds"
  read -r c d < <(awk '{print $14, $15}' "/proc/$pid/stat")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(((c + d - a - b) * 1000 / $(getconf CLK_TCK)))
}

echo "run,menu music on ms,menu music off ms,bare_mixer ms (over ${seconds} s)"
for ((r = 1; r <= runs; r++)); do
  rm -rf "$work/data"
  mkdir "$work/data"
  on=$(cpu_ms "$game" --data-dir "$work/data" --script "$work/music1.qts")
  off=$(cpu_ms "$game" --data-dir "$work/data" --script "$work/music0.qts")
  bare=$(cpu_ms "$work/bare_mixer" "$repo/Resources/Audio/Music.wav")
  echo "$r,$on,$off,$bare"
done
