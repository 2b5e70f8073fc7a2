// Renumberings that once changed what a program does, and the rewrites
// that keep it: --to-numbers with numbers of its own, LIST to a missing
// line, label references as the converter finds them, lines moved, line
// numbers held in variables.  Each case is the listing, the request, the
// text written and the notes.
#include <gtest/gtest.h>

#include <string>

#include "renumber_support.h"

namespace {

using quorvane::renumber::mode;
using quorvane::renumber::outcome;
using quorvane::renumber::renumber;
using quorvane::renumber::request;

// One renumbering as a row of data: check() runs renumber() on the listing with the request and
// compares the text and the notes in full, so a changed word in a message fails a case just as a
// wrong line number does. The three tables that use this type are each run by a fixture of their
// own.
struct behaviour_case {
  const char* what;
  const char* listing;
  // Rows build this in place with the small functions below or with test::numbered_from(). It is
  // const inside a row, which is why check() changes a copy.
  request how;
  const char* written;
  // Left out, this is the empty string, and the case then expects no note or warning at all. A
  // position counts from 1 in the listing given, not in the text written: in "10 LIST 25" column 9
  // is the first digit of 25. A note on the listing as a whole stands at 0:0.
  const char* notes = "";
};

// --to-numbers, read as the listing says; with a step, numbered from start
// in steps of step.
request to_numbers(int start = 0, int step = 0) {
  request r;
  r.how = mode::to_numbers;
  r.new_numbers = step > 0;
  r.start = start, r.step = step;
  return r;
}

// Takes the lines first to last, both included, in front of line to. Without numbers given,
// renumber() finds them in the gap: four lines put between 20 and 30 become 22, 24, 26 and 28. A
// to above the last line, as in move(20, 20, 40), puts them at the end.
request move(int first, int last, int to) {
  request r;
  r.how = mode::move;
  r.first = first, r.last = last, r.to = to;
  return r;
}

request move_numbered(int first, int last, int to, int start, int step) {
  request r = move(first, last, to);
  r.new_numbers = true;
  r.start = start, r.step = step;
  return r;
}

request to_labels() {
  request r;
  r.how = mode::to_labels;
  return r;
}

// A move in a labels-mode listing, numbered as quorvane -l numbers it.
request labels_move(int first, int last, int to) {
  request r = move(first, last, to);
  // check() reads the settings from the text for to_numbers alone, so a move has to say here that
  // the listing is in labels mode. The numbers it takes are then places: with lines at 10, 12, 14,
  // 16, 18 and 20, labels_move(18, 18, 12) takes the fifth line in front of the second.
  r.listing.labels = true;
  return r;
}

// Shared by the three suites of behaviour_case. Text and notes are both compared with EXPECT, so
// when the text is wrong the notes are still shown, and they name the targets that were changed or
// left.
void check(const behaviour_case& c) {
  request how = c.how;
  // A jump in digits can be followed only when the present number of each line is known: under
  // "-l" the fourth line is 16, under "-l -s 5" the second is 7. The rows do not repeat those
  // settings, so they are read from the listing itself. Other modes keep the settings their
  // request came with.
  if (how.how == mode::to_numbers) how.listing = quorvane::renumber::listing_settings(c.listing);
  outcome out = renumber(c.listing, how);
  // A refusal ends the case here and shows its message, as there is no text to compare then.
  // ASSERT returns from the function it stands in, so check() has to stay void.
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.text, c.written);
  EXPECT_EQ(test::notes_of(out), c.notes);
}

