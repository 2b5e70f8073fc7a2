#!/bin/bash
# Converts a listing with quorvane, runs the tape with quorvane-run and
# compares what the screen shows with what the listing expects.
#
#   run-program.sh QUORVANE QUORVANE_RUN ROM opense|genuine LISTING tap|tzx [EXPECTATIONS]
#
# The expectations are comment lines of the listing itself (quorvane skips
# lines that begin with '#'), or of the file EXPECTATIONS when one is given:
#   # quorvane: OPTIONS    options for quorvane besides -o
#   # type: TEXT           typed after loading, then ENTER (one per line)
#   # mem: ADDR BYTES      bytes expected in memory at ADDR, in hexadecimal
#   #|ROW                  the screen as OpenSE shows it, row by row from the
#                          top, trailing spaces cut; rows left out at the
#                          bottom must be empty (compare-screen.sh puts them
#                          in the genuine ROM's words)
set -u
quorvane=$1 run=$2 rom=$3 kind=$4 listing=$5 form=$6 expect=${7:-$5}
here=$(dirname "$0")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

read -r -a options <<<"$(sed -n 's/^# quorvane: //p' "$expect")"
run_args=()
while IFS= read -r text; do run_args+=(-k "$text\\n"); done < <(sed -n 's/^# type: //p' "$expect")
sed -n 's/^#|//p' "$expect" >"$work/expected"
mem=$(sed -n 's/^# mem: //p' "$expect")
[ -n "$mem" ] && run_args+=(--snapshot "$work/state.sna")

tape="$work/program.$form"
if ! "$quorvane" "${options[@]}" -o "$tape" "$listing" 2>"$work/quorvane.err"; then
  echo "quorvane failed on $listing:"
  cat "$work/quorvane.err"
  exit 1
fi

"$run" --rom "$rom" --text "${run_args[@]}" "$tape" >"$work/screen" 2>"$work/report"
status=$?
report=$(head -n 1 "$work/report")
if [ $status -gt 1 ] || [[ $report == still* || $report == waiting* ]]; then
  echo "quorvane-run ended with status $status: $(cat "$work/report")"
  cat "$work/screen"
  exit 1
fi
: >"$work/mem.expected"
: >"$work/mem.shown"
while read -r addr bytes; do
  [ -z "$addr" ] && continue
  echo "mem $addr: ${bytes^^}" >>"$work/mem.expected"
  # A .sna file is a 27-byte header and the 48K of RAM from 16384 on.
  echo "mem $addr: $(od -An -tx1 -v -j $((27 + addr - 16384)) -N "$(wc -w <<<"$bytes")" "$work/state.sna" | xargs | tr a-f A-F)" \
    >>"$work/mem.shown"
done <<<"$mem"
bash "$here/compare-screen.sh" "$kind" "$work/expected" "$work/screen" "$report" "$work/mem.expected" "$work/mem.shown"
