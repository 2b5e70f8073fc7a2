// Whole listings checked through run, the call that main makes:
// the form of the diagnostics, quorvane's own errors, the warnings, and
// the project's own listings, which must check clean.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "check/run.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

struct outcome {
  int status;
  std::string err;
};

// Runs quorvane-check in process on the listing, written to a file named
// name, and reads back what it wrote on standard error.
outcome check(std::string_view listing, std::vector<std::string> options = {}, std::string name = "t.bas") {
  test::temp_dir dir;
  test::write_file(dir / name, listing);
  options.insert(options.begin(), "quorvane-check");
  options.push_back((dir / name).string());
  std::vector<std::string_view> args(options.begin(), options.end());
  std::FILE* err = std::tmpfile();
  quorvane::io::program_io io{stdin, stdout, err};
  int status = quorvane::check::run(args, io);
  std::string text;
  std::rewind(err);
  for (int c; (c = std::getc(err)) != EOF;) text += static_cast<char>(c);
  std::fclose(err);
  // The temporary directory's name varies; the diagnostics name the file.
  for (std::size_t at; (at = text.find((dir / "").string())) != std::string::npos;)
    text.erase(at, (dir / "").string().size());
  return {status, text};
}

TEST(Listing, ErrorsAreInTheFormOfCompilersWithTheSourceLineAndACaret) {
  outcome o = check("10 PRINT \"ok\"\n20 IF a=1 PRINT a\n30 CIRCLE 1,2,3,4\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:2:11: error: THEN missing after IF\n"
            "20 IF a=1 PRINT a\n"
            "          ^\n"
            "t.bas:3:16: error: too many values for CIRCLE\n"
            "30 CIRCLE 1,2,3,4\n"
            "               ^\n");
}

TEST(Listing, ACleanListingSaysNothing) {
  outcome o = check("10 PRINT \"hello\"\n20 GO TO 10\n");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
}

TEST(Listing, AContinuedLineReportsThePhysicalLineOfTheFault) {
  outcome o = check("# a comment\n10 PRINT 1;\\\n  2;\\\n\t3 4\n20 STOP\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:4:4: error: two numbers in a row: the digits on each side of a space are stored as separate "
            "numbers (typed on a Spectrum they would be one); remove the space\n"
            "\t3 4\n"
            "\t  ^\n");
}

TEST(Listing, QuorvanesOwnErrorsHaveItsWordsAndCheckingGoesOn) {
  outcome o = check("20 PRINT\n10 PRINT\n30 PRINT \"\\x\\ ?\"\n40 LET a=\"x\"\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:2:1: error: line no. not greater than previous one\n"
            "10 PRINT\n"
            "^\n"
            "t.bas:3:1: warning: unknown escape `x', inserting literally\n"
            "30 PRINT \"\\x\\ ?\"\n"
            "^\n"
            "t.bas:3:1: error: invalid block graphics escape\n"
            "30 PRINT \"\\x\\ ?\"\n"
            "^\n"
            "t.bas:4:13: error: expected a number, found a string\n"
            "40 LET a=\"x\"\n"
            "            ^\n");
}

// A jump to a missing line goes on at the next line that exists, which
// programs use on purpose: the warning is asked for, and says where the
// jump lands.
TEST(Listing, WarnsOfJumpsToMissingLinesWhenAskedAndSaysWhereTheyLand) {
  const char* listing = "10 GO TO 30: GO SUB 20\n20 RETURN: RESTORE 5: RUN 10: LIST 9999\n40 GO TO 1\n";
  EXPECT_EQ(check(listing).err, "");
  const std::string warnings =
      "t.bas:1:10: warning: GO TO 30: there is no line 30 in the program; the jump lands on line 40, the next one\n"
      "10 GO TO 30: GO SUB 20\n"
      "         ^\n"
      "t.bas:2:20: warning: RESTORE 5: there is no line 5 in the program; the jump lands on line 10, the next one\n"
      "20 RETURN: RESTORE 5: RUN 10: LIST 9999\n"
      "                   ^\n"
      "t.bas:2:36: warning: LIST 9999: there is no line 9999 in the program, nor any line after it\n"
      "20 RETURN: RESTORE 5: RUN 10: LIST 9999\n"
      "                                   ^\n"
      "t.bas:3:10: warning: GO TO 1: there is no line 1 in the program; the jump lands on line 10, the next one\n"
      "40 GO TO 1\n"
      "         ^\n";
  for (const std::vector<std::string>& on :
       {std::vector<std::string>{"-W", "jumps"}, {"-Wjumps"}, {"-Wall"}, {"-W", "all"}}) {
    outcome o = check(listing, on);
    EXPECT_EQ(o.status, 0) << on[0];
    EXPECT_EQ(o.err, warnings) << on[0];
  }
}

