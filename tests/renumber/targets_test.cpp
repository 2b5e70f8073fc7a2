// Where a renumbered jump goes when its line is not there, the ranges of
// lines renumbered, the options line, and the listings that are refused.
#include <gtest/gtest.h>

#include <string>

#include "renumber_support.h"

namespace {

using quorvane::renumber::outcome;
using quorvane::renumber::renumber;
using quorvane::renumber::request;

// Unlike the operand cases, each case carries its own request, since the result depends on start,
// step and range together.
struct target_case {
  const char* what;
  const char* listing;
  request how;
  const char* renumbered;
  const char* notes = "";
};

// A jump to a missing line must still reach the line it reached before: GO TO 25 went on at 30,
// and once 10 and 20 are 26 and 27 it would stop at 26, so 30 is written out. A jump past the end
// must stay past it: 30 becomes 31 when the new last line is 30, but is kept when that is 29. No
// note is expected where the digits come out unchanged. In the options line the -a inside the
// quoted name is not an option and keeps its 10.
const target_case target_cases[] = {
    {"before the first line", "10 GO TO 5\n20 STOP\n", test::numbered_from(100, 100), "100 GO TO 100\n200 STOP\n",
     "1:10: note: there is no line 5: GO TO went on at the next line, 10; the target is now 100\n"},
    {"between lines", "10 GO SUB 15\n20 RETURN\n", test::numbered_from(100, 100), "100 GO SUB 200\n200 RETURN\n",
     "1:11: note: there is no line 15: GO SUB went on at the next line, 20; the target is now 200\n"},
    {"past the end, passed by the new numbers", "10 GO TO 30\n20 STOP\n", test::numbered_from(100, 100),
     "100 GO TO 201\n200 STOP\n", "1:10: note: GO TO 30 is past the last line; it is now 201, past it still\n"},
    {"past the end, where the new last line is", "10 GO TO 30\n20 STOP\n", test::numbered_from(10, 20),
     "10 GO TO 31\n30 STOP\n", "1:10: note: GO TO 30 is past the last line; it is now 31, past it still\n"},
    {"past the end, one behind the new last line", "10 GO TO 30\n20 STOP\n", test::numbered_from(10, 19),
     "10 GO TO 30\n29 STOP\n"},
    {"past the end, still past it", "10 GO TO 9999\n20 STOP\n", test::numbered_from(100, 100),
     "100 GO TO 9999\n200 STOP\n"},
    {"missing, landing on its own number", "10 GO TO 15\n20 STOP\n", test::numbered_from(10, 5),
     "10 GO TO 15\n15 STOP\n"},
    {"a block moved down between its neighbours", "10 GO TO 30\n20 GO TO 25\n30 GO TO 40\n40 GO TO 10\n",
     test::numbered_from(11, 1, 20, 30), "10 GO TO 12\n11 GO TO 12\n12 GO TO 40\n40 GO TO 10\n",
     "2:10: note: there is no line 25: GO TO went on at the next line, 30; the target is now 12\n"},
    {"a target outside the range that the range would pass", "10 GO TO 25\n20 STOP\n30 STOP\n",
     test::numbered_from(26, 1, 0, 20), "26 GO TO 30\n27 STOP\n30 STOP\n",
     "1:10: note: there is no line 25: GO TO went on at the next line, 30; the target is now 30\n"},
    {"the options line's auto-start", "# quorvane -n 'x -a 10' -a 15 -t 1\n10 STOP\n20 STOP\n",
     test::numbered_from(100, 100), "# quorvane -n 'x -a 10' -a 200 -t 1\n100 STOP\n200 STOP\n",
     "1:28: note: there is no line 15: the auto-start line went on at the next line, 20; the target is now 200\n"},
    {"a comment like the options line, not first", "10 STOP\n# quorvane -a 10\n", test::numbered_from(100, 100),
     "100 STOP\n# quorvane -a 10\n"},
};

class targets : public testing::TestWithParam<target_case> {};

TEST_P(targets, follow_their_lines) {
  const target_case& c = GetParam();
  outcome out = renumber(c.listing, c.how);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.text, c.renumbered);
  // An exact comparison, so a case without notes also shows that an unchanged target is passed
  // over quietly.
  EXPECT_EQ(test::notes_of(out), c.notes);
}

INSTANTIATE_TEST_SUITE_P(missing_and_ranges, targets, testing::ValuesIn(target_cases), test::case_name);

struct refusal_case {
  const char* what;
  // A std::string and not a pointer, because one listing holds NUL bytes and others are built at
  // start-up.
  std::string listing;
  request how;
  const char* error;
};

// Only the listing's settings are changed; how keeps its default, which is a plain renumbering and
// what the refusal is about.
request labels_listing() {
  request r;
  r.listing.labels = true;
  return r;
}

// The text before the x's is 15 characters, so the line has 2029 without its line end. Numbered
// 1000 it gains three digits twice, 2035 in all. It has to be defined above refusal_cases, which
// copies it during start-up.
const std::string longest_line = "1 GO TO 1: REM " + std::string(2029 - 15, 'x') + "\n";

