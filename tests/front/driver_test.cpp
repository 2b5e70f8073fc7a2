// The line level of a listing: numbers, comments, empty lines, joined
// lines, the length limit, and the program image.
#include <gtest/gtest.h>

#include "e2e/convert.h"

using namespace test;

namespace {

struct image_case {
  const char* what;
  std::string listing;
  std::string image;  // hexadecimal
};

class LineLevel : public ::testing::TestWithParam<image_case> {};

TEST_P(LineLevel, GivesImage) {
  result r = convert_raw(GetParam().listing);
  ASSERT_EQ(r.status, 0) << r.err;
  // The expected text goes through hex and back through to_hex, so both sides end up in the same
  // spacing and the table may group its digits freely.
  EXPECT_EQ(to_hex(r.out), to_hex(hex(GetParam().image)));
  EXPECT_EQ(r.err, compiled_stdout);
}

// Joining takes one backslash and the line end away, nothing more. In "two backslashes keep one"
// the backslash left over meets the one that starts the next line, and the pair becomes a single
// 5C. Spaces behind a backslash stop the join: there the backslash and two spaces give the byte
// 80. A # starts a comment only as the first character of a fresh line, so a joined "#1" is
// program text.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineLevel,
    ::testing::Values(
        image_case{"empty input", "", ""}, image_case{"only comments and empty lines", "# one\n\n#two\\\n\r\n", ""},
        image_case{"line zero first", "0 PRINT\n", "0000 0200 F50D"}, image_case{"number only", "10\n", "000A 0100 0D"},
        image_case{"no space behind the number", "10PRINT\n", "000A 0200 F50D"},
        image_case{"white space in front of the number", " \t 10 PRINT\n", "000A 0200 F50D"},
        image_case{"CRLF line ends and none at the end", "10 PRINT\r\n20 STOP\r", "000A 0200 F50D 0014 0200 E20D"},
        image_case{"no final line end", "9999 STOP", "270F 0200 E20D"},
        image_case{"comment after a continuation is text", "10 PRINT \\\n#1\n",
                   "000A 0A00 F5 23 31 0E 0000 0100 00 0D"},
        image_case{"two backslashes keep one", "10 PRINT \"\\\\\n\\\"\n", "000A 0500 F5 22 5C 22 0D"},
        image_case{"backslash and spaces does not continue", "10 REM \\  \n20 STOP\n",
                   "000A 0300 EA 80 0D 0014 0200 E20D"},
        image_case{"continuation keeps leading white space", "10 REM a\\\n  b\n", "000A 0600 EA 61 20 20 62 0D"},
        image_case{"a comment line is not continued", "#c\\\n10 STOP\n", "000A 0200 E20D"},
        image_case{"hash inside a string", "10 PRINT \"#\"\n", "000A 0500 F5 22 23 22 0D"}),
    case_name);

struct error_case {
  const char* what;
  std::string listing;
  std::string err;
};

class LineErrors : public ::testing::TestWithParam<error_case> {};

// Every error leaves no output file, and an existing one untouched.
TEST_P(LineErrors, ExactMessageAndNoOutput) {
  temp_dir dir;
  write_file(dir / "in.bas", GetParam().listing);
  // These runs write a real file, not the raw output that convert_raw returns, because what
  // happens to the file is half of the test.
  result r = run_quorvane({"-o", (dir / "new.tzx").string(), (dir / "in.bas").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.tzx"));

  // The second run fails in the same way over a file that already has contents. Opening the output
  // before the listing is fully converted would truncate it and fail here.
  write_file(dir / "old.tzx", "precious");
  r = run_quorvane({"-o", (dir / "old.tzx").string(), (dir / "in.bas").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(dir / "old.tzx"), "precious");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineErrors,
    ::testing::Values(
        error_case{"same number twice", "10 PRINT\n10 STOP\n", "line 2: line no. not greater than previous one\n"},
        error_case{"number going down", "#\n10 PRINT\n5 STOP\n", "line 3: line no. not greater than previous one\n"},
        error_case{"number 10000", "10000 STOP\n", "line 1: line no. out of range\n"},
        error_case{"number too big for an int", "99999999999999999999999 STOP\n", "line 1: line no. out of range\n"},
        error_case{"no number", "PRINT\n", "line 1: missing line number\n"},
        error_case{"a sign is no number", "-1 PRINT\n", "line 1: missing line number\n"},
        error_case{"white space only", "10 STOP\n  \t\n", "line 2: missing line number\n"},
        error_case{"hash behind a space", " # no comment\n", "line 1: missing line number\n"},
        error_case{"joined line counts its last piece", "\n\n10 PRINT \\\n\\\nSTOP\n20 PRINT\n20 STOP\n",
                   "line 7: line no. not greater than previous one\n"},
        error_case{"2030 characters", "1 REM " + std::string(2024, 'x') + "\n",
                   "line 1: line too big for input buffer\n"},
        error_case{"2030 characters joined", "1 REM " + std::string(1000, 'x') + "\\\n" + std::string(1024, 'y') + "\n",
                   "line 2: line too big for input buffer\n"},
        error_case{"a physical line longer than one read", std::string(5000, '1') + "\n",
                   "line 1: line too big for input buffer\n"},
        error_case{"input ends inside a continuation", "10 PRINT \\\n", "line 1: input ends inside a continued line\n"},
        error_case{"NUL byte", std::string("10 PRINT\n20 PRINT \"a\0b\"\n", 23), "line 2: NUL byte in line\n"}),
    case_name);

TEST(LineLength, TwoThousandTwentyNineCharactersFit) {
  // "1 REM " and 2023 more characters: 2029 in all, joined or not.
  std::string comment(2023, 'x');
  for (std::string listing :
       {"1 REM " + comment + "\n", "1 REM " + comment.substr(0, 1000) + "\\\n" + comment.substr(1000) + "\n"}) {
    result r = convert_raw(listing);
    ASSERT_EQ(r.status, 0) << r.err;
    // Four bytes of number and length, one for REM, the comment and the closing 0D.
    EXPECT_EQ(r.out.size(), 4u + 1 + 2023 + 1);
  }
}

// If only one buffer's worth of the comment were dropped, the rest of it would be taken for a new
// line and reported as an error.
TEST(LineLength, LongCommentLinesAreSkippedWhole) {
  std::string listing(100000, 'c');
  listing.front() = '#';
  result r = convert_raw(listing + "\n10 STOP\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(to_hex(r.out), "00 0A 02 00 E2 0D");
}

// The argument is the number of bytes beyond the limit: 0 gives an image of exactly 49151 bytes, 1
// gives one too many. The failing run must write nothing, not the part that would have fitted.
TEST(ProgramImage, HoldsAtMost49151Bytes) {
  result r = convert_raw(listing_of_image_size(0));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.size(), 49151u);
  r = convert_raw(listing_of_image_size(1));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "program too big!\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
