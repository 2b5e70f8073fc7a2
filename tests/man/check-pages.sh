#!/bin/sh
# Every man page of a program has one table of its exit statuses (tbl,
# under EXIT STATUS) and a SEE ALSO that names every program of quorvane
# (the seven, and any other that has a page in man/) and the listing's
# form, quorvane-listing(5); that page's SEE ALSO names every program.
# Prints what is missing; exits 1.
#
#   check-pages.sh SOURCE_DIR
set -eu
man=$1/man
programs="quorvane quorvane-list quorvane-check quorvane-tape quorvane-run quorvane-renumber quorvane-lsp"
for page in "$man"/*.1; do
  name=$(basename "$page" .1)
  case " $programs " in *" $name "*) ;; *) programs="$programs $name" ;; esac
done
bad=0
for page in "$man"/*.1; do
  name=$(basename "$page")
  tables=$(awk '/^\.SH EXIT STATUS/ { on = 1; next } /^\.SH/ { on = 0 } on && /^\.TS/ { n++ } END { print n + 0 }' "$page")
  if [ "$tables" != 1 ]; then
    echo "$name: $tables tables under EXIT STATUS, not one"; bad=1
  fi
  see=$(awk '/^\.SH SEE ALSO/ { on = 1; next } /^\.SH/ { on = 0 } on' "$page")
  for program in $programs; do
    printf '%s\n' "$see" | grep -q "^\.BR $program (1)" || { echo "$name: SEE ALSO does not name $program"; bad=1; }
  done
  printf '%s\n' "$see" | grep -q "^\.BR quorvane-listing (5)" || { echo "$name: SEE ALSO does not name quorvane-listing(5)"; bad=1; }
done
page=$man/quorvane-listing.5
[ -f "$page" ] || { echo "quorvane-listing.5 is missing"; exit 1; }
see=$(awk '/^\.SH SEE ALSO/ { on = 1; next } /^\.SH/ { on = 0 } on' "$page")
for program in $programs; do
  printf '%s\n' "$see" | grep -q "^\.BR $program (1)" || { echo "quorvane-listing.5: SEE ALSO does not name $program"; bad=1; }
done
exit $bad
