#!/usr/bin/perl
# Prints the data of every standard speed block (ID 0x10) of a TZX file,
# flag and checksum included, as one line of hexadecimal per block.  Text
# (0x30) and archive info (0x32) blocks are skipped; any other block type
# is an error, since neither quorvane nor a converted TAP has one.
use strict;
use warnings;

local $/;
open(my $fh, '<:raw', $ARGV[0]) or die "cannot open $ARGV[0]\n";
my $d = <$fh>;
substr($d, 0, 8) eq "ZXTape!\x1a" or die "$ARGV[0]: not a TZX file\n";
my $at = 10;    # signature, major and minor version
while ($at < length $d) {
  my $id = ord substr($d, $at++, 1);
  if ($id == 0x10) {    # pause (2 bytes), length (2 bytes), data
    my ($pause, $len) = unpack 'vv', substr($d, $at, 4);
    die "$ARGV[0]: block runs past the end\n" if $at + 4 + $len > length $d;
    print unpack('H*', substr($d, $at + 4, $len)), "\n";
    $at += 4 + $len;
  } elsif ($id == 0x30) {    # length (1 byte), text
    $at += 1 + ord substr($d, $at, 1);
  } elsif ($id == 0x32) {    # length (2 bytes), fields
    $at += 2 + unpack 'v', substr($d, $at, 2);
  } else {
    die sprintf "%s: unexpected block type 0x%02X\n", $ARGV[0], $id;
  }
}
