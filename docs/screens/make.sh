#!/usr/bin/env bash
# Saves a frame of every screen into docs/screens with the headless runner: ./docs/screens/make.sh [BINARY]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/ci/quiltra}
for script in docs/screens/*.qts; do
  "$bin" --headless --script "$script" --data-dir "$(mktemp -d)" --seed 7 --fresh > /dev/null
done
ls docs/screens/*.png
