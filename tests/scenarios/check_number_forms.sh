#!/bin/bash
# check_number_forms.sh SOURCE_DIR: every number the program prints for a user reads in Python's
# float(), numpy and pandas, so no printed number carries a Fortran D exponent ("1.41421D+01").
#  1. The transcripts kept in the tree: the worked examples and the scenarios (their lines less the
#     echoes of their command files) and the echo and log files the scenarios keep (NAME.expect/,
#     less the layout exports, whose records keep the letter D for their readers).
#  2. The sources: the D forms (FmtD, the letter D given to an edit form, "D" forms of EditReal) are
#     written only by the layout export (engine/shell/posform.cpp) and the edit forms themselves.
set -u
src=${1:?usage: check_number_forms.sh SOURCE_DIR}
export LC_ALL=C
number='(^|[^A-Za-z0-9_.])[-+]?[0-9]*\.?[0-9]+[Dd][-+]?[0-9]+([^A-Za-z0-9_.]|$)'
failed=0

# One awk over the pairs (command file, transcript); echoes of the command file are the user's own
# text (trailing blanks and CR aside).
pairs=()
for out in "$src"/examples/*.out "$src"/tests/scenarios/*.out; do
  [ -f "${out%.out}.cmd" ] && pairs+=("${out%.out}.cmd" "$out")
done
found=$(awk -v number="$number" '
  FNR == 1 { part++; if (part % 2 == 1) delete echo; shown = 0 }
  { sub(/[ \t\r]+$/, "") }
  part % 2 == 1 { echo[$0] = 1; next }
  $0 ~ number && !($0 in echo) && shown++ < 5 { print FILENAME ":" FNR ": " $0 }' "${pairs[@]}")
if [ -n "$found" ]; then
  echo "printed numbers with D exponents:"; echo "${found//"$src"\//}"
  failed=1
fi

for kept in "$src"/tests/scenarios/*.expect/*; do
  case "$kept" in *.lay) continue ;; esac
  if grep -qIE "$number" "$kept"; then
    echo "${kept#"$src"/}: printed numbers with D exponents:"; grep -nE "$number" "$kept" | head -5
    failed=1
  fi
done

calls=$(grep -rnE "FmtD[0-9]*\(|'D'\)|EditReal\(\"[0-9]*P?D" "$src"/engine "$src"/host "$src"/gui \
          --include=*.cpp --include=*.hpp |
        grep -vE '^[^:]*/engine/shell/(editform\.(cpp|hpp)|posform\.cpp):')
calls=$(echo "$calls" | grep -vE "answer [!=]= 'D'|first == 'D'|text\[i\] == 'D'" | grep -v '^$')
if [ -n "$calls" ]; then
  echo "D forms written outside the layout export:"; echo "$calls"
  failed=1
fi

[ $failed -eq 0 ] && echo "no printed number carries a D exponent"
exit $failed