const behaviour_case kept_cases[] = {
    // --to-numbers -s 100 -i 10 once kept GO TO 16, which then looped.
    {"to numbers of its own, a target in digits",
     "# quorvane -l\n@top: PRINT \"one\"\nGO TO 16\nPRINT \"skipped\"\nPRINT \"two\"\n", to_numbers(100, 10),
     "100 PRINT \"one\"\n110 GO TO 130\n120 PRINT \"skipped\"\n130 PRINT \"two\"\n"},
    {"to numbers of its own, VAL and a label", "# quorvane -l -n x\n@a: GO SUB VAL \"14\": GO TO @a\nSTOP\nRETURN\n",
     to_numbers(1, 1), "# quorvane -n x\n1 GO SUB VAL \"3\": GO TO 1\n2 STOP\n3 RETURN\n"},
    {"to numbers of its own, past the last line", "# quorvane -l\nGO TO 20\nSTOP\n", to_numbers(100, 100),
     "100 GO TO 201\n200 STOP\n", "2:7: note: GO TO 20 is past the last line; it is now 201, past it still\n"},
    {"to its own numbers, a target in digits kept", "# quorvane -l -s 5\nGO TO 7\nSTOP\n", to_numbers(),
     "5 GO TO 7\n7 STOP\n"},
    // The converter substitutes labels after the keyword tokeniser: in
    // "@BIN 1" the reference is the empty label, and BIN stays.
    {"a reference with a keyword behind it", "@:PRINT 1\nPRINT @BIN 1\n", to_numbers(),
     "10 PRINT 1\n12 PRINT 10BIN 1\n"},
    {"a reference an escape stands before", "@a:\n@ab:\n\\#@ab: PRINT\n", to_numbers(), "10 \\#10: PRINT\n"},
    // LIST to a missing line lists from the next one and marks none current.
    {"LIST to a missing line, a free number below", "10 LIST 25\n20 REM a\n30 REM b\n40 STOP\n",
     test::numbered_from(100, 100), "100 LIST 295\n200 REM a\n300 REM b\n400 STOP\n",
     "1:9: note: there is no line 25: LIST listed from the next line, 30, with no line current; the target is now "
     "295, a free number below it\n"},
    {"LIST to a missing line, no free number", "10 LIST 25\n20 REM a\n30 REM b\n40 STOP\n", test::numbered_from(1, 1),
     "1 LIST 3\n2 REM a\n3 REM b\n4 STOP\n",
     "1:9: warning: there is no line 25: LIST listed from the next line, 30, with no line current; no number below "
     "it is free now, so LIST 3 makes it current, marked with >\n"},
    {"LIST to a missing line still free", "10 LLIST 15\n20 STOP\n", test::numbered_from(10, 10),
     "10 LLIST 15\n20 STOP\n"},
    {"LIST 0 before the first line", "10 LIST 0\n20 STOP\n", test::numbered_from(0, 5), "0 LIST 0\n5 STOP\n",
     "1:9: warning: there is no line 0: LIST listed from the next line, 10, with no line current; no number below it "
     "is free now, so LIST 0 makes it current, marked with >\n"},
    // LIST keeps 14 bits of its number: LIST 16394 lists as LIST 10 does.
    {"LIST above 16383", "10 LIST 16394: LLIST 16399\n20 STOP\n", test::numbered_from(100, 100),
     "100 LIST 16484: LLIST 16579\n200 STOP\n",
     "1:9: note: LIST 16394 is LIST 10 (the Spectrum takes its number modulo 16384); the target is now 16484\n"
     "1:22: note: LLIST 16399 is LLIST 15 (the Spectrum takes its number modulo 16384); the target is now 16579\n"
     "1:22: note: there is no line 15: LLIST listed from the next line, 20, with no line current; the target is now "
     "16579, a free number below it\n"},
    {"LIST above 16383 to labels", "10 LIST 16394\n20 STOP\n", to_labels(),
     "# quorvane -l -s 10 -i 10\n@l10: LIST @l10\nSTOP\n",
     "1:9: note: LIST 16394 is LIST 10 (the Spectrum takes its number modulo 16384)\n"},
    {"every -a of the options line", "# quorvane -a 10 -n x -a 20\n10 STOP\n20 STOP\n", test::numbered_from(100, 10),
     "# quorvane -a 100 -n x -a 110\n100 STOP\n110 STOP\n"},
    {"GO  TO with two spaces", "10 GO  TO 10\n20 GO  SUB 10\n", test::numbered_from(100, 10),
     "100 GO  TO 10\n110 GO  SUB 10\n",
     "1:4: warning: GO TO with more than one space inside is no keyword, and the Spectrum refuses the line; the "
     "number behind it is left as it is\n"
     "2:4: warning: GO SUB with more than one space inside is no keyword, and the Spectrum refuses the line; the "
     "number behind it is left as it is\n"},
};

