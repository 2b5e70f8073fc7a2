#!/bin/sh
# Installs the build into a fresh prefix, checks that every program and its
# man page are there, builds a small program of another project against the
# installed package (find_package(quorvane), the target quorvane::quorvane)
# and checks that it converts the shipped example into the same tape as the
# quorvane program.
#
#   consumer-test.sh BUILD_DIR SOURCE_DIR QUORVANE
set -eu
build=$1 source=$2 quorvane=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
test -f "$work/prefix/include/quorvane/quorvane.h"
for program in quorvane quorvane-list quorvane-check quorvane-tape; do
  test -x "$work/prefix/bin/$program" || { echo "$program was not installed"; exit 1; }
  test -f "$work/prefix/share/man/man1/$program.1" || { echo "the man page of $program was not installed"; exit 1; }
done
cmake -S "$source/tests/install/consumer" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
"$work/build/consumer" "$source/examples/hello.bas" "$work/consumer.tap" hello
"$quorvane" -n hello -a 10 -o "$work/quorvane.tap" "$source/examples/hello.bas" 2>/dev/null
cmp "$work/consumer.tap" "$work/quorvane.tap"
echo "the installed library converts as quorvane does"
