#!/usr/bin/env bash
# Instructions to the first present, counted by callgrind: the game's first start (an empty data
# folder), its warm start (the same folder again) and the bare SDL window, as it is and opened as
# the game opens its display (the fair floor, which the ratios are given against), on one Xvfb
# display of its own. The machine's load does not move these counts, unlike wall times.
#
# For each run it prints the total to the first present and the inclusive cost of the parts that
# matter at start: the dynamic loader, the X input method, picture decoding, the first text and
# font opening, the store and the window. The callgrind files stay in the work folder for
# callgrind_annotate.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)

usage() {
  cat <<EOF
usage: $0 [--game PATH] [--work DIR] [--keep]
  --game PATH   the game binary (default: $repo/build/play/quiltra, the release preset)
  --work DIR    where the data folders and callgrind files go (default: a new folder under \$TMPDIR)
EOF
}

game="$repo/build/play/quiltra"
work=""
while (($#)); do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
for tool in valgrind callgrind_annotate Xvfb cc pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (apt-get install valgrind xvfb gcc pkg-config)" >&2; exit 1; }
done
[[ -x $game ]] || { echo "no game binary at $game (cmake --preset release && cmake --build --preset release)" >&2; exit 1; }
[[ -n $work ]] || work=$(mktemp -d "${TMPDIR:-/tmp}/quiltra-instructions.XXXXXX")
mkdir -p "$work"

# shellcheck disable=SC2046  # pkg-config prints several words on purpose
cc -O2 -Wall -Wextra -o "$work/bare_sdl" "$here/bare_sdl.c" $(pkg-config --cflags --libs sdl2)

# A display number of this run's own: Xvfb picks a free one and writes it to a pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
read -r -t 20 -u "$fd" number || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"

# One run under callgrind, stopped once the first frame is dumped; prints the dump's name.
first_present() {
  local name=$1
  shift
  rm -f "$work/$name".out*
  valgrind --tool=callgrind --dump-before=SDL_RenderPresent --dump-before=SDL_UpdateWindowSurfaceRects \
    --callgrind-out-file="$work/$name.out" "$@" >"$work/$name.log" 2>&1 &
  local pid=$! i
  for ((i = 0; i < 1200; i++)); do
    [[ -s $work/$name.out.1 ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5  # the dump is written in one go, but let it finish
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -s $work/$name.out.1 ]] || { echo "$name: no first present (see $work/$name.log)" >&2; return 1; }
  echo "$work/$name.out.1"
}

total() { grep -m1 '^summary:\|^totals:' "$1" | awk '{print $2}'; }

# Inclusive instructions of the first function whose name matches, in millions.
part() {
  callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
    awk -v pat="$2" '$0 ~ pat { gsub(",", "", $1); printf "%.1f", $1 / 1e6; found = 1; exit } END { if (!found) printf "-" }'
}

report() {
  local name=$1 file=$2
  local t
  t=$(total "$file")
  printf '%-12s total %7.1f M  loader %s  XOpenIM %s  IMG_Load %s  ReadPng %s  text %s  fonts %s  store %s  window %s  renderer %s\n' \
    "$name" "$(echo "$t / 1000000" | bc -l)" \
    "$(part "$file" ':_dl_start ')" "$(part "$file" ':XOpenIM ')" "$(part "$file" ':IMG_Load ')" \
    "$(part "$file" 'engine::ReadPng')" "$(part "$file" 'TextRenderer::Get\\(')" "$(part "$file" ':TTF_OpenFontIndexDPIRW ')" \
    "$(part "$file" 'PrefStore::Open')" "$(part "$file" ':SDL_CreateWindow ')" "$(part "$file" ':SDL_CreateRenderer ')"
}

data="$work/data"
rm -rf "$data"
mkdir -p "$data"
first=$(first_present first "$game" --data-dir "$data")
warm=$(first_present warm "$game" --data-dir "$data")
bare=$(first_present bare "$work/bare_sdl")
fair=$(first_present fair "$work/bare_sdl" --game-input-method)
report "first start" "$first"
report "warm start" "$warm"
report "bare window" "$bare"
report "fair bare" "$fair"
# The game opens its display without a compose table in the C locale; so does the fair bare window.
echo "first start / fair bare: $(echo "$(total "$first") / $(total "$fair")" | bc -l | xargs printf '%.2f')," \
  "warm start / fair bare: $(echo "$(total "$warm") / $(total "$fair")" | bc -l | xargs printf '%.2f')"
echo "callgrind files in $work (callgrind_annotate --inclusive=yes FILE)"
