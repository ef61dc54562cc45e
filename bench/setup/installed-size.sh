#!/usr/bin/env bash
# What a package list costs a fresh machine. apt's own resolver is run as a simulation (-s) against an
# empty dpkg status, once for a baseline and once for the baseline with the list; the Installed-Size of
# what only the second would install is summed. Nothing is installed. Baselines:
#   minimal  the packages of priority required and important (a debootstrap'd Debian 12)
#   image    a machine image's own list (--image FILE, lines "apt<TAB>name<TAB>version")
#
#   bench/setup/installed-size.sh [--image FILE] [--no-recommends] PACKAGE...
set -euo pipefail
image=
recommends=()
while [ $# -gt 0 ]; do
  case "$1" in
    --image) image=$2; shift ;;
    --no-recommends) recommends=(--no-install-recommends) ;;
    *) break ;;
  esac
  shift
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: > "$scratch/status"
if [ -n "$image" ]; then
  # (only what apt can find from nothing: an image may carry packages of other archives)
  mapfile -t listed < <(awk -F'\t' '$1 == "apt" {sub(/:.*/, "", $2); print $2}' "$image" | sort -u)
  unknown=$({ apt-get -s -o Dir::State::status="$scratch/status" -o Debug::NoLocking=1 install "${listed[@]}" \
    2>&1 || true; } | awk '/^E: Unable to locate package / {print $6}' | sort -u)
  mapfile -t base < <(comm -23 <(printf '%s\n' "${listed[@]}") <(printf '%s\n' $unknown))
else
  mapfile -t base < <(dpkg-query -W -f='${Package} ${Priority}\n' |
    awk '$2 == "required" || $2 == "important" {print $1}' | sort -u)
fi
# name=version of each package apt would install for the given list, from nothing.
resolve() {
  local out
  out=$(apt-get -s -o Dir::State::status="$scratch/status" -o Debug::NoLocking=1 install "$@" 2>&1) ||
    { echo "$out" | tail -5 >&2; return 1; }
  awk '/^Inst / {name = $2; sub(/:.*/, "", name); v = $3; gsub(/[()]/, "", v); print name "=" v}' <<< "$out" | sort
}
resolve "${base[@]}" > "$scratch/base"
resolve "${recommends[@]}" "${base[@]}" "$@" > "$scratch/with"
comm -13 "$scratch/base" "$scratch/with" > "$scratch/added"
total=0
while IFS= read -r pv; do
  size=$(apt-cache show --no-all-versions "$pv" 2>/dev/null | awk '/^Installed-Size:/ && !n {print $2; n = 1}')
  total=$((total + ${size:-0}))
done < "$scratch/added"
echo "$(wc -l < "$scratch/added") packages beyond the baseline's $(wc -l < "$scratch/base"), $((total / 1024)) MiB installed"
