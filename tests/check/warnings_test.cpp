// The warnings beyond the syntax, through run as main calls it: each on a
// small program, silent at its boundary, and turned on and off by -W.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check/run.h"
#include "support/process.h"
#include "syntax/memory_fit.h"

namespace {

struct outcome {
  int status;
  std::string err;
};

outcome check(std::string_view listing, std::vector<std::string> options = {}) {
  test::temp_dir dir;
  test::write_file(dir / "t.bas", listing);
  options.insert(options.begin(), "quorvane-check");
  options.push_back((dir / "t.bas").string());
  std::vector<std::string_view> args(options.begin(), options.end());
  std::FILE* err = std::tmpfile();
  quorvane::io::program_io io{stdin, stdout, err};
  int status = quorvane::check::run(args, io);
  std::string text;
  std::rewind(err);
  for (int c; (c = std::getc(err)) != EOF;) text += static_cast<char>(c);
  std::fclose(err);
  for (std::size_t at; (at = text.find((dir / "").string())) != std::string::npos;)
    text.erase(at, (dir / "").string().size());
  return {status, text};
}

// One warning of a one-line program: where, and the words.
std::string warning(const std::string& line, std::size_t column, const std::string& words) {
  return "t.bas:1:" + std::to_string(column) + ": warning: " + words + "\n" + line + "\n" +
         std::string(column - 1, ' ') + "^\n";
}

struct warning_case {
  const char* what;
  std::string listing;
  std::vector<std::string> options;
  std::string expected;
};

class Warns : public testing::TestWithParam<warning_case> {};

TEST_P(Warns, WithItsWordsAndPlace) {
  const warning_case& c = GetParam();
  outcome o = check(c.listing, c.options);
  EXPECT_EQ(o.err, c.expected);
  EXPECT_EQ(o.status, 0);  // warnings alone never fail a listing
}

const std::string colours =
    "10 INK 10: PAPER 9: BORDER 7: BORDER 8: FLASH 8: BRIGHT 2: PRINT INK 9.5;\"x\";OVER 1: PLOT INVERSE 2;1,1: "
    "INK 256";
const std::string subscripts =
    "10 DIM a(3): DIM b$(2,5): PRINT a(3.4);a(3.5);a(0.5);a(0.4);a(1,1);b$(2,5);b$(2,6);b$(3);b$(1)(7)";
const std::string joined = "10 PRINT \"x\" \"y\";\"a\"\"b\"";

INSTANTIATE_TEST_SUITE_P(
    Cases, Warns,
    testing::Values(
        // The colours at each end of their ranges, as statements, PRINT items
        // and PLOT's colour items; a half rounds up as the ROM rounds.
        warning_case{
            "colours",
            colours + "\n",
            {},
            warning(colours, 8, "INK 10 stops the program with K Invalid colour: INK takes 0 to 9") +
                warning(colours, 38, "BORDER 8 stops the program with K Invalid colour: BORDER takes 0 to 7") +
                warning(colours, 57, "BRIGHT 2 stops the program with K Invalid colour: BRIGHT takes 0, 1 or 8") +
                warning(colours, 70,
                        "INK 9.5, which counts as 10, stops the program with K Invalid colour: INK takes "
                        "0 to 9") +
                warning(colours, 99, "INVERSE 2 stops the program with K Invalid colour: INVERSE takes 0 or 1") +
                warning(colours, 110, "INK 256 stops the program with B Integer out of range: INK takes 0 to 9")},
        warning_case{"colours off", colours + "\n", {"-Wno-colour"}, ""},
        warning_case{"colours computed", "10 LET c=10: INK c: INK 5+5: PRINT PAPER (10);1\n", {}, ""},
        warning_case{"subscripts",
                     subscripts + "\n",
                     {},
                     warning(subscripts, 42,
                             "the subscript 3.5, which counts as 4, is outside DIM a(3): the program stops here "
                             "with 3 Subscript wrong") +
                         warning(subscripts, 56,
                                 "the subscript 0.4, which counts as 0, is outside DIM a(3): the program stops here "
                                 "with 3 Subscript wrong") +
                         warning(subscripts, 61,
                                 "2 subscripts for an array that DIM a(3) gives 1 size: the program stops here with "
                                 "3 Subscript wrong") +
                         warning(subscripts, 81,
                                 "the subscript 6 is outside DIM b$(2,5): the program stops here with 3 Subscript "
                                 "wrong") +
                         warning(subscripts, 87,
                                 "the subscript 3 is outside DIM b$(2,5): the program stops here with 3 Subscript "
                                 "wrong")},
        warning_case{"subscripts off", subscripts + "\n", {"-W", "no-subscripts"}, ""},
        // Where the sizes are not known for certain, nothing is said: computed
        // sizes, an array loaded or saved with the program, a plain string of
        // the name; of two DIMs, only what is wrong for both.
        warning_case{"subscripts not known",
                     "10 LET n=3: DIM a(n): PRINT a(5)\n"
                     "20 LOAD \"\" DATA c(): DIM c(3): PRINT c(4)\n"
                     "30 DIM d$(3): LET d$=\"abc\": PRINT d$(4)\n"
                     "40 DIM e(3): DIM e(9): PRINT e(5);e(10)\n"
                     "50 PRINT s(9)\n"
                     "# The saved variables, which quorvane does not rebuild:\n"
                     "# DIM s(2) = 1,2\n",
                     {},
                     "t.bas:4:37: warning: the subscript 10 is outside DIM e(3) and every other DIM of the array: "
                     "the program stops here with 3 Subscript wrong\n"
                     "40 DIM e(3): DIM e(9): PRINT e(5);e(10)\n"
                     "                                    ^\n"},
        warning_case{"joined strings",
                     joined + "\n",
                     {},
                     warning(joined, 14,
                             "two strings side by side are stored as one, with a quote inside it where they meet: "
                             "put \";\" or \"+\" between them, or write \"\" inside a string for a quote")},
        warning_case{"joined strings off", joined + "\n", {"-Wno-joined"}, ""},
        // NEXT of a variable no FOR sets stops for certain; a FOR without a
        // NEXT may be left on purpose.  A FOR variable saved with the
        // program may be gone on to.
        warning_case{"next without for",
                     "10 FOR i=1 TO 2: NEXT i\n20 LET k=1: NEXT k\n30 FOR m=1 TO 3: PRINT m\n",
                     {},
                     "t.bas:2:18: warning: NEXT k, but no FOR in the program sets k: the program stops here with 1 "
                     "NEXT without FOR (or 2 Variable not found, where k has no value)\n"
                     "20 LET k=1: NEXT k\n"
                     "                 ^\n"},
        warning_case{"next without for off", "10 LET k=1: NEXT k\n", {"-Wno-next"}, ""},
        warning_case{"for without next asked for",
                     "10 FOR i=1 TO 2: NEXT i\n30 FOR m=1 TO 3: PRINT m\n",
                     {"-Wfor"},
                     "t.bas:2:8: warning: FOR m, but no NEXT in the program names m\n"
                     "30 FOR m=1 TO 3: PRINT m\n"
                     "       ^\n"},
        warning_case{"next of a saved loop",
                     "10 NEXT i\n# The saved variables, which quorvane does not rebuild:\n"
                     "# FOR i = 1 TO 3 STEP 1 (line 10, statement 1)\n",
                     {},
                     ""},
        // RETURN without GO SUB is a guess: a GO SUB typed may call the program.
        warning_case{"return by default", "10 RETURN\n", {}, ""},
        warning_case{
            "return asked for",
            "10 RETURN\n",
            {"-W", "return"},
            warning("10 RETURN", 4, "RETURN in a program without GO SUB: run, it stops with 7 RETURN without GO SUB")},
        warning_case{"return with a GO SUB", "10 GO SUB 20: STOP\n20 RETURN\n", {"-Wreturn"}, ""},
        warning_case{
            "all",
            "10 RETURN\n",
            {"-Wall"},
            warning("10 RETURN", 4, "RETURN in a program without GO SUB: run, it stops with 7 RETURN without GO SUB")},
        warning_case{"unassigned off", "10 PRINT k\n", {"-Wno-unassigned"}, ""}),
    [](const auto& test) {
      std::string name = test.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// Behind a line the checker refuses, the program is not known whole.
TEST(Warns, NothingOfTheProgramBehindAnError) {
  outcome o = check("10 DIM a(3): PRINT a(5): PRINT 1 2\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:1:34: error: two numbers in a row: the digits on each side of a space are stored as separate "
            "numbers (typed on a Spectrum they would be one); remove the space\n"
            "10 DIM a(3): PRINT a(5): PRINT 1 2\n"
            "                                 ^\n");
}

// A listing whose program takes exactly size bytes: REM lines, each record
// its number and length (4 bytes), REM, the text and ENTER (the space
// behind REM is not stored).
std::string listing_of_size(std::size_t size) {
  std::string text;
  int number = 1;
  while (size > 0) {
    std::size_t take = std::min<std::size_t>(size, 1006);
    if (size - take < 6 && size - take > 0) take = size - 6;  // the last record needs 6 bytes at least
    text += std::to_string(number++) + " REM " + std::string(take - 6, 'x') + "\n";
    size -= take;
  }
  return text;
}

// LOAD "" typed after the Spectrum starts takes 41476 bytes below the
// default RAMTOP, as the genuine ROM does (tests/emu's largest-program):
// the variables' marker, the edit line, the headers, the stack and the
// ROM's margin of 80 bytes take the rest of the 41612.
TEST(Memory, AProgramTooBigToLoadAtTheBoundary) {
  EXPECT_EQ(quorvane::check::largest_load(65367), 41476u);
  EXPECT_EQ(check(listing_of_size(41476)).err, "");
  outcome o = check(listing_of_size(41477));
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err,
            "t.bas: warning: the program takes 41477 bytes, and at most 41476 load below RAMTOP (65367) with the "
            "default settings: LOAD stops with 4 Out of memory; CLEAR 65368 first makes room, giving up the "
            "user-defined graphics above it\n");
  EXPECT_EQ(check(listing_of_size(41477), {"-Wno-memory"}).err, "");
  // Past what the last byte of RAM gives, no CLEAR helps.
  o = check(listing_of_size(41476 + 169));
  EXPECT_NE(o.err.find("; no CLEAR makes that much room (RAMTOP is at most 65535)\n"), std::string::npos) << o.err;
}

// An array of constant sizes that cannot fit beside the program: the
// genuine ROM runs 10 DIM a$(41481) and stops at 41482.
TEST(Memory, AnArrayThatCannotFitBesideTheProgram) {
  EXPECT_EQ(check("10 DIM a$(41481)\n").err, "");
  EXPECT_EQ(check("10 DIM a$(41482)\n").err,
            warning("10 DIM a$(41482)", 8,
                    "DIM a$(41482) needs 41488 bytes, and beside the program's 21 there is room for 41487 below "
                    "RAMTOP (65367): the program stops here with 4 Out of memory; CLEAR 65368 first makes room, "
                    "giving up the user-defined graphics above it"));
  EXPECT_EQ(check("10 DIM a(100,100,100)\n").err,
            warning("10 DIM a(100,100,100)", 8,
                    "DIM a(100,100,100) needs 327685 bytes, and beside the program's 38 there is room for 41466 "
                    "below RAMTOP (65367): the program stops here with 4 Out of memory; no CLEAR makes that much "
                    "room (RAMTOP is at most 65535)"));
}

// quorvane refuses numbers nearer to 0 than its 5-byte form holds, in its
// own words; the checker adds what the Spectrum's editor makes of them (the
// genuine ROM stores 1e-39 as 0, 2e-39 as 2^-128, refuses 1e-64).
TEST(TinyNumbers, QuorvanesWordsThenWhatTheSpectrumMakesOfThem) {
  outcome o =
      check("10 PRINT 1e-39\n20 PRINT 2e-39\n30 LET a=1E-64\n40 PRINT 0.00000000000000000000000000000000000000001\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:1:1: error: exponent out of range (number too big); the Spectrum itself would store 1e-39 as 0, "
            "since it holds no number nearer to 0 than 2.9e-39: write 0\n"
            "10 PRINT 1e-39\n^\n"
            "t.bas:2:1: error: exponent out of range (number too big); the Spectrum itself would store 2e-39 as "
            "2.9e-39 (2^-128), the number nearest to 0 that it holds\n"
            "20 PRINT 2e-39\n^\n"
            "t.bas:3:1: error: exponent out of range (number too big); the Spectrum refuses 1E-64 typed, with 6 "
            "Number too big, as its exponent is below -63\n"
            "30 LET a=1E-64\n^\n"
            "t.bas:4:1: error: exponent out of range (number too big); the Spectrum itself would store "
            "0.00000000000000000000000000000000000000001 as 0, since it holds no number nearer to 0 than 2.9e-39: "
            "write 0\n"
            "40 PRINT 0.00000000000000000000000000000000000000001\n^\n");
  // Too big a number keeps quorvane's words alone.
  o = check("10 PRINT 1e39\n");
  EXPECT_EQ(o.err, "t.bas:1:1: error: exponent out of range (number too big)\n10 PRINT 1e39\n^\n");
}

}  // namespace
