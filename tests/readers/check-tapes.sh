#!/bin/bash
# tzxlist and tapeconv, from fuse-emulator-utils, read quorvane's TAP and
# TZX files of a listing:
#  - tzxlist lists, for the TZX, the text block and then two standard speed
#    blocks with a 3000 ms pause; for the TAP, the two blocks; in both the
#    Program header with the name, the auto-start line and the program's
#    length, the data block of that length, and every checksum PASS (it
#    exits 0 on a bad checksum, so its words are what counts);
#  - tapeconv turns the TAP into a TZX whose blocks hold the same bytes as
#    quorvane's own TZX.
#
#   check-tapes.sh QUORVANE LISTING [EXPECTATIONS]
# The line "# quorvane: OPTIONS" of the listing, or of the file
# EXPECTATIONS when one is given, gives the options, if any.
set -u
quorvane=$1 listing=$2 expect=${3:-$2}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
read -r -a options <<<"$(sed -n 's/^# quorvane: //p' "$expect")"

name="" line=""
for ((i = 0; i < ${#options[@]}; i++)); do
  case ${options[i]} in
    -n) name=${options[i + 1]} ;;
    -a) line=${options[i + 1]} ;;
  esac
done

for form in raw tap tzx; do
  t=2; [ $form = raw ] && t=0; [ $form = tap ] && t=1
  "$quorvane" "${options[@]}" -t $t -o "$work/p.$form" "$listing" 2>/dev/null || { echo "quorvane failed"; exit 1; }
done
length=$(wc -c <"$work/p.raw")

fail=0
complain() { echo "$*"; fail=1; }

# One line per block: its type, and its pause when it has one.
blocks() { awk '/^  Block type/ { t = $3 } /^  Pause length/ { t = t " " $3 " ms" } /^--= Block/ && t { print t; t = "" } END { if (t) print t }' "$1"; }

for form in tap tzx; do
  listed="$work/list.$form"
  tzxlist "$work/p.$form" >"$listed" 2>&1 || complain "tzxlist failed on the $form file"
  if [ $form = tzx ]; then
    expected=$'0x30\n0x10 3000 ms\n0x10 3000 ms'
    grep -qxF "  Comment: \"$name\" created by Quorvane 1.1c" "$listed" ||
      complain "tzx: no text block naming \"$name\""
  else
    expected=$'0x10 1000 ms\n0x10 1000 ms'   # tzxlist's pause for TAP blocks
  fi
  [ "$(blocks "$listed")" = "$expected" ] || complain "$form: blocks are not" $expected
  header=$(printf '  Program: "%-10s"' "$name")
  # The auto-start line; in labels mode it is the label's number, unknown here.
  case $line in
    "") ;;
    @*) header="$header LINE " ;;
    *) header="$header LINE $line" ;;
  esac
  grep -q "^$header" "$listed" || complain "$form: no header line '$header'"
  [ -z "$line" ] && grep -q '^  Program: .* LINE' "$listed" && complain "$form: an auto-start line that was not asked for"
  grep -qxF "  Length: $length, includes variable length: 0" "$listed" || complain "$form: header length is not $length"
  grep -qxF "  Datablock length: $length" "$listed" || complain "$form: data block length is not $length"
  [ "$(grep -c '(PASS)' "$listed")" = 2 ] || complain "$form: not two checksums that PASS"
  grep -q FAIL "$listed" && complain "$form: tzxlist reports a failure"
done

if ! tapeconv "$work/p.tap" "$work/conv.tzx" >"$work/tapeconv.out" 2>&1; then
  complain "tapeconv failed: $(cat "$work/tapeconv.out")"
elif ! diff <(perl "$here/tzx-blocks.pl" "$work/p.tzx") <(perl "$here/tzx-blocks.pl" "$work/conv.tzx") >/dev/null; then
  complain "tapeconv's TZX of the TAP holds other blocks than quorvane's TZX"
fi

if [ $fail -ne 0 ]; then
  echo "--- tzxlist of the TZX file:"
  cat "$work/list.tzx"
fi
exit $fail
