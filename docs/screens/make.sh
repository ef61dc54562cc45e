#!/usr/bin/env bash
# Saves a frame of every screen with the headless runner, into the build tree (frames are made, not
# committed): ./docs/screens/make.sh [--out DIR] [--readme] [--web] [BINARY]
#   --out DIR   where the frames go (default: build/screens)
#   --web       also the phone page's frames, into DIR/web, played by tests/web/play.mjs from the
#               browser build in build/web (./scripts/web --build-only)
#   --readme    also refresh the README's images in docs/images from them, losslessly compressed
#               with optipng (each must stay under 300 KB)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/screens
readme=0
web=0
bin=build/ci/quiltra
while (($#)); do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --readme) readme=1; shift ;;
    --web) web=1; shift ;;
    -h | --help) sed -n '2,8p' "$0"; exit 0 ;;
    *) bin=$1; shift ;;
  esac
done
[[ -x $bin ]] || { echo "make.sh: no game binary at $bin (cmake --build --preset ci)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out"/.scripts "$out"/.menu "$out"/.look
mkdir -p "$out"/.scripts "$out"/.menu "$out"/.look
# Each script plays on an empty data folder of its own, all removed at the end.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for script in docs/screens/*.qts; do
  # The scripts name their frames under docs/screens/: each run writes them under $out instead.
  copy="$out/.scripts/$(basename "$script")"
  sed "s#docs/screens/#$out/#g" "$script" >"$copy"
  "$bin" --headless --script "$copy" --data-dir "$data/$(basename "$script" .qts)" --seed 7 \
    --fresh >/dev/null ||
    echo "make.sh: $script did not run clean; look at its frames" >&2
done
rm -rf "$out"/.scripts
# The menu's panels: one sheet per language, frames at half size in the order menu.qts takes them.
for lang in en fr de ru vi zh-CHS; do
  montage "$out"/.menu/"$lang"_*.png -tile 7x1 -geometry 360x640+6+6 -background '#D9D2C6' \
    "$out"/menu_"$lang".png
done
rm -rf "$out"/.menu
# The play screens: one sheet per screen, its frames in the six languages side by side.
for screen in 1_sizes 2_play 3_options 3_buy 4_solved 5_rate 6_pattern 7_pattern_solved; do
  frames=()
  for lang in en fr de ru vi zh-CHS; do frames+=("$out"/.look/"$lang"_"$screen".png); done
  montage "${frames[@]}" -tile 6x1 -geometry 360x640+4+4 -background '#D9D2C6' \
    "$out"/look_"${screen#*_}".png
done
rm -rf "$out"/.look
# The tile faces and buttons as seen, in greyscale and with deuteranopia.
/usr/bin/python3 scripts/contrast.py --sheet "$out"/contrast.png
if ((web)); then
  node tests/web/play.mjs build/web "$out/web" >/dev/null ||
    echo "make.sh: the browser test did not run clean; look at its frames in $out/web" >&2
fi
if ((readme)); then
  command -v optipng >/dev/null || { echo "make.sh: --readme needs optipng (apt-get install optipng)" >&2; exit 1; }
  for name in main patterns_play patterns_solved lightout_play; do
    cp "$out/$name.png" "docs/images/$name.png"
    optipng -quiet -o5 -strip all "docs/images/$name.png"
    size=$(stat -c %s "docs/images/$name.png")
    ((size < 300000)) || echo "make.sh: docs/images/$name.png is $size bytes, over 300 KB" >&2
  done
fi
echo "frames in $out:"
ls "$out"/*.png