const behaviour_case move_cases[] = {
    {"a subroutine up, its own jumps and a jump into its middle",
     "10 GO SUB 100\n20 GO TO 110\n30 STOP\n100 PRINT \"a\"\n110 GO TO 130\n120 PRINT \"never\"\n130 RETURN\n",
     move(100, 130, 30),
     "10 GO SUB 22\n20 GO TO 24\n22 PRINT \"a\"\n24 GO TO 28\n26 PRINT \"never\"\n28 RETURN\n30 STOP\n"},
    {"a line down to the end", "10 GO TO 30\n20 PRINT \"b\": GO TO 20\n30 PRINT \"a\": GO TO 20\n", move(20, 20, 40),
     "10 GO TO 30\n30 PRINT \"a\": GO TO 40\n40 PRINT \"b\": GO TO 40\n"},
    {"a missing target in the block lands where it did", "10 GO TO 15\n20 STOP\n30 GO TO 10\n", move(30, 30, 10),
     "5 GO TO 10\n10 GO TO 20\n20 STOP\n",
     "1:10: note: there is no line 15: GO TO went on at the next line, 20; the target is now 20\n"},
    {"comments move with their lines, the options line stays first",
     "# quorvane -n x\n# top\n10 STOP\n\n# after\n# the end\n20 STOP\n# sub\n30 RETURN\n# tail\n", move(30, 30, 10),
     "# quorvane -n x\n# sub\n5 RETURN\n# top\n10 STOP\n\n# after\n# the end\n20 STOP\n# tail\n", ""},
    // In labels mode a line's number is its place; a definition alone on
    // its line goes with the line it names.
    {"a labels-mode listing",
     "# quorvane -l\n@top: PRINT \"one\"\nGO TO 16\nGO SUB @sub\nSTOP\n# the sub\n@sub:\n"
     "PRINT \"sub\": RETURN\nPRINT \"last\"\n",
     labels_move(18, 18, 12),
     "# quorvane -l\n@top: PRINT \"one\"\n# the sub\n@sub:\nPRINT \"sub\": RETURN\nGO TO 18\nGO SUB @sub\nSTOP\n"
     "PRINT \"last\"\n",
     "2:1: warning: line 10 ran on into line 12; with the lines moved it runs on into line 18\n"},
    {"numbers given", "10 STOP\n20 GO TO 30\n30 GO TO 20\n", move_numbered(20, 30, 10, 1, 2),
     "1 GO TO 3\n3 GO TO 1\n10 STOP\n"},
    {"the lines that ran on are warned about", "10 PRINT \"a\"\n20 PRINT \"b\"\n30 PRINT \"c\"\n40 STOP\n",
     move(30, 30, 20), "10 PRINT \"a\"\n15 PRINT \"c\"\n20 PRINT \"b\"\n40 STOP\n",
     "1:1: warning: line 10 ran on into line 20; with the lines moved it runs on into line 30\n"
     "2:1: warning: line 20 ran on into line 30; with the lines moved it runs on into line 40\n"
     "3:1: warning: line 30 ran on into line 40; with the lines moved it runs on into line 20\n"},
    // A comment right above a line belongs to it.
    {"a condition runs on, the comment above the line stays with it",
     "10 IF a THEN GO TO 30\n# c\n20 STOP\n30 RETURN\n", move(30, 30, 20),
     "10 IF a THEN GO TO 15\n15 RETURN\n# c\n20 STOP\n",
     "1:1: warning: line 10 ran on into line 20; with the lines moved it runs on into line 30\n"},
};

