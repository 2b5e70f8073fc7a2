// --to-labels and --to-numbers: the listing in the other mode, and the
// program that quorvane stores from it the same.
#include <gtest/gtest.h>

#include "renumber_support.h"

namespace {

using quorvane::renumber::mode;
using quorvane::renumber::outcome;
using quorvane::renumber::renumber;
using quorvane::renumber::request;

// start and step go into the listing settings and tell how quorvane -l numbers the lines now; they
// do not ask for new numbers. The defaults give 10, 12, 14 and so on.
request to(mode m, bool labels_listing = false, int start = 10, int step = 2) {
  request r;
  r.how = m;
  r.listing.labels = labels_listing;
  r.listing.label_start = start;
  r.listing.label_step = step;
  return r;
}

// Converts a listing to the program bytes that quorvane would store, so that two listings can be
// compared by what they mean and not by how they are written. The start and step have to be those
// that the listing is meant to be numbered with.
std::vector<unsigned char> image_of(std::string_view listing, bool labels, int start = 10, int step = 2) {
  quorvane::settings how;
  how.form = quorvane::output_form::raw;
  how.labels = labels;
  how.label_start = start;
  how.label_step = step;
  quorvane::conversion c = quorvane::convert(listing, how);
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(c.ok) << printed(c.error);
  return c.program;
}

// The field names fit --to-labels. In the table for --to-numbers the roles are reversed: numbered
// holds the labels-mode listing given, and labelled holds the numbered text expected. In both, the
// first is the input and the second the output.
struct labels_case {
  const char* what;
  const char* numbered;
  const char* labelled;
  const char* notes = "";
};

const labels_case to_labels_cases[] = {
    {"targets named, the rest unnumbered", "10 LET n=3\n20 PRINT n\n30 LET n=n-1: IF n THEN GO TO 20\n",
     "# quorvane -l -s 10 -i 10\nLET n=3\n@l20: PRINT n\nLET n=n-1: IF n THEN GO TO @l20\n"},
    {"VAL and a missing target", "10 GO SUB VAL \"30\": GO TO 25\n20 STOP\n30 RETURN\n",
     "# quorvane -l -s 10 -i 10\n@l10: GO SUB VAL \"30\": GO TO @l30\nSTOP\n@l30: RETURN\n",
     "1:11: warning: the GO SUB target VAL \"30\" cannot name a label; it is left as it is\n"
     "1:27: note: there is no line 25: GO TO went on at the next line, 30; the target is now @l30\n"},
    {"a computed target keeps its line named", "5 GO TO 10*a\n10 STOP\n20 STOP\n",
     "# quorvane -l -s 5 -i 5\n@l5: GO TO 10*a\nSTOP\nSTOP\n",
     "1:9: warning: the GO TO target `10*a' is not a line number in digits; it is left as it is\n"
     "0:0: note: the lines are not evenly numbered: the options line numbers them from 5 in steps of 5\n"},
    {"texts that labels mode would misread", "10 PRINT \"a@b\": REM @c\n20 1\n30 \\@\n40\n50 #\n",
     "# quorvane -l -s 10 -i 10\nPRINT \"a\\@b\": REM @c\n@l20: 1\n\\@\n \n@l50: #\n"},
    {"the options line", "# quorvane -n p -a 20 -t 1\n10 STOP\n20 RUN 10\n",
     "# quorvane -l -s 10 -i 10 -n p -a @l20 -t 1\n@l10: STOP\n@l20: RUN @l10\n"},
    {"an auto-start line with a leading zero", "# quorvane -a 01300\n1234 PRINT 1\n1300 STOP\n2000 STOP\n",
     "# quorvane -l -s 1234 -i 66 -a @l1300\nPRINT 1\n@l1300: STOP\nSTOP\n",
     "0:0: note: the lines are not evenly numbered: the options line numbers them from 1234 in steps of 66\n"},
    {"past the last line", "10 GO TO 100\n", "# quorvane -l -s 10 -i 10\nGO TO 100\n",
     "1:10: note: GO TO 100 is past the last line; it is kept as a number\n"},
    {"uneven lines keep below their numbers, a target past the last line past it",
     "1 PRINT \"start\"\n2 GO TO 8\n5 PRINT \"never\"\n",
     "# quorvane -l -s 1 -i 1\nPRINT \"start\"\nGO TO 8\nPRINT \"never\"\n",
     "2:9: note: GO TO 8 is past the last line; it is kept as a number\n"
     "0:0: note: the lines are not evenly numbered: the options line numbers them from 1 in steps of 1\n"},
    {"an options line over a CR LF line end keeps its line end", "# quorvane -n p\r\n10 STOP\r\n",
     "# quorvane -l -s 10 -i 10 -n p\r\nSTOP\r\n"},
};

class to_labels : public testing::TestWithParam<labels_case> {};

TEST_P(to_labels, names_the_targets_and_stores_the_same_program) {
  const labels_case& c = GetParam();
  outcome out = renumber(c.numbered, to(mode::to_labels));
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.text, c.labelled);
  EXPECT_EQ(test::notes_of(out), c.notes);
}

INSTANTIATE_TEST_SUITE_P(listings, to_labels, testing::ValuesIn(to_labels_cases), test::case_name);