// A line whose body is `body` bytes long (ENTER included), with GO TO 2 in
// front: PRINT and its numbers of 8 bytes each ("1," and the form), some
// of 9 ("11,").
std::string line_of_body(std::size_t body) {
  // The 10 bytes are GO TO, its digit and the six bytes of the number's form, the colon and PRINT.
  // A body of 4092 leaves 4082: 510 items, of which 2 are a byte longer. Numbers are used because
  // 2 typed characters fill 8 stored bytes, so the body reaches its limit long before the typed
  // line does.
  std::size_t items = (body - 10) / 8, longer = (body - 10) % 8;
  std::string line = "1 GO TO 2:PRINT ";
  for (std::size_t i = 0; i < items; ++i) line += i < longer ? "11," : "1,";
  // Replaces the last comma, whose byte in the count then stands for ENTER.
  line.back() = '\n';
  return line + "2 STOP\n";
}

// The largest image, 49151 bytes: GO TO 2 in 13 bytes, 24 REM lines of
// 2006 and one of 994.
std::string fullest_program() {
  std::string listing = "1 GO TO 2\n";
  for (int n = 2; n <= 25; ++n) listing += std::to_string(n) + " REM " + std::string(2000, 'x') + "\n";
  return listing + "26 REM " + std::string(988, 'y') + "\n";
}

// The errors are compared whole, line end included. From 9990 by 5 the third line would be 10000;
// from 35 by 5 the second moved line would be 40, equal to a kept line, and equal is refused as
// well. The byte-order mark is a literal of its own because the digits of 10 would otherwise be
// read as part of the last hex escape.
const refusal_case refusal_cases[] = {
    {"past 9999", "10 STOP\n20 STOP\n30 STOP\n", test::numbered_from(9990, 5),
     "line 30 would be numbered 10000, past 9999\n"},
    {"a range that reaches the line behind it", "10 STOP\n20 STOP\n30 STOP\n40 STOP\n",
     test::numbered_from(35, 5, 20, 30), "the last new number, 40, is not below line 40, which is kept\n"},
    {"a range that passes the line before it", "10 STOP\n20 STOP\n30 STOP\n", test::numbered_from(5, 5, 20, 30),
     "the first new number, 5, is not above line 10, which is kept\n"},
    {"no range", "10 STOP\n", test::numbered_from(10, 10, 30, 20),
     "the lines to renumber, 30 to 20, are no range of line numbers (0 to 9999)\n"},
    {"a step of 0", "10 STOP\n", test::numbered_from(10, 0), "the step, 0, is not 1 to 9999\n"},
    {"a range with no line in it", "10 GO TO 20\n20 STOP\n", test::numbered_from(500, 1, 11, 19),
     "there is no line from 11 to 19 to renumber\n"},
    {"binary bytes", std::string("\x13\0\0\0", 4), test::numbered_from(10, 10),
     "this is no listing: it holds NUL bytes (a tape or a program image? quorvane-list lists those)\n"},
    {"a byte-order mark",
     "\xEF\xBB\xBF"
     "10 STOP\n",
     test::numbered_from(10, 10),
     "the listing begins with a byte-order mark (EF BB BF), which quorvane would read as program text\n"},
    {"a listing that does not convert", "10 STOP\n5 STOP\n", test::numbered_from(10, 10),
     "line 2: line no. not greater than previous one\n"},
    {"a labels-mode listing", "@a: GO TO @a\n", labels_listing(),
     "a labels-mode listing has no line numbers to renumber; --to-numbers gives it numbers\n"},
    {"a line grown past what a line holds", longest_line, test::numbered_from(1000, 10),
     "the renumbered listing would not convert: line 1: line too big for input buffer\n"},
    {"a body grown past what a body holds", line_of_body(4092), test::numbered_from(1, 1000),
     "the renumbered listing would not convert: line 1: line too big\n"},
    {"a program grown past the image", fullest_program(), test::numbered_from(1000, 1),
     "the renumbered listing would not convert: program too big!\n"},
};

class refusals : public testing::TestWithParam<refusal_case> {};

TEST_P(refusals, say_why_and_give_nothing) {
  const refusal_case& c = GetParam();
  outcome out = renumber(c.listing, c.how);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, c.error);
  // A refusal must hand back no part of a result, so a caller cannot mistake a half-done listing
  // for a finished one.
  EXPECT_EQ(out.text, "");
}

INSTANTIATE_TEST_SUITE_P(listings, refusals, testing::ValuesIn(refusal_cases), test::case_name);

// Counterpart of the last three refusals, showing that the limits themselves are still allowed. It
// shares its suite name with the cases above without a clash, as gtest lists those under
// missing_and_ranges/targets.
TEST(targets, grown_up_to_the_limits_is_renumbered) {
  // Both grow to exactly the limit: the first is 6 characters short of 2029 and gains 6, the
  // second goes from a body of 4089 to 4092 as its target 2 becomes 1010.
  const std::pair<std::string, const char*> fitting[] = {
      {"1 GO TO 1: REM " + std::string(2029 - 15 - 6, 'x') + "\n", "1000 GO TO 1000"},
      {line_of_body(4089), "1000 GO TO 1010"},
  };
  for (const auto& [listing, start] : fitting) {
    outcome out = renumber(listing, test::numbered_from(1000, 10));
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.text.substr(0, 15), start);
  }
  // From 1 by 1 the numbers stay as they are, so the largest image has to be accepted at its full
  // size.
  outcome out = renumber(fullest_program(), test::numbered_from(1, 1));
  ASSERT_TRUE(out.ok) << out.error;
  quorvane::settings raw;
  // The size is compared with the image alone, so no other output form will do here.
  raw.form = quorvane::output_form::raw;
  EXPECT_EQ(quorvane::convert(out.text, raw).program.size(), 49151u);
}

}  // namespace
