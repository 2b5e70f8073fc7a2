#!/usr/bin/perl
# The corpus of the ROM's verdicts on single BASIC lines, tests/check/corpus/.
#
#   corpus.pl check  QUORVANE SPECCY_EDIT ROM genuine|opense CORPUS_DIR DIFFERENCES
#   corpus.pl record QUORVANE SPECCY_EDIT ROM FILE...
#   corpus.pl differences QUORVANE SPECCY_EDIT OPENSE_ROM CORPUS_DIR >DIFFERENCES
#
# A corpus file holds one case per line, VERDICT<TAB>TEXT, and comment lines
# that begin with '#'.  TEXT is the statement part of a line in quorvane's
# listing syntax; VERDICT is "ok" when the 48K ROM's editor takes the line
# "10 TEXT" typed in, or "err@K" when it refuses it with the error cursor
# before byte K of the typed statements: the body that quorvane stores
# without its hidden numbers (0x0E and five bytes) and its final ENTER.
#
# check enters every case of every corpus file (stored.tsv and reports.tsv
# aside, which hold the verdicts of running lines, not of typing them) into the editor
# of ROM and requires the recorded verdict.  On OpenSE the file DIFFERENCES
# gives, in the same form, the verdicts in which it differs from the
# genuine ROM; each must still be needed.  On the genuine ROM a line that
# the editor takes must also be stored exactly as quorvane stores it.
#
# record enters the cases of each FILE on ROM, which must be the genuine
# one, and writes the verdicts into it (VERDICT may be "?" for a new case).
# A case that does not stand for what quorvane stores is dropped, with a
# word on standard error: a line that the editor stores differently from
# quorvane (the typed digits read as another number) or whose statements
# begin with a digit (typed, they would run into the line number).
#
# differences writes the DIFFERENCES file for the OpenSE ROM: every case on
# which it differs from the recorded verdict, with OpenSE's verdict.
use strict;
use warnings;
use File::Temp qw(tempdir);

my $mode = shift // '';
if ($mode eq 'check') {
  exit check(@ARGV);
} elsif ($mode eq 'record') {
  exit record(@ARGV);
} elsif ($mode eq 'differences') {
  exit differences(@ARGV);
}
die "usage: corpus.pl check QUORVANE SPECCY_EDIT ROM genuine|opense CORPUS_DIR DIFFERENCES\n"
  . "       corpus.pl record QUORVANE SPECCY_EDIT ROM FILE...\n"
  . "       corpus.pl differences QUORVANE SPECCY_EDIT OPENSE_ROM CORPUS_DIR\n";