// The variables that quorvane-list shows as saved with the program have
// their values.
TEST(Listing, VariablesSavedWithTheProgramHaveValues) {
  const char* listing =
      "# quorvane -n game\n"
      "10 PRINT a; total; k$; d(2); c$(1); i; x\n"
      "#\n"
      "# The saved variables, which quorvane does not rebuild:\n"
      "# a = 12.5\n"
      "# total = 3\n"
      "# k$ = \"hi\"\n"
      "# DIM d(3) = 0,0.5,0\n"
      "# DIM c$(2,3) = \"abc\",\"   \"\n"
      "# FOR i = 4 TO 3 STEP 1 (looping to line 1:5)\n";
  EXPECT_EQ(check(listing).err,
            "t.bas:2:40: warning: the variable x is read, but nothing in the program gives it a value\n"
            "10 PRINT a; total; k$; d(2); c$(1); i; x\n"
            "                                       ^\n");
}

TEST(Listing, WarnsOfUtf8CharactersAndNamesTheEscapeMeant) {
  outcome o = check(
      "10 PRINT \"\xC2\xA9 1982 \xC2\xA3"
      "5 \xE2\x96\x98\xE2\x96\x91 \xC3\xA4\"\n");
  EXPECT_EQ(o.status, 0);
  const std::string line =
      "10 PRINT \"\xC2\xA9 1982 \xC2\xA3"
      "5 \xE2\x96\x98\xE2\x96\x91 \xC3\xA4\"\n";
  EXPECT_EQ(
      o.err,
      "t.bas:1:11: warning: the UTF-8 character \xC2\xA9 (U+00A9) is stored as its 2 separate bytes; "
      "write \\* for the Spectrum's \xC2\xA9\n" +
          line +
          "          ^\n"
          "t.bas:1:18: warning: the UTF-8 character \xC2\xA3 (U+00A3) is stored as its 2 separate bytes; the "
          "Spectrum's \xC2\xA3 is its code 96: write \\{96}\n" +
          line +
          "                 ^\n"
          "t.bas:1:21: warning: the UTF-8 character \xE2\x96\x98 (U+2598) is stored as its 3 separate bytes; "
          "write \\' and a space for the Spectrum's block graphic\n" +
          line +
          "                    ^\n"
          "t.bas:1:22: warning: the UTF-8 character \xE2\x96\x91 (U+2591) is stored as its 3 separate bytes; "
          "the Spectrum has no block graphic like it (its block graphics are written \\ and two of: space ' . :)\n" +
          line +
          "                     ^\n"
          "t.bas:1:24: warning: the UTF-8 character \xC3\xA4 (U+00E4) is stored as its 2 separate bytes, which "
          "the Spectrum shows as other characters\n" +
          line + "                       ^\n");
}

TEST(Listing, WarnsOfVariablesReadButGivenNoValue) {
  const char* listing =
      "10 LET a=1: INPUT b$: READ c: FOR i=1 TO 2: NEXT i: DIM d(2): DEF FN f(x)=x: LOAD \"\" DATA e()\n"
      "20 PRINT a;b$;c;d(1);e(1);FN f(1)\n"
      "30 PRINT total+z(1)+LEN q$+FN g(x): NEXT j\n"
      "40 DATA 1\n";
  outcome o = check(listing);
  EXPECT_EQ(o.status, 0);
  const std::string line = "30 PRINT total+z(1)+LEN q$+FN g(x): NEXT j\n";
  EXPECT_EQ(o.err, "t.bas:3:10: warning: the variable total is read, but nothing in the program gives it a value\n" +
                       line + "         ^\n" +
                       "t.bas:3:16: warning: the array z() is read, but no DIM in the program makes it\n" + line +
                       "               ^\n" +
                       "t.bas:3:25: warning: the string variable q$ is read, but nothing in the program gives it a "
                       "value\n" +
                       line + "                        ^\n" +
                       "t.bas:3:42: warning: NEXT j, but no FOR in the program sets j: the program stops here with "
                       "1 NEXT without FOR (or 2 Variable not found, where j has no value)\n" +
                       line + "                                         ^\n");
  EXPECT_EQ(check("10 NEXT j\n", {"-Wno-next"}).err,
            "t.bas:1:9: warning: the variable j is read, but nothing in the program gives it a value\n"
            "10 NEXT j\n"
            "        ^\n");
  // The parameter x of DEF FN counts as given, wherever it is read.
}

