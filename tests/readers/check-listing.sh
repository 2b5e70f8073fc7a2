#!/bin/bash
# listbasic, the lister of fuse-emulator-utils, must list quorvane's TAP and
# TZX files of a numbered listing with the line numbers, keywords and text
# that were typed.
#
#   check-listing.sh QUORVANE LISTING [EXPECTATIONS]
# The line "# quorvane: OPTIONS" of the listing, or of the file
# EXPECTATIONS when one is given, gives the options, if any.
set -u
quorvane=$1 listing=$2 expect=${3:-$2}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
read -r -a options <<<"$(sed -n 's/^# quorvane: //p' "$expect")"

perl "$here/normalise-listing.pl" --typed "$listing" >"$work/typed" || exit 1
fail=0
for form in tap tzx; do
  "$quorvane" "${options[@]}" -o "$work/p.$form" "$listing" 2>/dev/null || { echo "quorvane failed"; exit 1; }
  if ! listbasic "$work/p.$form" >"$work/listed.$form"; then
    echo "listbasic failed on the $form file"
    fail=1
    continue
  fi
  perl "$here/normalise-listing.pl" --listed "$work/listed.$form" >"$work/norm.$form"
  if ! diff -u "$work/typed" "$work/norm.$form"; then
    echo "listbasic's listing of the $form file differs from the typed one (- typed, + listed):"
    cat "$work/listed.$form"
    fail=1
  fi
done
exit $fail
