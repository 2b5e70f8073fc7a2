#!/bin/bash
# A program renumbered runs as it did: the listing is converted and run on
# the emulated Spectrum as it is, renumbered, written in labels mode and, for
# a labels-mode listing, written with numbers; every run must leave the
# screen the first one left, the line number of the final report excepted,
# which must be the new number of the line it named.
#
#   emu-behaviour.sh QUORVANE RENUMBER RUNNER ROM genuine|opense LISTING [EXPECTATIONS]
#
# The listing's options and typed commands are its "# quorvane: OPTIONS" and
# "# type: TEXT" comments (or those of EXPECTATIONS), as tests/emu reads them;
# a program that prints a line number of its own says so with
# "# shows a line number behind: TEXT", and the number behind TEXT on the
# screen is taken to its new number too; one that LISTs its lines says
# "# shows listed lines", and the number that begins a row is taken so.
set -u
moved=
quorvane=$1 renumber=$2 runner=$3 rom=$4 kind=$5 listing=$6 expect=${7:-$6}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "$listing ($kind ROM): $*"
  exit 1
}

# The one place that knows the emulator's command line: quorvane-run types
# each command when the program waits (keywords by their keys on the
# Sinclair ROM), and the screen is kept as its rows with trailing spaces
# and empty rows at the bottom cut.  A report ends the run (status 0 or 1).
run_tape() {
  local args=(--rom "$rom" --text)
  while IFS= read -r text; do args+=(-k "$text\\n"); done < <(sed -n 's/^# type: //p' "$expect")
  "$runner" "${args[@]}" "$1" 2>"$work/report" | sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
  [ "${PIPESTATUS[0]}" -le 1 ] || { cat "$work/report"; return 1; }
}

# Converts a listing with the options of its first line (quorvane-list's
# options line), runs it and keeps the screen.
convert_and_run() {
  local listing=$1 screen=$2 options
  read -r -a options <<<"$(sed -n '1s/^# quorvane //p' "$listing")"
  "$quorvane" "${options[@]}" -o "$work/program.tap" "$listing" 2>"$work/quorvane.err" ||
    fail "quorvane failed on $listing: $(cat "$work/quorvane.err")"
  run_tape "$work/program.tap" >"$screen" || fail "the emulator failed: $(cat "$screen")"
}

# The line numbers of a numbered listing, in order.
numbers_of() { sed -n 's/^[[:space:]]*\([0-9][0-9]*\).*/\1/p' "$1"; }

# The screen with the report's line number taken from old to new; the old
# numbers are those of $1 in order, or the list in $OLD_ORDER.
report_renumbered() {
  local map shown
  map=$(paste -d' ' <(if [ -n "${OLD_ORDER:-}" ]; then tr ' ' '\n' <<<"$OLD_ORDER"; else numbers_of "$1"; fi) \
    <(numbers_of "$2") | tr '\n' ' ')
  shown=$(sed -n 's/^# shows a line number behind: //p' "$expect")
  listed=$(grep -c '^# shows listed lines' "$expect")
  awk -v map="$map" -v shown="$shown" -v listed="$listed" '
    BEGIN { n = split(map, m, " "); for (i = 1; i < n; i += 2) to[m[i]] = m[i + 1] }
    { rows[NR] = $0 }
    # A line that LIST shows: its number right-aligned as the ROM prints it.
    listed > 0 && match($0, /^ *[0-9]+/) {
      number = substr($0, 1, RLENGTH); sub(/^ */, "", number)
      if (number in to) rows[NR] = sprintf("%" RLENGTH "s", to[number]) substr($0, RLENGTH + 1)
    }
    shown != "" && (at = index($0, shown)) {
      rest = substr($0, at + length(shown))
      if (match(rest, /^ *[0-9]+/)) {
        number = substr(rest, 1, RLENGTH); sub(/^ */, "", number)
        if (number in to) rows[NR] = substr($0, 1, at - 1) shown substr(rest, 1, RLENGTH - length(number)) to[number] substr(rest, RLENGTH + 1)
      }
    }
    END {
      last = NR; while (last > 0 && rows[last] == "") last--
      if (match(rows[last], /[0-9]+:[0-9]+$/)) {
        split(substr(rows[last], RSTART), p, ":")
        if (p[1] in to) rows[last] = substr(rows[last], 1, RSTART - 1) to[p[1]] ":" p[2]
      }
      for (i = 1; i <= NR; i++) print rows[i]
    }' "$3"
}

same_screen() {
  diff -u "$1" "$2" >"$work/diff" || fail "$3 changed the screen (- before, + after):
$(cat "$work/diff")"
}

# The listing with quorvane-list's options line in front, which the
# renumberer reads and rewrites like the program.
{ echo "# quorvane $(sed -n 's/^# quorvane: //p' "$expect")"; cat "$listing"; } >"$work/listing.bas"
convert_and_run "$work/listing.bas" "$work/before"

if grep -q '^# quorvane .*-l' "$work/listing.bas"; then
  "$renumber" --to-numbers "$work/listing.bas" >"$work/numbered.bas" || fail "--to-numbers failed"
  convert_and_run "$work/numbered.bas" "$work/numbered"
  same_screen "$work/before" "$work/numbered" "--to-numbers"
  cp "$work/numbered.bas" "$work/listing.bas"
fi

"$renumber" -s 1000 -i 7 "$work/listing.bas" >"$work/renumbered.bas"
[ $? -le 2 ] || fail "renumbering failed"
convert_and_run "$work/renumbered.bas" "$work/renumbered"
report_renumbered "$work/listing.bas" "$work/renumbered.bas" "$work/before" >"$work/expected"
same_screen "$work/expected" "$work/renumbered" "renumbering"

# Lines moved to the end: the first block (not from the program's first
# line) whose move makes no line run on into another, as the renumberer
# warns; a subroutine, say.  A program that LISTs itself shows the move,
# and is not moved.
numbers=($(numbers_of "$work/listing.bas"))
grep -q '^# shows listed lines' "$expect" && numbers=()
try_move() {  # FIRST LAST: 0 when the move was made and run
  "$renumber" --move "$1-$2" --to 9999 "$work/listing.bas" >"$work/moved.bas" 2>"$work/moved.err" || return 1
  grep -q 'runs on into' "$work/moved.err" && return 1
  convert_and_run "$work/moved.bas" "$work/moved"
  OLD_ORDER=$(printf '%s\n' "${numbers[@]}" | awk -v a="$1" -v b="$2" '
    $1 < a || $1 > b { print } $1 >= a && $1 <= b { block = block $1 "\n" } END { printf "%s", block }' | tr '\n' ' ') \
    report_renumbered "$work/listing.bas" "$work/moved.bas" "$work/before" >"$work/expected"
  same_screen "$work/expected" "$work/moved" "moving lines $1 to $2 to the end"
  moved=" and lines $1 to $2 moved"
}
for ((a = 1; a < ${#numbers[@]} && ${#moved} == 0; a++)); do
  for ((b = a; b < ${#numbers[@]} - 1; b++)); do
    try_move "${numbers[a]}" "${numbers[b]}" && break
  done
done

"$renumber" --to-labels "$work/listing.bas" >"$work/labels.bas"
[ $? -le 2 ] || fail "--to-labels failed"
grep -q '^# quorvane -l -s' "$work/labels.bas" || fail "--to-labels found the lines unevenly numbered"
convert_and_run "$work/labels.bas" "$work/labels"
same_screen "$work/before" "$work/labels" "--to-labels"
echo "$listing: the same screen renumbered, in labels mode and back${moved:-}"
