#!/bin/bash
# Converts each case of a reports corpus file as line 10 of a program,
# loads it on the emulated Spectrum, runs it, and compares the code of the
# report it ends with against the case's verdict (run:K for K Invalid
# colour, run:0 for 0 OK).
#
#   run-reports.sh QUORVANE QUORVANE_RUN ROM REPORTS_TSV
set -u
quorvane=$1 run=$2 rom=$3 cases=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0 count=0
while IFS=$'\t' read -r verdict text; do
  case $verdict in '#'* | '') continue ;; esac
  if ! printf '10 %s\n' "$text" | "$quorvane" -t 1 -o "$work/t.tap" - 2>"$work/err"; then
    echo "quorvane refused: $text"
    cat "$work/err"
    exit 1
  fi
  report=$("$run" --rom "$rom" -k 'run\n' "$work/t.tap" 2>&1 </dev/null | head -n 1)
  got="run:${report%% *}"
  case $report in *', 10:'*) ;; *) got="'$report'" ;; esac
  if [ "$got" != "$verdict" ]; then
    echo "$text: expected $verdict, the ROM says $got"
    failed=1
  fi
  count=$((count + 1))
done <"$cases"
if [ $count -eq 0 ]; then
  echo "no case in $cases"
  exit 1
fi
echo "$count cases run"
exit $failed