const behaviour_case variable_cases[] = {
    {"constants only: rewritten",
     "10 LET mr=100: GO SUB mr\n20 LET mr=200\n30 GO SUB mr: STOP\n100 RETURN\n200 RETURN\n", test::numbered_from(1, 1),
     "1 LET mr=4: GO SUB mr\n2 LET mr=5\n3 GO SUB mr: STOP\n4 RETURN\n5 RETURN\n",
     "1:8: note: `mr' holds a line number that the program jumps to: 100 is now 4\n"
     "2:8: note: `mr' holds a line number that the program jumps to: 200 is now 5\n"},
    {"INPUT into it", "10 INPUT m\n20 LET m=10: GO TO m\n", test::numbered_from(100, 10),
     "100 INPUT m\n110 LET m=10: GO TO m\n",
     "1:10: warning: `m' is given a value here, and jumped to: the value is left as it is\n"
     "2:8: warning: `m' is given a value here, and jumped to: the value is left as it is\n"
     "2:20: warning: the GO TO target `m' is not a line number in digits; it is left as it is\n"},
    {"an arithmetic update", "10 LET m=10\n20 LET m=m+10: GO TO m\n", test::numbered_from(100, 10),
     "100 LET m=10\n110 LET m=m+10: GO TO m\n",
     "1:8: warning: `m' is given a value here, and jumped to: the value is left as it is\n"
     "2:8: warning: `m' is given a value here, and jumped to: the value is left as it is\n"
     "2:22: warning: the GO TO target `m' is not a line number in digits; it is left as it is\n"},
    {"a use that is not a jump", "10 LET m=20: PRINT m\n20 GO TO m\n", test::numbered_from(100, 10),
     "100 LET m=20: PRINT m\n110 GO TO m\n",
     "1:8: warning: `m' is given a value here, and jumped to: the value is left as it is\n"
     "2:10: warning: the GO TO target `m' is not a line number in digits; it is left as it is\n"},
    {"a constant that names no line", "10 LET m=15: GO TO m\n20 STOP\n", test::numbered_from(100, 10),
     "100 LET m=15: GO TO m\n110 STOP\n",
     "1:8: warning: `m' is given a value here, and jumped to: the value is left as it is\n"
     "1:20: warning: the GO TO target `m' is not a line number in digits; it is left as it is\n"},
    {"a computed target names its expression", "10 LET n=1: GO TO n*10+10\n20 STOP\n", test::numbered_from(1, 1),
     "1 LET n=1: GO TO n*10+10\n2 STOP\n",
     "1:19: warning: the GO TO target `n*10+10' is not a line number in digits; it is left as it is\n"},
    {"moved with the lines", "10 LET t=30: GO SUB t: STOP\n20 STOP\n30 RETURN\n", move(30, 30, 20),
     "10 LET t=15: GO SUB t: STOP\n15 RETURN\n20 STOP\n",
     "1:8: note: `t' holds a line number that the program jumps to: 30 is now 15\n"},
    // READ takes item g of the DATA into the place g modulo the READ's
    // width, when every READ is as wide and RESTORE starts a group.
    {"read from DATA: rewritten",
     "10 READ a$, l: GO SUB l: READ a$, l: GO SUB l: STOP\n20 RETURN\n30 RETURN\n"
     "40 DATA \"x\", 20: DATA \"y\",30\n",
     test::numbered_from(1, 1),
     "1 READ a$, l: GO SUB l: READ a$, l: GO SUB l: STOP\n2 RETURN\n3 RETURN\n4 DATA \"x\", 2: DATA \"y\",3\n",
     "4:14: note: `l' holds a line number that the program jumps to: 20 is now 2\n"
     "4:27: note: `l' holds a line number that the program jumps to: 30 is now 3\n"},
    {"read from DATA, READs of other widths", "10 READ n: READ l: GO TO l\n20 STOP\n30 DATA 1, 20\n",
     test::numbered_from(1, 1), "1 READ n: READ l: GO TO l\n2 STOP\n3 DATA 1, 20\n",
     "1:17: warning: `l' is given a value here, and jumped to: which DATA items READ takes into it is not certain, so "
     "they are left as they are\n"
     "1:26: warning: the GO TO target `l' is not a line number in digits; it is left as it is\n"},
    {"read from DATA, the place shared with another variable", "10 READ l: GO TO l\n20 READ a: PRINT a\n30 DATA 20\n",
     test::numbered_from(1, 1), "1 READ l: GO TO l\n2 READ a: PRINT a\n3 DATA 20\n",
     "1:9: warning: `l' is given a value here, and jumped to: which DATA items READ takes into it is not certain, so "
     "they are left as they are\n"
     "1:18: warning: the GO TO target `l' is not a line number in digits; it is left as it is\n"},
    {"read from DATA, RESTORE into the middle of a group",
     "10 RESTORE 40: READ a$, l: GO TO l\n20 STOP\n30 DATA \"x\"\n40 DATA 20, \"y\"\n", test::numbered_from(1, 1),
     "1 RESTORE 4: READ a$, l: GO TO l\n2 STOP\n3 DATA \"x\"\n4 DATA 20, \"y\"\n",
     "1:25: warning: `l' is given a value here, and jumped to: which DATA items READ takes into it is not certain, so "
     "they are left as they are\n"
     "1:34: warning: the GO TO target `l' is not a line number in digits; it is left as it is\n"},
    // READ's search for DATA goes over comments too, and would find this one.
    {"read from DATA, a DATA token in a comment", "10 READ l: GO TO l\n20 STOP\n30 DATA 20: REM :\\{228} 5\n",
     test::numbered_from(1, 1), "1 READ l: GO TO l\n2 STOP\n3 DATA 20: REM :\\{228} 5\n",
     "1:9: warning: `l' is given a value here, and jumped to: which DATA items READ takes into it is not certain, so "
     "they are left as they are\n"
     "1:18: warning: the GO TO target `l' is not a line number in digits; it is left as it is\n"},
    {"read from DATA, an item that names no line", "10 READ l: GO TO l\n20 STOP\n30 DATA 20, 25\n",
     test::numbered_from(1, 1), "1 READ l: GO TO l\n2 STOP\n3 DATA 20, 25\n",
     "1:9: warning: `l' is given a value here, and jumped to: the value is left as it is\n"
     "1:18: warning: the GO TO target `l' is not a line number in digits; it is left as it is\n"},
    // A FOR loop over lines: rewritten while the lines it reaches stay
    // evenly numbered, and the value it ends with leads where it led.
    {"a FOR loop over lines",
     "10 FOR l=100 TO 300 STEP 100: GO SUB l: NEXT l\n20 STOP\n100 RETURN\n200 RETURN\n300 RETURN\n",
     test::numbered_from(10, 10),
     "10 FOR l=30 TO 50 STEP 10: GO SUB l: NEXT l\n20 STOP\n30 RETURN\n40 RETURN\n50 RETURN\n",
     "1:8: note: `l' counts through line numbers that the program jumps to: FOR l=100 TO 300 STEP 100 is now FOR "
     "l=30 TO 50 STEP 10\n"},
    {"a FOR loop without STEP given one, its limit kept",
     "10 FOR l=100 TO 102: GO SUB l: NEXT l\n20 STOP\n100 RETURN\n101 RETURN\n"
     "102 RETURN\n",
     test::numbered_from(10, 20),
     "10 FOR l=50 TO 102 STEP 20: GO SUB l: NEXT l\n30 STOP\n50 RETURN\n70 RETURN\n90 RETURN\n",
     "1:8: note: `l' counts through line numbers that the program jumps to: FOR l=100 TO 102 is now FOR l=50 TO 102 "
     "STEP 20\n"},
    {"a FOR loop counting down", "10 FOR l=30 TO 15 STEP -10: GO SUB l: NEXT l\n20 RETURN\n30 RETURN\n",
     test::numbered_from(1, 1), "1 FOR l=3 TO 2 STEP -1: GO SUB l: NEXT l\n2 RETURN\n3 RETURN\n",
     "1:8: note: `l' counts through line numbers that the program jumps to: FOR l=30 TO 15 STEP -10 is now FOR l=3 TO "
     "2 STEP -1\n"},
    {"a FOR loop over lines numbered unevenly now",
     "10 FOR l=100 TO 300 STEP 100: GO SUB l: NEXT l\n20 STOP\n100 RETURN\n200 RETURN\n250 STOP\n300 RETURN\n",
     test::numbered_from(10, 10),
     "10 FOR l=100 TO 300 STEP 100: GO SUB l: NEXT l\n20 STOP\n30 RETURN\n40 RETURN\n50 STOP\n60 RETURN\n",
     "1:8: warning: `l' is given a value here, and jumped to: the lines its FOR loop reaches are not evenly numbered "
     "now, so the loop is left as it is\n"
     "1:38: warning: the GO SUB target `l' is not a line number in digits; it is left as it is\n"},
    {"a FOR loop whose last value would lead elsewhere",
     "10 FOR l=100 TO 300 STEP 100: GO SUB l: NEXT l\n100 RETURN\n200 RETURN\n300 RETURN\n350 STOP\n1000 STOP\n",
     test::numbered_from(10, 10),
     "10 FOR l=100 TO 300 STEP 100: GO SUB l: NEXT l\n20 RETURN\n30 RETURN\n40 RETURN\n50 STOP\n60 STOP\n",
     "1:8: warning: `l' is given a value here, and jumped to: once its FOR loop ends it holds a number that would lead "
     "to another line now, so the loop is left as it is\n"
     "1:38: warning: the GO SUB target `l' is not a line number in digits; it is left as it is\n"},
    {"a FOR loop and a LET of the same variable",
     "10 LET l=20: FOR l=20 TO 30 STEP 10: GO SUB l: NEXT l\n20 RETURN\n30 RETURN\n", test::numbered_from(1, 1),
     "1 LET l=20: FOR l=20 TO 30 STEP 10: GO SUB l: NEXT l\n2 RETURN\n3 RETURN\n",
     "1:8: warning: `l' is given a value here, and jumped to: the value is left as it is\n"
     "1:18: warning: `l' is given a value here, and jumped to: the value is left as it is\n"
     "1:45: warning: the GO SUB target `l' is not a line number in digits; it is left as it is\n"},
    // quorvane -l numbers uneven lines anew: the constants name their lines.
    {"to labels, unevenly numbered", "10 LET mr=2020: GO SUB mr\n15 READ d: GO TO d\n2020 RETURN\n2030 DATA 10,15\n",
     to_labels(),
     "# quorvane -l -s 10 -i 5\n@l10: LET mr=@l2020: GO SUB mr\n@l15: READ d: GO TO d\n@l2020: RETURN\n"
     "DATA @l10 ,@l15\n",
     "1:8: note: `mr' holds a line number that the program jumps to: 2020 is now @l2020\n"
     "4:11: note: `d' holds a line number that the program jumps to: 10 is now @l10\n"
     "4:14: note: `d' holds a line number that the program jumps to: 15 is now @l15\n"
     "0:0: note: the lines are not evenly numbered: the options line numbers them from 10 in steps of 5\n"},
};

