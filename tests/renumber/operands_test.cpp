// Each kind of line-number operand, renumbered and compared as text: the
// targets follow their lines, everything else stays as typed.
#include <gtest/gtest.h>

#include "renumber_support.h"

namespace {

using quorvane::renumber::renumber;

// A case that leaves notes out expects none at all, because the test compares the default "" like
// any other value.
struct operand_case {
  const char* what;
  const char* listing;
  const char* renumbered;  // lines from 100 in steps of 100
  const char* notes = "";
};

const operand_case operand_cases[] = {
    {"every keyword", "10 GO TO 30\n20 GO SUB 30\n30 RESTORE 10: RUN 20: LIST 30: LLIST 10\n",
     "100 GO TO 300\n200 GO SUB 300\n300 RESTORE 100: RUN 200: LIST 300: LLIST 100\n"},
    {"LIST and LLIST to a stream", "10 LIST #3: LIST #3;20: LLIST #4,10\n20 LIST #(2+1); 10: LIST #CODE \";\"\n",
     "100 LIST #3: LIST #3;200: LLIST #4,100\n200 LIST #(2+1); 100: LIST #CODE \";\"\n"},
    {"LIST to a stream by a string's code, the string holding a colon", "10 LIST #CODE \":\";20\n20 STOP\n",
     "100 LIST #CODE \":\";200\n200 STOP\n"},
    {"spellings and spacing kept", "10 goto 20: GOSUB 20: Go To   20\n20 go sub\t10 :STOP\n",
     "100 goto 200: GOSUB 200: Go To   200\n200 go sub\t100 :STOP\n"},
    {"SAVE LINE, not INPUT LINE", "10 SAVE \"p\" LINE 20: INPUT LINE a$\n20 IF 1 THEN SAVE \"q\"LINE 10\n",
     "100 SAVE \"p\" LINE 200: INPUT LINE a$\n200 IF 1 THEN SAVE \"q\"LINE 100\n"},
    {"VAL of digits", "10 GO TO VAL \"20\": GO SUB val\"10\"\n20 RESTORE VAL \"10\"\n",
     "100 GO TO VAL \"200\": GO SUB val\"100\"\n200 RESTORE VAL \"100\"\n"},
    {"THEN GO TO, several in the last statement",
     "10 IF a THEN GO TO 20\n20 IF b THEN GO SUB 10: GO TO 30\n30 RETURN\n",
     "100 IF a THEN GO TO 200\n200 IF b THEN GO SUB 100: GO TO 300\n300 RETURN\n"},
    {"a target in a continued line", "10 PRINT 1: GO TO \\\n30\n20 STOP\n30 GO TO 2\\\n0\n",
     "100 PRINT 1: GO TO \\\n300\n200 STOP\n300 GO TO 200\\\n\n"},
    {"strings, comments and escapes untouched",
     "10 PRINT \"GO TO 10\";\"\\#2\\a\": GO TO 10: REM GO TO 10\n# GO TO 10\n\n20 PRINT \"\\{48}\": GOTO 10\n",
     "100 PRINT \"GO TO 10\";\"\\#2\\a\": GO TO 100: REM GO TO 10\n# GO TO 10\n\n200 PRINT \"\\{48}\": GOTO 100\n"},
    {"a keyword's code in a string or a comment", "10 PRINT \"\\{236}5\": REM \\{236}5\n",
     "100 PRINT \"\\{236}5\": REM \\{236}5\n"},
    {"CR LF line ends kept", "10 GO TO 20\r\n20 STOP\r\n", "100 GO TO 200\r\n200 STOP\r\n"},
    {"digits that say the same number", "10 GO TO 1e1: GO TO 0020\n20 STOP\n", "100 GO TO 100: GO TO 200\n200 STOP\n"},
    {"no operand", "10 RUN: LIST\n20 RESTORE :LLIST\n", "100 RUN: LIST\n200 RESTORE :LLIST\n"},
    {"a number inside the operand is no target", "10 GO TO 20+a: GO SUB VAL \"20\"+1\n20 RUN a*10\n",
     "100 GO TO 20+a: GO SUB VAL \"20\"+1\n200 RUN a*10\n",
     "1:10: warning: the GO TO target `20+a' is not a line number in digits; it is left as it is\n"
     "1:23: warning: the GO SUB target `VAL \"20\"+1' is not a line number in digits; it is left as it is\n"
     "2:8: warning: the RUN target `a*10' is not a line number in digits; it is left as it is\n"},
    {"a jump table by arithmetic", "10 GO TO 20*(k=1)+30*(k=2)\n20 STOP\n30 STOP\n",
     "100 GO TO 20*(k=1)+30*(k=2)\n200 STOP\n300 STOP\n",
     "1:10: warning: the GO TO target `20*(k=1)+30*(k=2)' is not a line number in digits; it is left as it is\n"},
    {"a digit an escape wrote", "10 GO TO \\{49}0\n", "100 GO TO \\{49}0\n",
     "1:10: warning: the GO TO target `\\{49}0' is not a line number in digits; it is left as it is\n"},
    {"columns count characters", "10 PRINT \"\xc3\xa9\": GO TO a\n", "100 PRINT \"\xc3\xa9\": GO TO a\n",
     "1:21: warning: the GO TO target `a' is not a line number in digits; it is left as it is\n"},
};

class operands : public testing::TestWithParam<operand_case> {};

TEST_P(operands, renumbered_as_text) {
  const operand_case& c = GetParam();
  // The range is left at its default, 0 to 9999, so no line stays behind: the first becomes 100,
  // the second 200, and the expected targets can be read off by position.
  quorvane::renumber::outcome out = renumber(c.listing, test::numbered_from(100, 100));
  // Stops here on a refusal, when there is no text worth comparing. A warning is no refusal: the
  // cases that expect notes must pass this line too.
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.text, c.renumbered);
  // Checked for the cases without notes as well, so a stray warning about a target that was mapped
  // fails the case.
  EXPECT_EQ(test::notes_of(out), c.notes);
}

// A row added to the table becomes a test of its own with no other change.
INSTANTIATE_TEST_SUITE_P(kinds, operands, testing::ValuesIn(operand_cases), test::case_name);

}  // namespace
