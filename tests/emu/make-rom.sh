#!/bin/sh
# Assembles the genuine 48K ROM from the commented disassembly in the
# reference folder beside the repository, and makes sure that it is the
# genuine one: a different ROM would make the editor's verdicts worthless.
#
#   make-rom.sh REFERENCE_DIR OUT.rom
#
# Writes nothing into REFERENCE_DIR.
set -eu
reference=$1 out=$2
genuine=4c42a2f075212361c3117015b107ff68
"$reference/assemble" "$out.new"
sum=$(md5sum <"$out.new" | cut -d' ' -f1)
if [ "$sum" != "$genuine" ]; then
  echo "make-rom.sh: $reference assembles to a ROM with MD5 $sum, not the genuine $genuine" >&2
  rm -f "$out.new"
  exit 1
fi
mv "$out.new" "$out"
