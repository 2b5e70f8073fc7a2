#!/bin/sh
# Holds every #include "folder/..." of src/ to the layer order that the
# table "Who includes whom" of docs/architecture.md gives: a folder includes
# its own headers, the public headers quorvane/*.h, and the folders of its
# row, nothing else; a folder without a row is an error too, and the
# public header includes nothing of src/.  Prints each breach and exits 1.
#
#   check-includes.sh SOURCE_DIR
set -eu
root=$1
awk -v root="$root" '
  # The table: rows "| `folder`, `folder` | a, b, c |" under the heading.
  FNR == 1 { file++ }
  file == 1 {
    if ($0 ~ /^#+ Who includes whom/) { in_table = 1; next }
    if (in_table && $0 ~ /^#/) in_table = 0
    if (!in_table || $0 !~ /^\| *`/) next
    split($0, cell, "|")
    gsub(/[` ]/, "", cell[2]); gsub(/[` ]/, "", cell[3])
    n = split(cell[2], folders, ",")
    for (i = 1; i <= n; i++) allowed[folders[i]] = "," cell[3] ","
    next
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    target = $0
    sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    path = FILENAME; sub("^" root "/", "", path)
    if (path ~ /^include\//) {
      if (target ~ /^quorvane\//) next
      printf "%s:%d: the public header includes \"%s\"; it may include only the standard library and the public headers\n", path, FNR, target
      bad = 1; next
    }
    folder = path; sub(/^src\//, "", folder); sub(/\/.*$/, "", folder)
    if (!(folder in allowed)) {
      printf "%s:%d: src/%s has no row in the table \"Who includes whom\" of docs/architecture.md\n", path, FNR, folder
      bad = 1; next
    }
    to = target; if (to !~ /\//) next  # a header beside the file
    sub(/\/.*$/, "", to)
    if (to == folder || target ~ /^quorvane\/[a-z_]+\.h$/ || index(allowed[folder], "," to ",")) next
    list = allowed[folder]; gsub(/^,|,$/, "", list); gsub(/,/, ", ", list)
    printf "%s:%d: %s includes \"%s\", against the layer order: %s may include %s\n", path, FNR, folder, target, folder, (list == "" ? "only its own headers" : list)
    bad = 1
  }
  END { exit bad }
' "$root/docs/architecture.md" $(find "$root/src" "$root/include" -name '*.h' -o -name '*.cpp' | sort)