// The fixture sets nothing up and just carries the row. Each row is a test of its own, so one that
// fails does not keep the others from running.
class kept : public testing::TestWithParam<behaviour_case> {};
TEST_P(kept, what_the_program_does) { check(GetParam()); }
// gtest needs the names that case_name() gives to be unique within the table and made of letters,
// digits and underscores, whatever blanks and commas a row's description holds.
INSTANTIATE_TEST_SUITE_P(renumberings, kept, testing::ValuesIn(kept_cases), test::case_name);

// gtest files these tests under blocks/moved, apart from the plain suite moved that the TEST
// further down belongs to. The two can therefore share a word without sharing a fixture.
class moved : public testing::TestWithParam<behaviour_case> {};
TEST_P(moved, lines_and_every_jump_into_them) { check(GetParam()); }
INSTANTIATE_TEST_SUITE_P(blocks, moved, testing::ValuesIn(move_cases), test::case_name);

// In these rows the jump names a variable or an expression, and the number that may need changing
// stands elsewhere, in a LET, a DATA item or the head of a FOR loop.
class variables : public testing::TestWithParam<behaviour_case> {};
TEST_P(variables, holding_line_numbers) { check(GetParam()); }
INSTANTIATE_TEST_SUITE_P(jump_targets, variables, testing::ValuesIn(variable_cases), test::case_name);

