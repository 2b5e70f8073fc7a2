#!/bin/sh
# Installs the build into a fresh prefix, checks that every program and its
# man page are there, builds a small program of another project against the
# installed package (find_package(quorvane), the target quorvane::quorvane,
# one archive libquorvane.a) and checks the tape it converts a listing into,
# byte for byte, the diagnostics it checks, the listing it renumbers and
# the listing it makes of that tape.
#
#   consumer-test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for header in quorvane message convert check renumber list; do
  test -f "$work/prefix/include/quorvane/$header.h" || { echo "quorvane/$header.h was not installed"; exit 1; }
done
test -f "$work/prefix/lib/libquorvane.a" || test -f "$work/prefix/lib64/libquorvane.a" ||
  { echo "libquorvane.a was not installed"; exit 1; }
for program in quorvane quorvane-list quorvane-check quorvane-tape; do
  test -x "$work/prefix/bin/$program" || { echo "$program was not installed"; exit 1; }
  test -f "$work/prefix/share/man/man1/$program.1" || { echo "the man page of $program was not installed"; exit 1; }
done
cmake -S "$source/tests/install/consumer" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
echo '10 PRINT "A"' >"$work/hello.bas"
"$work/build/consumer" convert "$work/hello.bas" "$work/consumer.tap" hello
# The header block (Program "hello", 9 bytes, LINE 10), then the data block:
# the line record of PRINT "A".
want='13 00 00 00 68 65 6c 6c 6f 20 20 20 20 20 09 00 0a 00 09 00 48 0b 00 ff 00 0a 05 00 f5 22 41 22 0d 49'
got=$(od -An -v -tx1 "$work/consumer.tap" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
if [ "$got" != "$want" ]; then
  echo "the installed library wrote: $got"
  echo "instead of:                  $want"
  exit 1
fi

# The checker's diagnostics with their codes, and a renumbering.
printf '10 PRINT ;;)\n20 GO TO 10\n' >"$work/faulty.bas"
status=0
got=$("$work/build/consumer" check "$work/faulty.bas") || status=$?
want="1:12: syntax_error: expected \":\" or the end of the line, found \")\""
if [ "$status" != 1 ] || [ "$got" != "$want" ]; then
  echo "the installed checker said (status $status): $got"
  echo "instead of:                            $want"
  exit 1
fi
got=$("$work/build/consumer" renumber "$work/faulty.bas")
want=$(printf '100 PRINT ;;)\n110 GO TO 100')
if [ "$got" != "$want" ]; then
  echo "the installed renumberer wrote: $got"
  echo "instead of:                     $want"
  exit 1
fi
# The tape it wrote, listed back: the options line that rebuilds it, then the line.
got=$("$work/build/consumer" list "$work/consumer.tap")
want=$(printf '# quorvane -n hello -a 10 -t 1\n10 PRINT "A"')
if [ "$got" != "$want" ]; then
  echo "the installed lister wrote: $got"
  echo "instead of:                 $want"
  exit 1
fi
echo "the installed library converts, checks, renumbers and lists as expected"
