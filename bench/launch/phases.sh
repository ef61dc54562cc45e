#!/usr/bin/env bash
# Where a warm start's time goes, beside the bare SDL window (as it is, and bare-fair: opened as the
# game opens its display): each program runs with phases.so
# preloaded (see phases.c), on an Xvfb display of its own under one session bus, rounds
# interleaved and 0.7 s apart (starts back to back make SDL's video start wait for the X server's
# clean-up of the last one). Each game gets a data folder of its own, filled by one start left out.
# Prints the median milliseconds since exec at each phase (and CPU ms, minor faults).
#
#   bench/launch/phases.sh [--rounds N] GAME [GAME...]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rounds=9
games=()
while (($#)); do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    -h | --help) sed -n '2,8p' "$0"; exit 0 ;;
    *) games+=("$1"); shift ;;
  esac
done
((${#games[@]} > 0)) || { echo "usage: $0 [--rounds N] GAME [GAME...]" >&2; exit 2; }
for g in "${games[@]}"; do [[ -x $g ]] || { echo "no game binary at $g" >&2; exit 1; }; done

work=$(mktemp -d "${TMPDIR:-/tmp}/quiltra-phases.XXXXXX")
cc -O2 -Wall -Wextra -shared -fPIC -o "$work/phases.so" "$here/phases.c" -ldl
cc -O2 -Wall -Wextra -DPHASES_LAUNCHER -o "$work/phases" "$here/phases.c"
# shellcheck disable=SC2046  # pkg-config prints several words on purpose
cc -O2 -Wall -Wextra -o "$work/bare_sdl" "$here/bare_sdl.c" $(pkg-config --cflags --libs sdl2)

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
read -r -t 20 -u "$fd" number || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number" PHASES_OUT="$work/phases.txt"

cat >"$work/rounds.sh" <<INNER
set -u
for ((i = 0; i < ${#games[@]}; i++)); do
  timeout 5 "\${games[i]}" --data-dir "$work/data\$i" --seed 1 >/dev/null 2>&1
done
for ((r = 0; r < $rounds; r++)); do
  for ((i = 0; i < ${#games[@]}; i++)); do
    PHASES_NAME="game\$i" LD_PRELOAD="$work/phases.so" "$work/phases" --exec "\${games[i]}" \
      --data-dir "$work/data\$i" --seed 1 >/dev/null 2>&1
    sleep 0.7
  done
  PHASES_NAME=bare LD_PRELOAD="$work/phases.so" "$work/phases" --exec "$work/bare_sdl" >/dev/null 2>&1
  sleep 0.7
  PHASES_NAME=bare-fair LD_PRELOAD="$work/phases.so" "$work/phases" --exec "$work/bare_sdl" \
    --game-input-method >/dev/null 2>&1
  sleep 0.7
done
INNER
for ((i = 0; i < ${#games[@]}; i++)); do mkdir -p "$work/data$i"; done
games_list=$(printf '%q ' "${games[@]}")
dbus-run-session -- bash -c "games=($games_list); source $work/rounds.sh" 2>/dev/null

for ((i = 0; i < ${#games[@]}; i++)); do echo "game$i: ${games[i]}"; done
/usr/bin/python3 - "$work/phases.txt" <<'PY'
import re, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name = line.split()[0]
    rows.setdefault(name, []).append(
        {m[1]: (float(m[2]), float(m[3]), int(m[4]))
         for m in re.finditer(r"(\w+)=([\d.]+)/([\d.]+)/(\d+)", line)})
order = ["loaded", "video", "window", "renderer", "font", "drawing", "present", "shown"]
print("median ms since exec (CPU ms, faults) over %s rounds" % min(len(v) for v in rows.values()))
for name, marks in rows.items():
    cells = []
    for k in order:
        got = [m[k] for m in marks if k in m]
        if len(got) * 2 < len(marks):
            cells.append("%s -" % k)
            continue
        cells.append("%s %.1f (%.1f, %d)" % (k, statistics.median(g[0] for g in got),
                                             statistics.median(g[1] for g in got),
                                             int(statistics.median(g[2] for g in got))))
    print(name + ": " + "  ".join(cells))
PY
echo "raw lines in $work/phases.txt"
