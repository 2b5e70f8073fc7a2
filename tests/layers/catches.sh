#!/bin/sh
# check-includes.sh must catch what it is there for: a tree like ours with
# one include of front/ in translate/ and one in a folder of no row.
#
#   catches.sh SOURCE_DIR
set -eu
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs" "$work/src/translate" "$work/src/stray" "$work/include"
cp "$root/docs/architecture.md" "$work/docs/"
printf '#include "translate/encode.h"\n#include "core/chars.h"\n#include "front/options.h"\n' >"$work/src/translate/bad.cpp"
printf '#include "core/chars.h"\n' >"$work/src/stray/x.cpp"
if out=$(sh "$(dirname "$0")/check-includes.sh" "$work"); then
  echo "check-includes.sh passed a tree that breaks the layer order"; exit 1
fi
expected='src/stray/x.cpp:1: src/stray has no row in the table "Who includes whom" of docs/architecture.md
src/translate/bad.cpp:3: translate includes "front/options.h", against the layer order: translate may include core'
[ "$out" = "$expected" ] || { printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$out"; exit 1; }
