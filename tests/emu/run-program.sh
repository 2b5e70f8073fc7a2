#!/bin/bash
# Converts a listing with quorvane, loads the tape on the emulated Spectrum
# and compares what the screen shows with what the listing expects.
#
#   run-program.sh QUORVANE SPECCY_RUN LISTING tap|tzx [EXPECTATIONS]
#
# The expectations are comment lines of the listing itself (quorvane skips
# lines that begin with '#'), or of the file EXPECTATIONS when one is given:
#   # quorvane: OPTIONS    options for quorvane besides -o
#   # type: TEXT           typed after loading, then ENTER (one per line)
#   # mem: ADDR BYTES      bytes expected in memory at ADDR, in hexadecimal
#   #|ROW                  the screen, row by row from the top; rows left out
#                          at the bottom must be empty
set -u
quorvane=$1 run=$2 listing=$3 form=$4 expect=${5:-$3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

read -r -a options <<<"$(sed -n 's/^# quorvane: //p' "$expect")"
run_args=()
while IFS= read -r text; do run_args+=(--type "$text"); done < <(sed -n 's/^# type: //p' "$expect")
sed -n 's/^#|//p' "$expect" >"$work/expected"
while read -r addr bytes; do
  run_args+=(--dump-mem "$addr" "$(wc -w <<<"$bytes")")
  echo "mem $addr: ${bytes^^}" >>"$work/expected"
done < <(sed -n 's/^# mem: //p' "$expect")

tape="$work/program.$form"
if ! "$quorvane" "${options[@]}" -o "$tape" "$listing" 2>"$work/quorvane.err"; then
  echo "quorvane failed on $listing:"
  cat "$work/quorvane.err"
  exit 1
fi

"$run" "$tape" "${run_args[@]}" >"$work/screen"
status=$?
if [ $status -ne 0 ]; then
  echo "speccy-run ended with status $status; the screen:"
  cat "$work/screen"
  exit 1
fi
if ! diff -u "$work/expected" "$work/screen"; then
  echo "the screen differs from what $expect expects (- expected, + shown)"
  exit 1
fi