# Reads a corpus file: its lines as they are, and for each case line the
# index of the line, its verdict and its text.
sub read_corpus {
  my ($file) = @_;
  open my $in, '<', $file or die "cannot read $file: $!\n";
  my (@lines, @cases);
  while (my $line = <$in>) {
    chomp $line;
    push @lines, $line;
    next if $line =~ /^#/ || $line eq '';
    my ($verdict, $text) = $line =~ /^([^\t]*)\t(.*)$/
      or die "$file:$.: not VERDICT<TAB>TEXT\n";
    push @cases, { index => $#lines, verdict => $verdict, text => $text, where => "$file:$." };
  }
  return (\@lines, \@cases);
}

# quorvane's stored body of each text, as a string of bytes: one listing
# "1 TEXT", "2 TEXT", ... per 500 cases, converted to a raw image.
sub stored_bodies {
  my ($quorvane, $cases) = @_;
  my $dir = tempdir(CLEANUP => 1);
  my @bodies;
  for (my $first = 0; $first < @$cases; $first += 500) {
    my $last = $first + 499;
    $last = $#$cases if $last > $#$cases;
    open my $out, '>', "$dir/listing.bas" or die;
    for my $k ($first .. $last) {
      my $text = $cases->[$k]{text};
      die "$cases->[$k]{where}: a text ending in a backslash would continue the line\n"
        if $text =~ /\\$/;
      print $out $k - $first + 1, " $text\n";
    }
    close $out;
    system("'$quorvane' -t 0 -o '$dir/image' '$dir/listing.bas' 2>'$dir/err'") == 0
      or die "quorvane refused the corpus: " . slurp("$dir/err") . "(line N is case N of the chunk)\n";
    my $image = slurp("$dir/image");
    my $at = 0;
    while ($at < length $image) {
      my $len = unpack('v', substr($image, $at + 2, 2));
      push @bodies, substr($image, $at + 4, $len);
      $at += 4 + $len;
    }
  }
  die "quorvane wrote " . @bodies . " lines for " . @$cases . " cases\n" unless @bodies == @$cases;
  return \@bodies;
}

sub slurp {
  my ($file) = @_;
  open my $in, '<:raw', $file or die "cannot read $file: $!\n";
  local $/;
  return scalar <$in>;
}

# The typed form of a stored body: its hidden numbers and its ENTER gone.
sub typed {
  my ($body) = @_;
  my @b = unpack('C*', $body);
  pop @b;
  my @typed;
  for (my $i = 0; $i < @b; ++$i) {
    if ($b[$i] == 0x0E) { $i += 5; next; }
    push @typed, $b[$i];
  }
  return pack('C*', @typed);
}

# The editor leaves whatever was in memory in the slots of DEF FN's
# parameters, quorvane zeros; the slot behind a name is not compared.
sub masked {
  my ($body) = @_;
  $body =~ s/([A-Za-z\$])\x0E.{5}/$1\x0E\0\0\0\0\0/gs;
  return $body;
}

# Where a stored number would read differently typed, without the spaces
# that quorvane drops: a name or a number just before it (i 10 typed is
# the name i10, 1 2 is 12), or BIN without digits of its own.
sub joined_number {
  my ($body) = @_;
  my @b = unpack('C*', $body);
  my $digit = sub { my $c = chr $_[0]; $c =~ /[0-9.]/ };
  for (my $p = 0; $p < @b; ++$p) {
    if ($b[$p] == 0xC4 && !($p + 1 < @b && chr($b[$p + 1]) =~ /[01]/)) {
      return 'BIN has no digits';
    }
    next unless $b[$p] == 0x0E;
    my $j = $p - 1;
    --$j while $j >= 0 && $digit->($b[$j]);
    if ($j >= 1 && chr($b[$j]) =~ /[+-]/ && chr($b[$j - 1]) =~ /[eE]/) {
      $j -= 2;
      --$j while $j >= 0 && $digit->($b[$j]);
    } elsif ($j >= 1 && chr($b[$j]) =~ /[eE]/ && $digit->($b[$j - 1])) {
      --$j;
      --$j while $j >= 0 && $digit->($b[$j]);
    }
    my $number = $j < $p - 1;  # else the slot of a DEF FN parameter
    return 'a name runs into a number' if $number && $j >= 0 && chr($b[$j]) =~ /[A-Za-z]/;
    return 'two numbers run into one' if $number && $p + 6 < @b && chr($b[$p + 6]) =~ /[0-9.eE]/;
    $p += 5;
  }
  return '';
}

# Runs every case through speccy-edit as line 10; returns its answers.
sub rom_answers {
  my ($edit, $rom, $bodies) = @_;
  my $dir = tempdir(CLEANUP => 1);
  open my $out, '>', "$dir/lines.hex" or die;
  print $out unpack('H*', '10' . typed($_)), "\n" for @$bodies;
  close $out;
  my @answers = `'$edit' --rom '$rom' '$dir/lines.hex'`;
  die "speccy-edit failed\n" if $? != 0 || @answers != @$bodies;
  chomp @answers;
  return \@answers;
}

sub verdict_of {
  my ($answer) = @_;
  return 'ok' if $answer =~ /^ok /;
  return "err\@$1" if $answer =~ /^err (-?\d+) /;
  return $answer;
}

sub rom_body {
  my ($answer) = @_;
  my ($hex) = $answer =~ /^ok (\S*)/;
  return pack('H*', $hex);
}

sub corpus_files {
  my ($dir) = @_;
  return grep { !m{/(stored|reports)\.tsv$} } sort glob("$dir/*.tsv");
}

sub check {
  my ($quorvane, $edit, $rom, $kind, $dir, $differences) = @_;
  my (@cases, %known, %used);
  push @cases, @{ (read_corpus($_))[1] } for corpus_files($dir);
  if ($kind eq 'opense') {
    $known{ $_->{text} } = $_ for @{ (read_corpus($differences))[1] };
  }
  my $bodies = stored_bodies($quorvane, \@cases);
  my $answers = rom_answers($edit, $rom, $bodies);
  my $failed = 0;
  for my $k (0 .. $#cases) {
    my $c = $cases[$k];
    my $expected = $c->{verdict};
    if (my $d = $known{ $c->{text} }) {
      $expected = $d->{verdict};
      $used{ $c->{text} } = 1;
    }
    my $got = verdict_of($answers->[$k]);
    if ($got ne $expected) {
      print "$c->{where}: $c->{text}\n  expected $expected, the $kind ROM says $got\n";
      ++$failed;
    } elsif ($kind eq 'genuine' && $got eq 'ok'
             && masked(rom_body($answers->[$k])) ne masked($bodies->[$k])) {
      printf "%s: %s\n  the ROM stores %s, quorvane %s\n", $c->{where}, $c->{text},
        unpack('H*', rom_body($answers->[$k])), unpack('H*', $bodies->[$k]);
      ++$failed;
    }
  }
  for my $text (sort keys %known) {
    next if $used{$text};
    print "$known{$text}{where}: $text\n  a known difference of OpenSE for a case the corpus does not have\n";
    ++$failed;
  }
  if (!@cases) {
    print "no case compared\n";
    return 1;
  }
  printf "%d cases on the %s ROM, %d refused by it%s\n", scalar @cases, $kind,
    scalar(grep { $_ !~ /^ok/ } @$answers), $failed ? ", $failed wrong" : '';
  return $failed ? 1 : 0;
}

sub record {
  my ($quorvane, $edit, $rom, @files) = @_;
  for my $file (@files) {
    my ($lines, $cases) = read_corpus($file);
    my $bodies = stored_bodies($quorvane, $cases);
    my $answers = rom_answers($edit, $rom, $bodies);
    my ($kept, $refused) = (0, 0);
    for my $k (0 .. $#$cases) {
      my $c = $cases->[$k];
      my $answer = $answers->[$k];
      my $why;
      if (typed($bodies->[$k]) =~ /^[0-9.]/) {
        $why = 'its statements begin with a digit';
      } elsif (my $joined = joined_number($bodies->[$k])) {
        $why = $joined;
      } elsif ($answer =~ /^ok/ && masked(rom_body($answer)) ne masked($bodies->[$k])) {
        $why = sprintf 'the ROM stores %s, quorvane %s', unpack('H*', rom_body($answer)),
          unpack('H*', $bodies->[$k]);
      } elsif ($answer !~ /^(ok|err)/) {
        $why = "speccy-edit says $answer";
      }
      if ($why) {
        print STDERR "$c->{where}: dropped, $why: $c->{text}\n";
        $lines->[ $c->{index} ] = undef;
        next;
      }
      $lines->[ $c->{index} ] = verdict_of($answer) . "\t$c->{text}";
      ++$kept;
      ++$refused if $answer =~ /^err/;
    }
    open my $out, '>', $file or die "cannot write $file: $!\n";
    print $out "$_\n" for grep { defined } @$lines;
    close $out;
    print STDERR "$file: $kept cases, $refused refused\n";
  }
  return 0;
}

sub differences {
  my ($quorvane, $edit, $rom, $dir) = @_;
  my @cases;
  push @cases, @{ (read_corpus($_))[1] } for corpus_files($dir);
  my $answers = rom_answers($edit, $rom, stored_bodies($quorvane, \@cases));
  print <<'END';
# Where the OpenSE ROM's editor differs from the genuine 48K ROM's on the
# corpus: OpenSE's verdict<TAB>TEXT.  Written by tests/check/corpus.pl
# differences.  On ENTER OpenSE makes tokens of keywords spelled inside
# names (total holds TO, score OR, gameStatus AT), it has its own syntax
# for COPY, CAT, FORMAT, MOVE and ERASE, and it puts the error cursor one
# byte earlier when FN's name is not followed by its bracket.
END
  my %seen;
  for my $k (0 .. $#cases) {
    my $got = verdict_of($answers->[$k]);
    next if $got eq $cases[$k]{verdict} || $seen{ $cases[$k]{text} }++;
    print "$got\t$cases[$k]{text}\n";
  }
  return 0;
}