// A move that must be refused. There is no written text to expect, just the message, compared
// whole with the line end that closes it.
struct move_refusal {
  const char* what;
  const char* listing;
  request how;
  const char* error;
};

const move_refusal move_refusals[] = {
    {"no room", "10 STOP\n11 STOP\n20 GO TO 10\n30 RETURN\n", move(20, 30, 11),
     "the 2 lines moved need 2 free numbers between line 10 and line 11, which leave 0; renumber to make room\n"},
    {"numbers given that do not fit", "10 STOP\n20 STOP\n30 STOP\n", move_numbered(30, 30, 20, 20, 1),
     "the 1 lines moved numbered from 20 in steps of 1 do not fit between line 10 and line 20\n"},
    {"no lines", "10 STOP\n", move(20, 30, 5), "there is no line from 20 to 30 to move\n"},
    {"into itself", "10 STOP\n20 STOP\n30 STOP\n", move(10, 30, 20),
     "line 20, where the lines are to go, is among the lines moved\n"},
    {"where they are", "10 STOP\n20 STOP\n30 STOP\n", move(20, 20, 30), "lines 20 to 20 stand there already\n"},
};

class move_refused : public testing::TestWithParam<move_refusal> {};
TEST_P(move_refused, with_the_room_it_would_need) {
  // Calls renumber() directly, because check() demands success. The request needs no settings from
  // the text, as the listings of this table have line numbers of their own.
  outcome out = renumber(GetParam().listing, GetParam().how);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, GetParam().error);
}
INSTANTIATE_TEST_SUITE_P(blocks, move_refused, testing::ValuesIn(move_refusals), test::case_name);

// The last line is moved as a whole line, and the listing still ends as it did.
TEST(moved, a_listing_without_a_line_end_at_the_end) {
  outcome out = renumber("10 GO TO 20\n20 STOP", move(20, 20, 10));
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.text, "5 STOP\n10 GO TO 5");
}

}  // namespace
