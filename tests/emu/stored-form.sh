#!/bin/bash
# Converts each case of a stored-form corpus file as line 10 of a program,
# loads it on the emulated Spectrum, runs it, and compares the report with
# the case's verdict: run-ok for 0 OK, run-error for C Nonsense in BASIC.
#
#   stored-form.sh QUORVANE QUORVANE_RUN ROM STORED_TSV
set -u
quorvane=$1 run=$2 rom=$3 cases=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

texts=() verdicts=() tapes=()
while IFS=$'\t' read -r verdict text; do
  case $verdict in '#'* | '') continue ;; esac
  n=${#texts[@]}
  if ! printf '10 %s\n' "$text" | "$quorvane" -t 1 -o "$work/$n.tap" - 2>"$work/err"; then
    echo "quorvane refused: $text"
    cat "$work/err"
    exit 1
  fi
  texts+=("$text") verdicts+=("$verdict") tapes+=("$work/$n.tap")
done <"$cases"
if [ ${#texts[@]} -eq 0 ]; then
  echo "no case in $cases"
  exit 1
fi

failed=0
for i in "${!texts[@]}"; do
  report=$("$run" --rom "$rom" -k 'run\n' "${tapes[$i]}" 2>&1)
  case $report in
    '0 OK, 10:'*) got=run-ok ;;
    'C Nonsense in BASIC, 10:'*) got=run-error ;;
    *) got="'$report'" ;;
  esac
  if [ "$got" != "${verdicts[$i]}" ]; then
    echo "${texts[$i]}: expected ${verdicts[$i]}, the ROM says $got"
    failed=1
  fi
done
echo "${#texts[@]} cases run"
exit $failed
