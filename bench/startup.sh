#!/bin/sh
# Start-up cost: nurva-headless on an empty script against a trivial C program, side by side.
# Each round starts each program RUNS times in turn; the figure of each is its fastest round.
#
#   bench/startup.sh [BUILD_DIR] [RUNS] [ROUNDS]      (defaults: build 200 5)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-200}
rounds=${3:-5}
headless=$build/host/nurva-headless
[ -x "$headless" ] || { echo "no $headless: build first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
: >empty.cmd
printf 'int main(void) { return 0; }\n' >trivial.c
cc -O2 trivial.c -o trivial

# Seconds for RUNS starts of the command (nanosecond clock of date).
loop() {
  t0=$(date +%s%N)
  i=0
  while [ $i -lt "$runs" ]; do
    "$@" >/dev/null
    i=$((i + 1))
  done
  t1=$(date +%s%N)
  echo $((t1 - t0))
}

best_a=0
best_b=0
r=0
while [ $r -lt "$rounds" ]; do
  a=$(loop "$headless" empty.cmd)
  b=$(loop ./trivial)
  if [ $best_a -eq 0 ] || [ "$a" -lt $best_a ]; then best_a=$a; fi
  if [ $best_b -eq 0 ] || [ "$b" -lt $best_b ]; then best_b=$b; fi
  r=$((r + 1))
done

awk -v a="$best_a" -v b="$best_b" -v n="$runs" 'BEGIN {
  printf "empty script  %8.3f ms a run\n", a / n / 1e6
  printf "trivial C     %8.3f ms a run\n", b / n / 1e6
  printf "ratio         %8.2f\n", a / b
}'
