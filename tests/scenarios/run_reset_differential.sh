#!/usr/bin/env bash
# The same model, however it was reached: by entering it after a model reset, or by reading its
# solution file over another model or in a new program.
#
#   run_reset_differential.sh HEADLESS WORK_DIR CASE_DIR CASE
#
# CASE_DIR/CASE.a.cmd enters model A (and whatever it asks of it: SOLV, GRID, ...);
# CASE_DIR/CASE.b.cmd enters model B (usually ending with SOLV); CASE_DIR/CASE.read.cmd, when there,
# runs after each read of B's file (listings). Three programs, each in a folder of its own:
#   fresh: RESE, B, SAVE model.sol, heads at fixed points;
#   after: A, RESE, B, SAVE model.sol; then RESE, A, READ of its model.sol, and the read again after
#          a RESE (each read: heads, SAVE, SOLV, heads, SAVE);
#   read:  a new program reads fresh's model.sol and does the same.
# Checked: the two model.sol are equal (the reset leaves nothing of A); the heads read back are the
# heads B printed after its save, before and after SOLV, and the file saved after the read is
# fresh's model.sol; the three reads give the same transcript from the read on and the same files.
# A difference in files is listed by byte (cmp -l: offset, octal bytes).
set -u
headless=${1:?HEADLESS} work=${2:?WORK_DIR} dir=${3:?CASE_DIR} case=${4:?CASE}
# The programs run in folders of their own: relative paths are taken from here.
headless=$(realpath "$headless") dir=$(realpath "$dir")
rm -rf "$work" && mkdir -p "$work/after" "$work/fresh" "$work/read" || exit 2
reset=$'RESE\nY\n'
heads=$'CHEC\nLAYE 1\nHEAD 0 0\nHEAD 37.5 -21.25\nHEAD -123.4 456.7\nHEAD 250 130\nRETU\n'
save() { printf 'SAVE\nS\n%s\n' "$1"; }
# Read n: marked in the transcript; the saved names end in n.
read_b() {
  printf '* read %s\nREAD\nS\nmodel.sol\n' "$1"
  [ -f "$dir/$case.read.cmd" ] && cat "$dir/$case.read.cmd"
  printf '%s' "$heads"
  save "read$1.sol"
  printf 'SOLV\n%s' "$heads"
  save "solved$1.sol"
}
{ cat "$dir/$case.a.cmd"; printf '%s' "$reset"; cat "$dir/$case.b.cmd"; save model.sol
  printf '%s' "$reset"; cat "$dir/$case.a.cmd"; read_b 1; printf '%s' "$reset"; read_b 2; printf 'STOP\n'
} >"$work/after/run.cmd"
{ printf '%s' "$reset"; cat "$dir/$case.b.cmd"; save model.sol; printf '%s' "$heads"; printf 'STOP\n'; } >"$work/fresh/run.cmd"
{ read_b 0; printf 'STOP\n'; } >"$work/read/run.cmd"

run() { (cd "$work/$1" && "$headless" run.cmd </dev/null >transcript.out 2>&1); }
missing() {
  echo "$case: the $1 run saved no $2 (transcript in $work/$1/transcript.out)"
  tail -n 20 "$work/$1/transcript.out"
  exit 1
}
failed=0
differ() {  # file1 file2 what
  if ! cmp -s "$1" "$2"; then
    n=$(cmp -l "$1" "$2" 2>/dev/null | wc -l)
    echo "$case: $3 differ in $n bytes:"
    cmp -l "$1" "$2" 2>&1 | head -n 40
    failed=1
  fi
}
# The heads printed (layer, x, y, head) from line $2 of transcript $1 up to line $3.
heads_of() { awk -v a="$2" -v b="$3" 'NR>=a && NR<=b && /^ +[0-9]+ +[-0-9.E+]+ +[-0-9.E+]+ +[-0-9.E+a-zA-Z]+$/{print}' "$1"; }
# Transcript of read n, its file names made alike.
segment() {
  awk -v m="* read $2" '$0==m{on=1} on&&/^READ$/{r=1} on&&/^RESE$/{exit} on&&/^STOP$/{exit} r{print}' "$1" |
    sed -e 's/^\(read\|solved\)[0-9]\.sol$/\1.sol/'
}

for r in fresh after; do
  run $r
  [ -s "$work/$r/model.sol" ] || missing $r model
done
differ "$work/after/model.sol" "$work/fresh/model.sol" "model B saved after model A and a reset, and model B alone,"
cp "$work/fresh/model.sol" "$work/read/" && run read
for n in 0 1 2; do
  t=$work/read/transcript.out; [ "$n" = 0 ] || t=$work/after/transcript.out
  d=$(dirname "$t")
  [ -s "$d/read$n.sol" ] && [ -s "$d/solved$n.sol" ] || missing "$(basename "$d")" "file after read $n"
done
# (a) Read in a new program: the heads B printed, before and after SOLV; the same bytes saved.
ft=$work/fresh/transcript.out rt=$work/read/transcript.out
saved=$(grep -n '^SOLUTION FILE HAS BEEN WRITTEN' "$ft" | head -n 1 | cut -d: -f1)
solv=$(grep -n '^SOLV$' "$rt" | tail -n 1 | cut -d: -f1)
before=$(heads_of "$ft" "$saved" 999999)
if [ -z "$before" ]; then echo "$case: model B printed no heads"; failed=1; fi
# After SOLV only when B was solved before its save.
parts="1 $solv"; grep -q '^SOLV$' "$dir/$case.b.cmd" && parts="$parts,$solv 999999"
IFS=, read -r -a parts <<<"$parts"
for part in "${parts[@]}"; do
  got=$(heads_of "$rt" $part)
  if [ "$got" != "$before" ]; then
    echo "$case: heads of the file read in a new program (lines $part) differ from those model B printed:"
    diff <(echo "$before") <(echo "$got") | head -n 20
    failed=1
  fi
done
differ "$work/read/read0.sol" "$work/fresh/model.sol" "model B's file, read and saved again in a new program,"
# (b) Read over model A, read after a reset and read in a new program: one transcript, one file.
segment "$work/read/transcript.out" 0 >"$work/read0.txt"
for n in 1 2; do segment "$work/after/transcript.out" $n >"$work/read$n.txt"; done
for n in 1 2; do
  if ! cmp -s "$work/read$n.txt" "$work/read0.txt"; then
    echo "$case: transcript of read $n (1: over model A, 2: after a reset) differs from the read in a new program:"
    diff "$work/read$n.txt" "$work/read0.txt" | head -n 20
    failed=1
  fi
  differ "$work/after/read$n.sol" "$work/read/read0.sol" "the files saved after read $n and in a new program"
  differ "$work/after/solved$n.sol" "$work/read/solved0.sol" "the files solved and saved after read $n and in a new program"
done
[ "$failed" = 0 ] || exit 1
echo "$case: same bytes, heads and transcripts"
