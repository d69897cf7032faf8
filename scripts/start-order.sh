#!/usr/bin/env bash
# Writes app/start-order.txt: the program's own functions that a headless start runs (a first
# start on an empty data folder, then a returning player's start on the folder it left): first
# those that run before main (the static registration), then the rest, each part sorted by name
# so that the list changes only where the start does. The released program's link lays these
# functions out side by side at the front of its code in that order (app/CMakeLists.txt). The
# list only orders the code: a function missing from it still links, after the listed ones. Make
# it again after work that changes much of what a start runs:
#   make build && scripts/start-order.sh && make build
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PROGRAM=$BUILD/app/supermarket
if ! command -v valgrind >/dev/null; then
  echo "start-order: valgrind is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
if [ ! -x "$PROGRAM" ]; then
  echo "start-order: no program at $PROGRAM (run make build first)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  valgrind -q --tool=callgrind --demangle=no --compress-strings=no --compress-pos=no --dump-before=main \
    --callgrind-out-file="$work/$1.out" "$PROGRAM" --headless --seconds 0.01 --consent accept \
    --data-dir "$work/data" >"$work/$1.log" 2>&1 || { cat "$work/$1.log" >&2; exit 1; }
}
run first
run returning
# Callgrind writes what ran before main to <file>.1 and the rest to <file>.
functions() {
  awk -v program="$(realpath "$PROGRAM")" '
    /^ob=/ { object = substr($0, 4); next }
    /^fn=/ { if (object == program && $0 !~ /^fn=(\(|0x)/) print substr($0, 4) }
  ' "$@" | LC_ALL=C sort -u
}
functions "$work/first.out.1" "$work/returning.out.1" >"$work/before-main.txt"
functions "$work/first.out" "$work/returning.out" | LC_ALL=C comm -23 - "$work/before-main.txt" >"$work/after.txt"
cat "$work/before-main.txt" "$work/after.txt" >"$work/order.txt"
if [ ! -s "$work/order.txt" ]; then
  echo "start-order: callgrind reported none of the program's functions" >&2
  exit 1
fi
mv "$work/order.txt" app/start-order.txt
echo "start-order: $(wc -l <app/start-order.txt) functions in app/start-order.txt"