TEST(Listing, SaysNothingOfVariablesWhereItCannotKnow) {
  // MERGE may bring the lines that give them values.
  EXPECT_EQ(check("10 MERGE \"more\": PRINT total\n").err, "");
  // A line that does not check may be the one that gives the value.
  // (The line's own error, and no word of total.)
  outcome o = check("10 LET total=1 2\n20 PRINT total\n");
  EXPECT_EQ(o.err,
            "t.bas:1:16: "
            "error: two numbers in a row: the digits on each side of a space are stored as separate numbers "
            "(typed on a Spectrum they would be one); remove the space\n"
            "10 LET total=1 2\n"
            "               ^\n");
}

TEST(Listing, LabelsModeAndLineZero) {
  EXPECT_EQ(check("@top: PRINT 1\nGO TO @top\n", {"-l", "-s", "0", "-i", "5"}).err, "");
  EXPECT_EQ(check("0 PRINT \"line 0 loads and runs\"\n").err, "");
  outcome o = check("@top: PRINT 1 2\n", {"-l"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:1:15: "
            "error: two numbers in a row: the digits on each side of a space are stored as separate numbers "
            "(typed on a Spectrum they would be one); remove the space\n"
            "@top: PRINT 1 2\n"
            "              ^\n");
}

TEST(Listing, The128KTakesPlayAndSpectrum) {
  const char* listing = "10 PLAY \"cde\", \"efg\": SPECTRUM\n";
  EXPECT_EQ(check(listing).status, 1);
  EXPECT_EQ(check(listing, {"-m", "128"}).err, "");
}

TEST(Listing, LabelErrorsNameTheLabelAndPointAtIt) {
  outcome o = check("@a: GO TO @b\n@a: PRINT 1\n  GO TO @Start\n@start: STOP\n", {"-l"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:1:11: error: undefined label @b\n"
            "@a: GO TO @b\n"
            "          ^\n"
            "t.bas:2:1: error: attempt to redefine label @a, first defined on line 1\n"
            "@a: PRINT 1\n"
            "^\n"
            "t.bas:3:9: error: undefined label @Start; labels tell case apart: @start is defined\n"
            "  GO TO @Start\n"
            "        ^\n");
}

// Warnings of lines that run as stored but that the Spectrum would not
// take typed, and of the empty label.
TEST(Listing, WarnsOfALongBinAndOfTheEmptyLabel) {
  const char* const long_bin = "10 PRINT BIN 1111111111111111; BIN 10000000000000000\n";
  EXPECT_EQ(check(long_bin).err, "");  // a program loaded from tape is never typed
  outcome o = check(long_bin, {"-W", "typed"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err,
            "t.bas:1:36: warning: BIN of more than 16 digits: the line runs as stored, but the Spectrum refuses it "
            "typed or edited, with 6 Number too big\n"
            "10 PRINT BIN 1111111111111111; BIN 10000000000000000\n"
            "                                   ^\n");
  o = check("  @: PRINT 1\nGO TO @\n", {"-l"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err,
            "t.bas:1:3: warning: an empty label: @: names this line, and so does every @ with a space, a colon or "
            "the end of the line behind it\n"
            "  @: PRINT 1\n"
            "  ^\n");
}

// A label too long for its definition, and one holding a keyword that
// its reference reads as a token: each error names the label and why.
TEST(Listing, LabelErrorsSayWhyTheLabelIsNotFound) {
  outcome o = check("@abcdefghijklmnopq: PRINT 1\nGO TO @abcdefghijklmnopq\n", {"-l"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:1:1: error: the label @abcdefghijklmnopq has 17 characters; a label has at most 16\n"
            "@abcdefghijklmnopq: PRINT 1\n"
            "^\n"
            "t.bas:2:7: error: undefined label @abcdefghijklmnopq: its definition on line 1 is longer than 16 "
            "characters\n"
            "GO TO @abcdefghijklmnopq\n"
            "      ^\n");
  o = check("@new_game: CLS\nPRINT 1: GO TO @new_game\n", {"-l"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:2:16: error: undefined label @new_game: the keyword NEW inside the name is read as its token "
            "here; give the label a name without it\n"
            "PRINT 1: GO TO @new_game\n"
            "               ^\n");
}

// Without -l every line of a labels-mode listing lacks its number: one
// error says what to do.
TEST(Listing, ALabelsModeListingWithoutDashLIsOneError) {
  outcome o = check("# counts\n@start: LET n=10\nPRINT n\nGO TO @start\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:2:1: error: missing line number, and no line of the listing has one: for a listing in labels "
            "mode, check it with -l\n"
            "@start: LET n=10\n"
            "^\n");
  // A listing with numbered lines keeps an error for each line without.
  o = check("10 PRINT 1\nPRINT 2\nPRINT 3\n");
  EXPECT_EQ(o.err,
            "t.bas:2:1: error: missing line number\nPRINT 2\n^\nt.bas:3:1: error: missing line number\nPRINT 3\n^\n");
}

// Columns count characters, a UTF-8 sequence as one; what a terminal
// cannot show (control codes, bytes of no UTF-8 character) is echoed as
// its escape, and the caret stands under the character all the same.
TEST(Listing, ColumnsCountCharactersAndUnshowableBytesAreEscaped) {
  outcome o = check("10 PRINT \"\xC2\xA9\" 2\n20 PRINT \"\x1B[2J\xFF\" 2\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "t.bas:1:11: warning: the UTF-8 character \xC2\xA9 (U+00A9) is stored as its 2 separate bytes; "
            "write \\* for the Spectrum's \xC2\xA9\n"
            "10 PRINT \"\xC2\xA9\" 2\n"
            "          ^\n"
            "t.bas:1:14: error: expected \":\" or the end of the line, found the number 2\n"
            "10 PRINT \"\xC2\xA9\" 2\n"
            "             ^\n"
            "t.bas:2:18: error: expected \":\" or the end of the line, found the number 2\n"
            "20 PRINT \"\\{27}[2J\\{255}\" 2\n"
            "                          ^\n");
}

// Lines typed on the Sinclair ROM (fixtures/make-rom-fixtures.sh), whose
// numbers have their forms behind spaces and colour codes, as quorvane-list
// lists them.
TEST(Listing, TheRomsOwnPlacesOfHiddenFormsCheckClean) {
  const fs::path fixture = fs::path(QUORVANE_SOURCE_DIR) / "tests/check/fixtures/rom-spaced-numbers.bas";
  outcome o = check(test::read_file(fixture));
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.status, 0);
}

// Every listing of the project that loads and runs on the emulated
// Spectrum must check clean.
TEST(Listing, TheProjectsRunningListingsCheckClean) {
  const fs::path root(QUORVANE_SOURCE_DIR);
  int checked = 0;
  for (const char* dir : {"examples", "tests/emu/programs"}) {
    for (const auto& entry : fs::directory_iterator(root / dir)) {
      if (entry.path().extension() != ".bas") continue;
      std::string listing = test::read_file(entry.path());
      // A listing of label definitions without line numbers is for labels mode.
      bool labels = listing.find("\n@") != std::string::npos || listing.starts_with("@");
      for (char c = '0'; labels && c <= '9'; ++c)
        if (listing.starts_with(c) || listing.find(std::string("\n") + c) != std::string::npos) labels = false;
      outcome o = check(listing, labels ? std::vector<std::string>{"-l"} : std::vector<std::string>{},
                        entry.path().filename().string());
      EXPECT_EQ(o.status, 0) << entry.path();
      EXPECT_EQ(o.err, "") << entry.path();
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "no listing was checked";
}

}  // namespace
