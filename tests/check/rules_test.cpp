// The checker's rules where the stored line decides, and its messages:
// each case a line of listing text, what quorvane stores for it checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/check_line.h"
#include "syntax/line_checker.h"
#include "check_support.h"
#include "core/keywords.h"
#include "quorvane/quorvane.h"
#include "support/process.h"

namespace {

using quorvane::check::machine;

// One row of the StoredForm table: a line of BASIC without its line number, and the result of
// checking the bytes stored for it. The rows are written as positional braces, so the order of the
// fields matters, and a new field belongs at the end with a default, or every row must change.
struct verdict_case {
  const char* what;
  // A C++ literal holding listing text, so a doubled backslash is one backslash of a listing
  // escape. The rows for the ROM's forms spell out stored bytes this way: in the CLEAR row
  // \{49}\{48}\{48} are the digits 100, and \{14}\{0}\{0}\{100}\{0}\{0} is the hidden number
  // behind them.
  const char* text;
  // K is the count of what stands before the fault, with a keyword as one, and spaces between
  // words and hidden number forms left out. In GO TO 100 1 the keyword is 0 and the digits are 1
  // to 3, so the second number is at 4: err@4. A fault found at the end of the line lies one past
  // the last character: PRINT BIN gives err@2.
  const char* verdict;  // "ok" or "err@K", K in the typed statements
  // Last and with a default, so that rows for the 48K can leave it out. It changes verdicts: PLAY
  // with a string is refused on the 48K, where the byte is a graphic, and accepted on the 128K.
  machine basic = machine::zx48;
};

// Empty because the rows hold all the state; it exists to give TEST_P its parameter type. TEST_P
// and the instantiation must both use this class name, or the rows and the test body do not meet.
class StoredForm : public testing::TestWithParam<verdict_case> {};

// Runs once for each row of the table below, so a new rule is covered by adding a row and no code.
TEST_P(StoredForm, HasItsVerdict) {
  const verdict_case& c = GetParam();
  // The verdict is compared whole, so a line refused for the right reason but at another place
  // fails too. The text is added to the failure because the position K means little without it.
  EXPECT_EQ(test::verdict_of(c.text, c.basic), c.verdict) << c.text;
}

// The editor would read these typed lines otherwise; what runs is what
// quorvane stores.
INSTANTIATE_TEST_SUITE_P(
    Checker, StoredForm,
    testing::Values(verdict_case{"hexadecimal BIN", "PRINT BIN 0x1F", "ok"},
                    verdict_case{"hexadecimal BIN with 1x", "PRINT BIN 1x10", "ok"},
                    verdict_case{"BIN of 16 digits", "PRINT BIN 1111111111111111", "ok"},
                    verdict_case{"BIN of 17 digits runs, though typed it is 6 Number too big",
                                 "PRINT BIN 10000000000000000", "ok"},
                    verdict_case{"hexadecimal outside BIN", "POKE 0x5C00, 0x1F", "ok"},
                    verdict_case{"a number that becomes 0", "LET a = 1e-400", "ok"},
                    verdict_case{"two numbers with a space", "PRINT 1 2", "err@2"},
                    verdict_case{"a line number with a space", "GO TO 100 1", "err@4"},
                    verdict_case{"spaces in a FOR limit", "FOR i = 1 TO 1 0: NEXT i", "err@6"},
                    verdict_case{"the ROM's form behind a space",
                                 "IF a=\\{57}\\{32}\\{14}\\{0}\\{0}\\{9}\\{0}\\{0} THEN STOP", "ok"},
                    verdict_case{"the ROM's form behind a colour code",
                                 "CLEAR \\{49}\\{48}\\{48}\\#6\\{14}\\{0}\\{0}\\{100}\\{0}\\{0}", "ok"},
                    verdict_case{"the ROM's form behind a space and a colour code",
                                 "PRINT \\{49}\\{46}\\{53}\\{32}\\2\\{14}\\{129}\\{64}\\{0}\\{0}\\{0}: STOP", "ok"},
                    verdict_case{"a number with no form behind its space", "PRINT \\{49}\\{32}\\2: STOP", "err@2"},
                    verdict_case{"a number with no form at the end", "PRINT \\{49}\\{32}", "err@2"},
                    verdict_case{"BIN without digits", "PRINT BIN", "err@2"},
                    verdict_case{"BIN without digits before more", "PRINT BIN : STOP", "err@2"},
                    verdict_case{"BIN 12 is two numbers", "PRINT BIN 12", "err@3"},
                    verdict_case{"DEF FN without parameters gets a slot", "DEF FN f() = 1", "ok"},
                    verdict_case{"DEF FN parameters and their slots", "DEF FN f(x, y$) = x + LEN y$", "ok"},
                    verdict_case{"DEF FN of the wrong type", "DEF FN f$(x) = x", "err@8"},
                    verdict_case{"a colour escape outside a string is passed over", "PRINT \\#2\"x\"", "ok"},
                    verdict_case{"PLAY on the 48K is a graphic", "PLAY \"a\"", "err@1"},
                    verdict_case{"PLAY on the 128K", "PLAY \"a\", b$, \"c\"", "ok", machine::zx128},
                    verdict_case{"PLAY takes strings", "PLAY 1", "err@2", machine::zx128},
                    verdict_case{"PLAY takes eight strings", "PLAY a$,a$,a$,a$,a$,a$,a$,a$", "ok", machine::zx128},
                    verdict_case{"PLAY takes no ninth", "PLAY a$,a$,a$,a$,a$,a$,a$,a$,a$", "err@24", machine::zx128},
                    verdict_case{"SPECTRUM on the 128K", "SPECTRUM", "ok", machine::zx128},
                    verdict_case{"SPECTRUM takes nothing", "SPECTRUM 1", "err@1", machine::zx128},
                    verdict_case{"PLAY is no function", "PRINT PLAY", "err@1", machine::zx128}),
    test::case_name);

// One row of the Messages table. It has no machine field: these lines are checked with the default
// of message_of, and the PRINT PLAY row expects the 48K's reading of PLAY.
struct message_case {
  const char* what;
  const char* text;
  // The complete wording, without file, position or severity. An empty string means that the line
  // must give no error, as in the row of forms that the plain 48K takes.
  const char* message;
};

// Kept apart from StoredForm because the row type differs; a fixture takes one parameter type.
class Messages : public testing::TestWithParam<message_case> {};

// Covers the wording alone; where the fault lies is the business of StoredForm and of the listing
// tests.
TEST_P(Messages, NameWhatWasFoundAndExpected) {
  const message_case& c = GetParam();
  // An exact comparison: a reworded message must be changed here as well, and in listing_test.cpp
  // where the same text appears, such as the one for two numbers in a row.
  EXPECT_EQ(test::message_of(c.text), c.message) << c.text;
}

// Several rows come in pairs that hold a hint to its proper case. FOR i=1 10 is told that TO is
// missing, while FOR i=1 TO 1 0 gets the general advice about the space. OPEN #4; "s" is told of
// interfaces, while OPEN #1, 2 is a plain type error. In the suggested spellings one letter is
// given by its code, 97 for the a of paper, so the word no longer matches the keyword.
INSTANTIATE_TEST_SUITE_P(
    Checker, Messages,
    testing::Values(
        message_case{"type", "LET a = \"x\"", "expected a number, found a string"},
        message_case{"string type", "LET a$ = 1", "expected a string, found a number"},
        message_case{"IF without THEN", "IF a = 1 PRINT 1", "THEN missing after IF"},
        message_case{"CIRCLE with four values", "CIRCLE 1, 2, 3, 4", "too many values for CIRCLE"},
        message_case{"CIRCLE with two", "CIRCLE 1, 2",
                     "CIRCLE needs three values: x, y and the radius; found the end of the line"},
        message_case{"statement start", "TO 5", "a statement cannot start with \"TO\""},
        message_case{"assignment without LET", "x = 1",
                     "a statement cannot start with a variable name: an assignment needs LET"},
        message_case{"statement end", "CLS 1", "expected \":\" or the end of the line, found the number 1"},
        message_case{"a name", "PRINT \"a\" total", "expected \":\" or the end of the line, found the name \"total\""},
        message_case{"separator", "FOR i = 1, 10", "expected \"TO\" in FOR, found \",\""},
        message_case{"FOR variable", "FOR ab = 1 TO 2", "FOR needs a variable of one letter, without $ or subscript"},
        message_case{"open string", "PRINT \"abc", "the string has no closing quote"},
        message_case{"string with an operator for numbers", "PRINT \"a\" - \"b\"",
                     "a string cannot be used with \"-\""},
        message_case{"two numbers", "PRINT 1 2",
                     "two numbers in a row: the digits on each side of a space are stored as separate numbers "
                     "(typed on a Spectrum they would be one); remove the space"},
        message_case{"BIN and a digit it does not take", "PRINT BIN 102",
                     "BIN takes the digits 0 and 1 only: its number ends in front of the 2, which begins another"},
        message_case{"FOR without TO", "FOR i=1 10",
                     "TO missing in FOR: the start value and the limit stand as two numbers in a row; write TO "
                     "between them"},
        message_case{"a space inside a FOR limit", "FOR i=1 TO 1 0",
                     "two numbers in a row: the digits on each side of a space are stored as separate numbers "
                     "(typed on a Spectrum they would be one); remove the space"},
        message_case{"BIN without digits", "PRINT BIN",
                     "BIN without digits: the Spectrum's editor would read it as BIN 0, but the stored line has "
                     "no number there; write BIN 0"},
        message_case{"keyword as a variable", "LET PAPER = PAPER - 1",
                     "expected a variable, found \"PAPER\"; a variable named like the keyword PAPER becomes the "
                     "keyword in a listing: write it p\\{97}per to keep it a variable"},
        message_case{"keyword as a value", "INK PAPER",
                     "expected a value, found \"PAPER\"; a variable named like the keyword PAPER becomes the "
                     "keyword in a listing: write it p\\{97}per to keep it a variable"},
        message_case{"keyword with a keyword inside", "LET PRINT = 1",
                     "expected a variable, found \"PRINT\"; a variable named like the keyword PRINT becomes the "
                     "keyword in a listing: write it \\{112}rint to keep it a variable"},
        message_case{"128K keyword on the 48K", "PRINT PLAY",
                     "expected a value, found the user-defined graphic U (PLAY is a keyword of the 128K only: "
                     "check with -m 128); a variable named like the keyword PLAY becomes the keyword in a "
                     "listing: write it p\\{108}ay to keep it a variable"},
        message_case{"CAT with a drive", "CAT 1",
                     "expected \":\" or the end of the line, found the number 1; the plain 48K Spectrum refuses "
                     "this form of CAT, which needs an interface (such as Interface 1 and its microdrives)"},
        message_case{"FORMAT of Interface 1", "FORMAT \"m\";1;\"x\"",
                     "expected \":\" or the end of the line, found \";\"; the plain 48K Spectrum refuses this form "
                     "of FORMAT, which needs an interface (such as Interface 1 and its microdrives)"},
        message_case{"SAVE to a microdrive", "SAVE *\"m\";1;\"x\"",
                     "expected a value, found \"*\"; the plain 48K Spectrum refuses this form of SAVE, which needs "
                     "an interface (such as Interface 1 and its microdrives)"},
        message_case{"OPEN with a semicolon", "OPEN #4; \"s\"",
                     "expected \",\" in OPEN #, found \";\"; the plain 48K Spectrum refuses this form of OPEN #, "
                     "which needs an interface (such as Interface 1 and its microdrives)"},
        message_case{"a wrong type is no interface's", "OPEN #1, 2", "expected a string, found a number"},
        message_case{"forms the plain 48K takes", "CAT : MOVE \"a\", \"b\" : ERASE \"a\" : FORMAT \"b\"", ""},
        message_case{"MERGE of code", "MERGE \"x\" CODE", "MERGE cannot take CODE"},
        message_case{"SAVE CODE without the length", "SAVE \"x\" CODE 16384",
                     "SAVE ... CODE needs the length behind the start address"},
        message_case{"LINE is for SAVE", "LOAD \"x\" LINE 10", "only SAVE takes LINE, not LOAD"}),
    test::case_name);

// Every keyword that is a plain word gets a spelling that quorvane keeps
// as a variable: LET with it converts to letters and checks clean.
TEST(Checker, TheSpellingOfAKeywordVariableStaysAVariable) {
  // Counts the keywords really tried, for the check after the loop.
  int words = 0;
  // Tokens are numbered so that last_token is the lowest code and first_token the highest, hence
  // the upward loop between them. The counter is an int because Spectrum tokens reach 255, where a
  // byte would wrap to 0 and the loop would not end.
  for (int code = quorvane::last_token; code <= quorvane::first_token; ++code) {
    std::string spelling = quorvane::check::variable_spelling(static_cast<unsigned char>(code));
    // An empty spelling marks a code for which none is offered, so there is nothing to try.
    if (spelling.empty()) continue;
    ++words;
    // The name stands on both sides, so it is tried both where a variable is assigned and where a
    // value is read.
    std::string line = "LET " + spelling + " = " + spelling + " + 1";
    quorvane::translated_line t = quorvane::translate_line(line, 10);
    // ASSERT rather than EXPECT: the body of a failed translation is not worth examining. It
    // leaves the whole test, so keywords after the failing one are not tried in that run.
    ASSERT_TRUE(t.ok) << line;
    // Starts at 1 to pass over the token of LET, which would fail the comparison, and stops before
    // the last byte, the line's end. Everything between must be below the token range: letters, =
    // and +, and the 1 with its hidden form 14, 0, 0, 1, 0, 0. The bound is written i + 1 < size
    // because size() - 1 would wrap on an empty body.
    for (std::size_t i = 1; i + 1 < t.body.size(); ++i)
      EXPECT_LT(t.body[i], quorvane::last_token)
          << line << ": " << test::to_hex({reinterpret_cast<const char*>(t.body.data()), t.body.size()});
    // Bytes free of tokens could still be no valid name, so the same line must also pass the
    // checker.
    EXPECT_EQ(test::verdict_of(line), "ok") << line;
  }
  // If every spelling came back empty, the loop would check nothing and the test would pass
  // without this.
  EXPECT_GT(words, 0);
}

// These targets are what a warning about missing lines needs, so a number that is not the whole
// target must not be reported as one.
TEST(Checker, FindsTheJumpsToConstantLines) {
  // Translates the text and returns the targets in the order the checker lists them; the
  // expectations compare vectors, so order and repeats count.
  auto jumps = [](const char* text) {
    quorvane::translated_line t = quorvane::translate_line(text, 10);
    std::vector<int> targets;
    // The loop binds to a member of the temporary verdict, which keeps the verdict alive until the
    // loop ends. Were jumps turned into a function returning a reference, the verdict would need a
    // name of its own before C++23.
    for (const auto& j : quorvane::check::check_body(t.body).jumps) targets.push_back(j.target);
    return targets;
  };
  // Each of the six statements that take a line number, and the targets from left to right.
  EXPECT_EQ(jumps("GO TO 100: GO SUB 200: RUN 300: RESTORE 400: LIST 500: LLIST 600"),
            (std::vector<int>{100, 200, 300, 400, 500, 600}));
  // Near misses: a sum that merely begins with a constant, a variable, RUN without a number, and
  // 1.5, which is no whole line number. In LIST #2, 70 the 2 is a stream and the 70 is the line,
  // so 70 alone remains.
  EXPECT_EQ(jumps("GO TO 100 + a: GO TO a: RUN: LIST #2, 70: GO TO 1.5"), (std::vector<int>{70}));
  // A statement behind THEN is searched as well, though it runs conditionally.
  EXPECT_EQ(jumps("IF a THEN GO TO 20"), (std::vector<int>{20}));
  // The ROM stores the form behind the spaces and colour codes after the digits.
  EXPECT_EQ(
      jumps("GO TO \\{49}\\{48}\\{32}\\{14}\\{0}\\{0}\\{10}\\{0}\\{0}: RUN \\{50}\\#1\\{14}\\{0}\\{0}\\{2}\\{0}\\{0}"),
      (std::vector<int>{10, 2}));
}

// A stored line normally ends with Enter, so this guards the reading of a body that stops short:
// its end must serve as the end of the line.
TEST(Checker, ReadsABodyWithoutEnterAsEnded) {
  const unsigned char body[] = {0xF5, '"', 'a'};  // PRINT "a, cut off
  quorvane::check::verdict v = quorvane::check::check_body(body);
  EXPECT_FALSE(v.ok);
  // 3 is the length of the body, one past its last byte: the missing quote is noticed where the
  // bytes run out, and not beyond.
  EXPECT_EQ(v.at, 3u);
  // An empty body lacks Enter too and still passes, so it is the open string above that fails, not
  // the missing Enter.
  EXPECT_EQ(quorvane::check::check_body({}).ok, true);
}

}  // namespace
