#!/usr/bin/perl
# Writes the full-height screen fixture: a 256x192 PNG picture and the 6912
# bytes of screen memory that the Spectrum shows it with.
#
#   make-full-screen.pl PICTURE.png SCREEN.scr
#
# Every cell has two colours of its own (the pair and BRIGHT change from
# cell to cell), and every pixel row of a cell a pattern of its own that
# holds both, so that a pixel row or a character row put in the wrong place
# in any third of the screen shows.  The screen memory is laid out here the
# plain way, third by third: the first pixel line of each of the 8
# character rows of a third, then the second line of each, and so on.
# quorvane-tape makes the lower colour number INK and the higher PAPER.
use strict;
use warnings;
use Compress::Zlib qw(compress crc32);

my ($png_file, $scr_file) = @ARGV;
die "usage: make-full-screen.pl PICTURE.png SCREEN.scr\n" unless defined $scr_file;

sub rgb {
  my ($colour, $bright) = @_;
  my $on = $bright ? 0xFF : 0xD7;
  return (($colour & 2) ? $on : 0, ($colour & 4) ? $on : 0, ($colour & 1) ? $on : 0);
}

# The cell's INK and PAPER (INK < PAPER) and BRIGHT.
sub cell {
  my ($col, $row) = @_;
  my $a = ($col + 3 * $row) % 8;
  my $b = ($a + 1 + ($col + $row) % 7) % 8;
  ($a, $b) = ($b, $a) if $b < $a;
  return ($a, $b, ($col >> 2) + $row & 1);
}

# The pixel row y of the cells of column col: never all INK nor all PAPER.
sub pattern {
  my ($col, $y) = @_;
  my $byte = ($y * 29 + $col * 71 + 0x35) & 0xFF;
  return $byte == 0 || $byte == 0xFF ? 0x5A : $byte;
}

my @screen = (0) x 6912;
my $rows = '';
for my $y (0 .. 191) {
  $rows .= "\0";    # no filter
  for my $col (0 .. 31) {
    my ($ink, $paper, $bright) = cell($col, $y >> 3);
    my $byte = pattern($col, $y);
    my ($third, $char_row, $line) = (int($y / 64), int($y / 8) % 8, $y % 8);
    $screen[$third * 2048 + $line * 256 + $char_row * 32 + $col] = $byte;
    $screen[6144 + ($y >> 3) * 32 + $col] = $bright << 6 | $paper << 3 | $ink;
    for my $bit (0 .. 7) {
      $rows .= pack 'C3', rgb(($byte << $bit & 0x80) ? $ink : $paper, $bright);
    }
  }
}

sub chunk {
  my ($type, $data) = @_;
  return pack('N', length $data) . $type . $data . pack('N', crc32($type . $data));
}
open my $png, '>:raw', $png_file or die "$png_file: $!\n";
print $png "\x89PNG\r\n\x1A\n", chunk('IHDR', pack 'NNC5', 256, 192, 8, 2, 0, 0, 0),
  chunk('IDAT', compress($rows, 9)), chunk('IEND', '');
close $png or die "$png_file: $!\n";
open my $scr, '>:raw', $scr_file or die "$scr_file: $!\n";
print $scr pack 'C*', @screen;
close $scr or die "$scr_file: $!\n";
