#!/usr/bin/env bash
# Saves a frame of every screen into docs/screens with the headless runner: ./docs/screens/make.sh [BINARY]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/ci/quiltra}
mkdir -p docs/screens/.menu docs/screens/.look
for script in docs/screens/*.qts; do
  "$bin" --headless --script "$script" --data-dir "$(mktemp -d)" --seed 7 --fresh > /dev/null ||
    echo "make.sh: $script did not run clean; look at its frames" >&2
done
# The menu's panels: one sheet per language, frames at half size in the order menu.qts takes them.
for lang in en fr de ru vi zh-CHS; do
  montage docs/screens/.menu/"$lang"_*.png -tile 7x1 -geometry 360x640+6+6 -background '#D9D2C6' \
    docs/screens/menu_"$lang".png
done
rm -rf docs/screens/.menu
# The play screens: one sheet per screen, its frames in the six languages side by side.
for screen in 1_sizes 2_play 3_options 3_buy 4_solved 5_rate 6_pattern 7_pattern_solved; do
  frames=()
  for lang in en fr de ru vi zh-CHS; do frames+=(docs/screens/.look/"$lang"_"$screen".png); done
  montage "${frames[@]}" -tile 6x1 -geometry 360x640+4+4 -background '#D9D2C6' \
    docs/screens/look_"${screen#*_}".png
done
rm -rf docs/screens/.look
# The tile faces and buttons as seen, in greyscale and with deuteranopia.
/usr/bin/python3 scripts/contrast.py --sheet docs/screens/contrast.png
ls docs/screens/*.png
