#!/usr/bin/perl
# Brings a typed listing (--typed) or listbasic's listing (--listed) to one
# form, so that the two can be compared line for line:
#   NUMBER CODE[REM COMMENT]
# CODE is the statement part without spaces outside strings, keywords in
# capitals; COMMENT is everything behind the REM less the one space that
# belongs to the keyword.  A lister puts spaces around the keywords as it
# likes and shows keywords in capitals; that, and the colour control codes
# that it leaves out of strings, is all that is normalised away.  The typed
# side gets its keywords in capitals by name, so a keyword that quorvane
# left as letters still shows in lower case on the listed side.
use strict;
use warnings;

my $mode = shift // '';
die "usage: normalise-listing.pl --typed|--listed [FILE]\n" unless $mode =~ /^--(typed|listed)$/;
my $typed = $mode eq '--typed';

# The 48K keywords as they are typed; the spellings with a space match with
# any run of spaces removed later.
my @keywords = qw(copy return clear draw cls if randomize randomise save run plot print poke
  next pause let list load input gosub goto for dim continue border new restore data read stop
  llist lprint out over inverse bright flash paper ink circle beep verify merge erase move format
  cat deffn step to then line and or bin not chr$ str$ usr in peek abs sgn sqr int exp ln atn acs
  asn tan cos sin len val code val$ tab at attr screen$ point fn pi inkey$ rnd);
push @keywords, 'go to', 'go sub', 'def fn', 'close #', 'open #', 'close#', 'open#';
my $kw = join '|', map { quotemeta } sort { length $b <=> length $a } @keywords;

# Splits text at its quotes: even pieces lie outside strings, odd inside.
sub pieces { return split /(".*?(?:"|$))/, $_[0] }

sub code_part {
  my ($code) = @_;
  my $out = '';
  for my $p (pieces($code)) {
    if ($p =~ /^"/) {
      $out .= $typed ? string_escapes($p) : $p;
    } else {
      $p =~ s/(?<![A-Za-z])($kw)(?![A-Za-z])/\U$1/gi if $typed;
      $p =~ s/RANDOMISE/RANDOMIZE/g;
      $p =~ s/[ \t]//g;
      $out .= $p;
    }
  }
  return $out;
}

# The escapes of a typed string as a lister shows the characters: colour
# controls vanish, UDGs are a backslash and a lower-case letter, character
# values become the character.
sub string_escapes {
  my ($s) = @_;
  $s =~ s/\\(?:#[0-7]|[0-7]|\|)//g;
  $s =~ s/\\([a-uA-U])/\\\l$1/g;
  $s =~ s/\\\{(\d+)\}/chr($1)/ge;
  $s =~ s/\\\{[hH]([0-9a-fA-F]{1,2})\}/chr(hex($1))/ge;
  return $s;
}

while (my $line = <>) {
  chomp $line;
  $line =~ s/\r$//;
  next if $typed && ($line =~ /^#/ || $line =~ /^\s*$/);
  my ($num, $text) = $line =~ /^\s*(\d+)\s?(.*)$/ or die "no line number: $line\n";
  # The REM: the first "rem" outside strings that stands as a word.
  my ($code, $comment) = ($text, undef);
  my $pos = 0;
  for my $p (pieces($text)) {
    if ($p !~ /^"/ && $p =~ /(?<![A-Za-z])rem(?![A-Za-z])/i) {
      my $at = $pos + $-[0];
      $code = substr($text, 0, $at);
      $comment = substr($text, $at + 3);
      $comment =~ s/^ //;
      last;
    }
    $pos += length $p;
  }
  my $out = ($num + 0) . ' ' . code_part($code);
  $out .= 'REM ' . $comment if defined $comment;
  print "$out\n";
}
