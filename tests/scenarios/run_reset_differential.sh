#!/usr/bin/env bash
# The same model saves the same bytes however it was reached: model B entered after model A and a
# model reset must give the solution file that model B gives after a bare reset in a new program.
#
#   run_reset_differential.sh HEADLESS WORK_DIR CASE_DIR CASE
#
# CASE_DIR/CASE.a.cmd enters model A (and whatever it asks of it: SOLV, GRID, ...);
# CASE_DIR/CASE.b.cmd enters model B (usually ending with SOLV). Each program runs in a folder of its
# own; the files must be equal, and a difference is listed by byte (cmp -l: offset, octal bytes).
set -u
headless=${1:?HEADLESS} work=${2:?WORK_DIR} dir=${3:?CASE_DIR} case=${4:?CASE}
# The programs run in folders of their own: relative paths are taken from here.
headless=$(realpath "$headless") dir=$(realpath "$dir")
rm -rf "$work" && mkdir -p "$work/after" "$work/fresh" || exit 2
save=$'SAVE\nS\nmodel.sol\nSTOP\n'
{ cat "$dir/$case.a.cmd"; printf 'RESE\nY\n'; cat "$dir/$case.b.cmd"; printf '%s' "$save"; } >"$work/after/run.cmd"
{ printf 'RESE\nY\n'; cat "$dir/$case.b.cmd"; printf '%s' "$save"; } >"$work/fresh/run.cmd"
for run in after fresh; do
  (cd "$work/$run" && "$headless" run.cmd </dev/null >transcript.out 2>&1)
  if [ ! -s "$work/$run/model.sol" ]; then
    echo "$case: the $run run saved no model (transcript in $work/$run/transcript.out)"
    tail -n 20 "$work/$run/transcript.out"
    exit 1
  fi
done
if ! cmp -s "$work/after/model.sol" "$work/fresh/model.sol"; then
  n=$(cmp -l "$work/after/model.sol" "$work/fresh/model.sol" 2>/dev/null | wc -l)
  echo "$case: model B saved after model A and a reset differs from model B alone in $n bytes:"
  cmp -l "$work/after/model.sol" "$work/fresh/model.sol" 2>&1 | head -n 40
  exit 1
fi
echo "$case: same bytes"
