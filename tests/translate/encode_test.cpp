// Line bodies: spaces, DEF FN slots, escapes, colour resets, the limit.
#include <gtest/gtest.h>

#include "e2e/convert.h"

using namespace test;

namespace {

struct body_case {
  std::string text;  // the text of line 1
  std::string body;  // hexadecimal, ENTER included
  std::string warnings = "";
};

class Encode : public ::testing::TestWithParam<body_case> {};

TEST_P(Encode, GivesBody) {
  const body_case& c = GetParam();
  result r = convert_raw("1 " + c.text + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(to_hex(r.out.substr(4)), to_hex(hex(c.body))) << c.text;
  EXPECT_EQ(r.err, c.warnings + compiled_stdout);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Encode,
    ::testing::Values(
        body_case{"", "0D"}, body_case{"PRINT \"A  B\"", "F5 22 41 20 20 42 22 0D"},
        body_case{"PRINT \"a\tb\": REM c\td e", "F5 22 61 62 22 3A EA 63 64 20 65 0D"},
        body_case{"REM  x", "EA 20 78 0D"}, body_case{"PRINT   :   REM x", "F5 3A EA 78 0D"},
        body_case{"LET a =  b", "F1 61 3D 62 0D"},
        body_case{"DEF FN a(x,y)=x*y", "CE 61 28 78 0E 00 00 00 00 00 2C 79 0E 00 00 00 00 00 29 3D 78 2A 79 0D"},
        body_case{"DEF FN a()=b", "CE 61 28 0E 00 00 00 00 00 29 3D 62 0D"},
        body_case{"DEF FN a(x)=x: PRINT FN a(a,b)",
                  "CE 61 28 78 0E 00 00 00 00 00 29 3D 78 3A F5 A8 61 28 61 2C 62 29 0D"},
        // Colours set in a string are set back at its closing quote.
        body_case{"PRINT \"\\#2\\1\\|x\"", "F5 22 10 02 11 01 14 01 78 11 07 10 00 14 00 22 0D"},
        body_case{"PRINT \\#2;\"x\"", "F5 10 02 3B 22 78 10 00 22 0D"}, body_case{"PRINT \\#2;", "F5 10 02 3B 0D"},
        body_case{"PRINT \"\\|a\\|\"", "F5 22 14 01 61 14 00 22 0D"},
        body_case{"PRINT \"\\7a\"\"b\"", "F5 22 11 07 61 11 07 22 22 62 22 0D"},
        body_case{"PRINT \"\\\"\"", "F5 22 22 22 0D", "line 1: warning: unknown escape `\"', inserting literally\n"},
        // Block graphics and user-defined graphics.
        body_case{"PRINT \"\\  \\::\\:'\\'.\"", "F5 22 80 8F 8B 86 22 0D"},
        body_case{"PRINT \"\\a\\U\\*\\@\\\\\"", "F5 22 90 A4 7F 40 5C 22 0D"},
        body_case{"PRINT \"\\v\"", "F5 22 76 22 0D", "line 1: warning: unknown escape `v', inserting literally\n"},
        body_case{"PRINT \\8", "F5 38 0D", "line 1: warning: unknown escape `8', inserting literally\n"},
        body_case{"PRINT \\#8", "F5 38 0E 00 00 08 00 00 0D"}, body_case{"REM \\a", "EA 90 0D"},
        // Character values.
        body_case{"PRINT \"\\{65}\\{h41}\\{H41}\\{0}\"", "F5 22 41 41 41 00 22 0D"},
        body_case{"PRINT \"\\{255}\"", "F5 22 FF 22 0D", "line 1: {Ascii}=255 [255] value too big !!! \n"},
        body_case{"PRINT \"\\{300}\"", "F5 22 2C 22 0D", "line 1: {Ascii}=300 [300] value too big !!! \n"},
        body_case{"PRINT \"\\{hFF}\"", "F5 22 FF 22 0D", "line 1: {Ascii}=hFF [255] value too big !!! \n"},
        body_case{"PRINT \"\\{-1}\"", "F5 22 FF 22 0D"}, body_case{"PRINT \"\\{123}\\{7}\"", "F5 22 7B 07 22 0D"},
        // Braces without a value lose nothing: the brace and what follows are
        // taken as typed, after the escape warning.
        body_case{"PRINT \"\\{}\"", "F5 22 7B 7D 22 0D", "line 1: warning: unknown escape `{', inserting literally\n"},
        body_case{"PRINT \"\\{x}\"", "F5 22 7B 78 7D 22 0D",
                  "line 1: warning: unknown escape `{', inserting literally\n"},
        body_case{"PRINT \"\\{h}\"", "F5 22 7B 68 7D 22 0D",
                  "line 1: warning: unknown escape `{', inserting literally\n"},
        body_case{"PRINT \"\\{1234}\"", "F5 22 7B 31 32 33 34 7D 22 0D",
                  "line 1: warning: unknown escape `{', inserting literally\n"},
        body_case{"REM \\{12", "EA 7B 31 32 0D", "line 1: warning: unknown escape `{', inserting literally\n"}),
    [](const auto& test) { return text_name(test.index, test.param.text); });

TEST(Encode, InvalidBlockGraphicsStopsTheRun) {
  for (std::string text : {"PRINT \"\\ x\"", "PRINT \\:"}) {
    result r = convert_raw("1 " + text + "\n");
    EXPECT_EQ(r.status, 1) << text;
    EXPECT_EQ(r.err, "line 1: invalid block graphics escape\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(Encode, OpenDefFnDoesNotReachTheNextLine) {
  result r = convert_raw("1 DEF FN a(x\n2 PRINT (1,2)\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(to_hex(r.out), to_hex(hex("0001 0500 CE 61 28 78 0D"
                                      "0002 1300 F5 28 31 0E 0000 0100 00 2C 32 0E 0000 0200 00 29 0D")));
}

// A body holds at most 4096 bytes.  The limit is tested before each step:
// a step may begin while no more than 4086 bytes are written.
std::string udgs(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += "\\a";  // one byte each
  return s;
}

// The body length of line 1, or -1 for "line too big".
long body_length(const std::string& text) {
  result r = convert_raw("1 " + text + "\n");
  if (r.status != 0) return r.err == "line 1: line too big\n" ? -1 : -2;
  return static_cast<long>(r.out.size()) - 4;
}

TEST(Encode, BodyLimit) {
  // DEF FN slots are the way to a long body: 7 bytes for one character.
  // CE 61 28 and 582 slots with their ',' or ')' make 4077 bytes.
  const std::string slots = "DEF FN a(" + std::string(581, ',') + ")";
  EXPECT_EQ(body_length(slots), 4078);
  EXPECT_EQ(body_length("DEF FN a(" + std::string(585, ',') + ")"), -1);
  // ':' and REM bring it to 4079; 7 UDGs to 4086, and one more step may
  // still begin there: 4087.  The next is refused.
  EXPECT_EQ(body_length(slots + ":REM " + udgs(8)), 4088);
  EXPECT_EQ(body_length(slots + ":REM " + udgs(9)), -1);
  // A number adds its text and six bytes and must leave room for ENTER:
  // from 4078 written, 11 digits end at 4095 and 12 would not fit.
  EXPECT_EQ(body_length(slots + ":" + std::string(11, '9')), 4096);
  EXPECT_EQ(body_length(slots + ":" + std::string(12, '9')), -1);
}

}  // namespace