TEST(to_labels, evenly_numbered_lines_get_their_numbers_back_from_quorvane_l) {
  const char* numbered = "100 PRINT \"@x\": GO SUB 300\n200 STOP\n300 RETURN\n";
  outcome out = renumber(numbered, to(mode::to_labels));
  ASSERT_TRUE(out.ok) << out.error;
  // The lines are 100 apart, so quorvane -l can number them exactly as before and the stored bytes
  // must agree. The @ in the string has to be escaped on the way, or it would be read as a label.
  EXPECT_EQ(image_of(out.text, true, 100, 100), image_of(numbered, false));
}

TEST(to_labels, a_prefix_of_ones_choosing) {
  request r = to(mode::to_labels);
  r.label_prefix = "jump";
  outcome out = renumber("10 GO TO 10\n", r);
  EXPECT_EQ(out.text, "# quorvane -l -s 10 -i 10\n@jump10: GO TO @jump10\n");
  // One word for each way to fail: a keyword, a digit among the letters, no letters at all, and 13
  // letters where 12 are allowed.
  for (const char* bad : {"to", "l1", "", "abcdefghijklm"}) {
    r.label_prefix = bad;
    out = renumber("10 GO TO 10\n", r);
    EXPECT_FALSE(out.ok) << bad;
    EXPECT_EQ(out.error, "the label prefix `" + std::string(bad) + "' is not 1 to 12 letters that are no keyword\n");
  }
}

TEST(to_labels, refuses_a_labels_mode_listing) {
  outcome out = renumber("PRINT\n", to(mode::to_labels, true));
  EXPECT_EQ(out.error, "the listing is in labels mode already\n");
}

// Definitions vanish and references become numbers, in strings too, while an escaped \@x1 stays as
// it is. A definition alone on its line takes no number of its own: in the second row the line
// after @a: is 12, not 14.
const labels_case to_numbers_cases[] = {
    {"definitions and references", "@start: LET n=3\n@loop: PRINT n\nLET n=n-1: IF n THEN GO TO @loop\n",
     "10 LET n=3\n12 PRINT n\n14 LET n=n-1: IF n THEN GO TO 12\n"},
    {"a lone definition goes, its line takes the number", "  PRINT 1\n@a:\n  GO TO @a\n# end\n",
     "10   PRINT 1\n12   GO TO 12\n# end\n"},
    {"references in strings, next to keywords, and escaped", "@x1:PRINT \"@x1 \";\\@x1: GO TO @x1THEN\n",
     "10 PRINT \"10 \";\\@x1: GO TO 10THEN\n"},
    {"the blanks behind a reference kept", "@a: GO TO @a  : GO SUB @a\tSTOP\n", "10 GO TO 10  : GO SUB 10\tSTOP\n"},
    {"a digit or a reference behind a definition", "@a:1\n@b:@b\n", "10 1\n12 12\n"},
    {"the options line", "# quorvane -l -s 100 -i 5 -n p -a @b -t 1\nSTOP\n@b: RUN @b\n",
     "# quorvane -n p -a 105 -t 1\n100 STOP\n105 RUN 105\n"},
};

class to_numbers : public testing::TestWithParam<labels_case> {};

TEST_P(to_numbers, numbers_lines_as_quorvane_l_does) {
  const labels_case& c = GetParam();
  quorvane::settings listing = quorvane::renumber::listing_settings(c.numbered);
  outcome out = renumber(c.numbered, to(mode::to_numbers, true, listing.label_start, listing.label_step));
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.text, c.labelled);
  EXPECT_EQ(test::notes_of(out), c.notes);
  // The numbered text must store the same bytes as the labels-mode listing does under its own
  // start and step. This catches a wrong number even if the expected text has the same mistake.
  EXPECT_EQ(image_of(out.text, false), image_of(c.numbered, true, listing.label_start, listing.label_step));
}

INSTANTIATE_TEST_SUITE_P(listings, to_numbers, testing::ValuesIn(to_numbers_cases), test::case_name);

// The four requests are alike and leave the labels flag false, so the different refusals come from
// the text of the listings alone.
TEST(to_numbers, refuses_what_quorvane_l_refuses) {
  EXPECT_EQ(renumber("10 STOP\n", to(mode::to_numbers)).error,
            "the listing has line numbers already; --to-numbers numbers a labels-mode listing\n");
  EXPECT_EQ(renumber("# quorvane -l\n10 STOP\n", to(mode::to_numbers)).error,
            "line 2: line number used in labels mode\n");
  EXPECT_EQ(renumber("GO TO @nowhere\n", to(mode::to_numbers)).error, "line 1: undefined label\n");
  EXPECT_EQ(renumber("# quorvane -l -a @b\nSTOP\n", to(mode::to_numbers)).error, "Auto-start label is undefined\n");
}

TEST(listing_settings, reads_the_mode_from_the_text) {
  EXPECT_FALSE(quorvane::renumber::listing_settings("# c\n\n  10 STOP\n").labels);
  EXPECT_TRUE(quorvane::renumber::listing_settings("# c\n\n  STOP\n").labels);
  // The quoted '-s 3' is the argument of -n and must not be read as a start of 3. No line follows
  // the options line here, so -l by itself has to set the mode.
  quorvane::settings s = quorvane::renumber::listing_settings("# quorvane -n '-s 3' -l -s 100 -i 5\n");
  EXPECT_TRUE(s.labels);
  EXPECT_EQ(s.label_start, 100);
  EXPECT_EQ(s.label_step, 5);
}

}  // namespace
