#!/bin/sh
# Typing and solving maps of 30 to 300 zones of 48 sides with two builds of the headless host, side by
# side: user time (s) of each run, the best of RUNS (default 3).
#
#   [RUNS=n] sh bench/zones_typed.sh NEW/host/nurva-headless OLD/host/nurva-headless [ZONES...]
#
# The map: zones in rows of ten, each a square of 100 m whose sides are cut into twelve (48 sides),
# the neighbours' shared corners copied by each polygon as a map exported polygon by polygon carries
# them; every second zone of another conductivity; uniform flow and a reference point; SOLV (the
# solve is refused past the element limit from about 70 zones on: what is timed is the typing, the
# zones' doublets and the layout checks before it).
set -eu
new=$(realpath "${1:?new build's nurva-headless}")
old=$(realpath "${2:?old build's nurva-headless}")
shift 2
counts=${*:-30 60 100 150 200 300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

model() {
  awk -v n="$1" 'BEGIN {
    print "AQUI"; print "PERM 10"; print "THIC 20"; print "BASE 0"
    for (z = 0; z < n; z++) {
      x0 = (z % 10) * 100; y0 = int(z / 10) * 100
      print "POLY"; printf "INPUT Z%d\n", z + 1
      for (k = 0; k < 12; k++) printf "%.4f %.4f\n", x0 + k * 100 / 12, y0
      for (k = 0; k < 12; k++) printf "%.4f %.4f\n", x0 + 100, y0 + k * 100 / 12
      for (k = 0; k < 12; k++) printf "%.4f %.4f\n", x0 + 100 - k * 100 / 12, y0 + 100
      for (k = 0; k < 12; k++) printf "%.4f %.4f\n", x0, y0 + 100 - k * 100 / 12
      print "RETU"
      printf "PERM %.1f %.1f %d\n", x0 + 50, y0 + 50, (z % 2 == 0) ? 5 : 20
    }
    print "RETU"; print "GIVE"; print "UNIF 1 0"; print "RETU"
    print "REFE"; print "-3000 0 50"; print "RETU"; print "SOLV"; print "STOP"
  }'
}

# User seconds of one run (the best of three).
timed() {
  best=""
  for _ in $(seq "${RUNS:-3}"); do
    (cd "$work" && /usr/bin/time -f %U -o "$work/t" "$1" "$2" >/dev/null 2>&1 </dev/null) || true
    t=$(cat "$work/t" | tail -1)
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (a == "" || b < a) ? b : a }')
  done
  echo "$best"
}

printf '%6s %6s %10s %10s %7s\n' zones sides "new (s)" "old (s)" ratio
for n in $counts; do
  model "$n" > "$work/m$n.cmd"
  a=$(timed "$new" "$work/m$n.cmd")
  b=$(timed "$old" "$work/m$n.cmd")
  awk -v n="$n" -v a="$a" -v b="$b" 'BEGIN { printf "%6d %6d %10.2f %10.2f %7.2f\n", n, 48 * n, a, b, (b > 0 ? a / b : 0) }'
done
