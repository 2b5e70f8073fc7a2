// Labels mode: generated line numbers, definitions and references.
#include <gtest/gtest.h>

#include "e2e/convert.h"

using namespace test;

namespace {

// Converts a labels-mode listing (labels mode reads it twice).
result convert_labels(const std::string& listing, std::vector<std::string> options = {}) {
  // Goes in front, so that an option at the end of a case cannot take -l as its argument.
  options.insert(options.begin(), "-l");
  return convert_raw(listing, options);
}

// The image as "number:body" pieces, bodies in hexadecimal.
std::string records(const std::string& image) {
  // Walks the image by its own length fields: 00 0A 02 00 F5 0D gives "10: F5 0D". A wrong length
  // throws every later record out of step, so it shows up in the comparison. Fewer than four bytes
  // left over at the end are ignored.
  std::string s;
  for (std::size_t p = 0; p + 4 <= image.size();) {
    // The casts matter where char is signed: a byte of 80 or more would otherwise widen to a
    // negative number and spoil the result. The number has its high byte first, the length below
    // its low byte first.
    int number = static_cast<unsigned char>(image[p]) << 8 | static_cast<unsigned char>(image[p + 1]);
    std::size_t len = static_cast<unsigned char>(image[p + 2]) | static_cast<unsigned char>(image[p + 3]) << 8;
    if (!s.empty()) s += " | ";
    s += std::to_string(number) + ": " + to_hex(image.substr(p + 4, len));
    p += 4 + len;
  }
  return s;
}

// "GO TO n" with n the digits of a line number and their small-integer form.
std::string go_to(int n) {
  // A number in a program is stored twice, as its digits and as a hidden form behind 0E. For 12
  // this gives EC 31 32 0E 00 00 0C 00 00, and for 1010, which is 03F2, the form holds F2 03.
  std::string digits = std::to_string(n);
  char form[32];
  std::snprintf(form, sizeof form, " 0E 00 00 %02X %02X 00", n & 0xFF, n >> 8);
  return "EC " + to_hex(digits) + form;
}

// The options are added behind -l, and records is the expected image in the notation of the
// function records.
struct labels_case {
  const char* what;
  std::string listing;
  std::vector<std::string> options;
  std::string records;
};

class Labels : public ::testing::TestWithParam<labels_case> {};

TEST_P(Labels, GiveRecords) {
  result r = convert_labels(GetParam().listing, GetParam().options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(records(r.out), GetParam().records);
}

// Comments and empty lines use up no number, but a line of white space does and gives a body of 0D
// alone. A reference goes to the first definition, in listing order, whose name fits and has a
// delimiter behind it. With @a before @ab, "@ab" skips @a because b is no delimiter. With @a
// before "@a b", the space is one, so @a wins and the b (62) stays in the line. Inside a string
// only the digits are put in, without the 0E form.
INSTANTIATE_TEST_SUITE_P(
    Cases, Labels,
    ::testing::Values(
        labels_case{
            "numbered from 10 in steps of 2", "PRINT\n# skipped\n\nSTOP\n  \n", {}, "10: F5 0D | 12: E2 0D | 14: 0D"},
        labels_case{"first number and step", "PRINT\nSTOP\n", {"-s", "0", "-i", "1000"}, "0: F5 0D | 1000: E2 0D"},
        labels_case{
            "reference before definition", "GO TO @end\n@end: STOP\n", {}, "10: " + go_to(12) + " 0D | 12: E2 0D"},
        labels_case{"a lone definition names the next line",
                    "@top:\n@again:\n\nPRINT\nGO TO @top\nGO TO @again\n",
                    {},
                    "10: F5 0D | 12: " + go_to(10) + " 0D | 14: " + go_to(10) + " 0D"},
        labels_case{"a lone definition at the end keeps the next number",
                    "GO TO @end\n@end:\n",
                    {},
                    "10: " + go_to(12) + " 0D"},
        labels_case{"empty name", "@:PRINT\nGO TO @\n", {}, "10: F5 0D | 12: " + go_to(10) + " 0D"},
        labels_case{"16-byte name",
                    "@abcdefghijklmnop: STOP\nGO TO @abcdefghijklmnop\n",
                    {},
                    "10: E2 0D | 12: " + go_to(10) + " 0D"},
        labels_case{"name with spaces and punctuation",
                    "@a b,c: STOP\nGO TO @a b,c\n",
                    {},
                    "10: E2 0D | 12: " + go_to(10) + " 0D"},
        labels_case{"case matters",
                    "@Loop: STOP\n@loop: PRINT\nGO TO @loop\n",
                    {},
                    "10: E2 0D | 12: F5 0D | 14: " + go_to(12) + " 0D"},
        labels_case{"longest name that fits wins by order",
                    "@a: STOP\n@ab: PRINT\nGO TO @ab: GO TO @a\n",
                    {},
                    "10: E2 0D | 12: F5 0D | 14: " + go_to(12) + " 3A " + go_to(10) + " 0D"},
        labels_case{"a name holding a space, defined first, wins",
                    "@a b: STOP\n@a: PRINT\nGO TO @a b\n",
                    {},
                    "10: E2 0D | 12: F5 0D | 14: " + go_to(10) + " 0D"},
        labels_case{"the shorter name, defined first, wins",
                    "@a: STOP\n@a b: PRINT\nGO TO @a b\n",
                    {},
                    "10: E2 0D | 12: F5 0D | 14: " + go_to(10) + " 62 0D"},
        labels_case{"delimiters: keyword code, end and colon",
                    "@x: STOP\nIF @x<>@x THEN GO TO @x:\n",
                    {},
                    "10: E2 0D | 12: FA 31 30 0E 00 00 0A 00 00 C9 31 30 0E 00 00 0A 00 00 CB " + go_to(10) + " 3A 0D"},
        labels_case{"references in strings, not in comments",
                    "@x: PRINT \"@x \": REM @x @nothing\n",
                    {},
                    "10: F5 22 31 30 20 22 3A EA 40 78 20 40 6E 6F 74 68 69 6E 67 0D"},
        labels_case{"an escaped @ is no reference", "@x: PRINT \"\\@x\"\n", {}, "10: F5 22 40 78 22 0D"},
        labels_case{"a second definition is a reference and a colon",
                    "@a: STOP\n@b: @a: PRINT\n",
                    {},
                    "10: E2 0D | 12: " + to_hex("10") + " 0E 00 00 0A 00 00 3A F5 0D"},
        labels_case{"the REM and its comment move behind a longer number",
                    "@y: STOP\nGO TO @y: REM to @x\n",
                    {"-s", "1010"},
                    "1010: E2 0D | 1012: " + go_to(1010) + " 3A EA 74 6F 20 40 78 0D"},
        labels_case{"the name ends at the first colon, even in a string",
                    "@a\": PRINT \"x:\nGO TO @a\"\n",
                    {},
                    "10: F5 22 78 3A 0D | 12: " + go_to(10) + " 0D"}),
    case_name);

TEST(Labels, AutoStartFromALabel) {
  temp_dir dir;
  write_file(dir / "in.bas", "GO TO @main\n@main: PRINT\n");
  result r = run_quorvane({"-l", "-a", "100", "-a", "@main", "-t", "1", "-o", "-", (dir / "in.bas").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(to_hex(r.out.substr(14, 4)), "14 00 0C 00");  // the length, then auto-start line 12
}

struct labels_error {
  const char* what;
  std::string listing;
  std::vector<std::string> options;
  std::string err;
};

class LabelErrors : public ::testing::TestWithParam<labels_error> {};

TEST_P(LabelErrors, ExactMessage) {
  result r = convert_labels(GetParam().listing, GetParam().options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, GetParam().err);
  // Output must be empty even when an earlier line was good, as in the cases whose first line is a
  // valid STOP.
  EXPECT_EQ(r.out, "");
}

// Each definition stands alone on its line, so the n labels use up n lines of the listing but no
// line numbers, and the image stays tiny whatever n is.
std::string many_labels(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "@l" + std::to_string(i) + ":\n";
  return s + "STOP\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelErrors,
    ::testing::Values(
        labels_error{"no colon", "PRINT\n@x PRINT\n", {}, "line 2: incomplete token definition\n"},
        labels_error{"17-byte name", "@abcdefghijklmnopq: STOP\n", {}, "line 1: token too long\n"},
        labels_error{"redefinition before anything is translated",
                     "GO TO @nowhere\n@x: STOP\n#\n@x: PRINT\n",
                     {},
                     "line 4: attempt to redefine label\n"},
        labels_error{"undefined", "@x: STOP\nGO TO @y\n", {}, "line 2: undefined label\n"},
        labels_error{
            "printable character behind a reference", "@x: STOP\nGO TO @x+1\n", {}, "line 2: undefined label\n"},
        labels_error{"comma behind a reference", "@x: STOP\nPRINT @x,1\n", {}, "line 2: undefined label\n"},
        labels_error{"a name holding a keyword", "@in_loop: STOP\nGO TO @in_loop\n", {}, "line 2: undefined label\n"},
        labels_error{"a keyword as a name", "@print: STOP\nGO TO @print\n", {}, "line 2: undefined label\n"},
        labels_error{
            "line number in labels mode", "PRINT\n  10 PRINT\n", {}, "line 2: line number used in labels mode\n"},
        labels_error{"2000 labels", many_labels(2000), {}, "line 2000: too many labels\n"},
        labels_error{"auto-start label undefined", "STOP\n", {"-a", "@main"}, "Auto-start label is undefined\n"}),
    case_name);

// Without -l there are no labels to look the name up in, so the option is refused even though the
// listing itself is good.
TEST(LabelErrors, AutoStartLabelNeedsLabelsMode) {
  result r = convert_raw("10 STOP\n", {"-a", "@main"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Auto-start label specified, but not using labels!\n");
}

// Each PRINT line takes 6 bytes of image: 4 of number and length, the keyword and 0D. The size
// checks below rest on this.
std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "PRINT\n";
  return s;
}

TEST(LabelErrors, GeneratedNumbersEndAt9999WithAHint) {
  const std::string past = "Generated line number is >9999 - ";
  result r = convert_labels(lines(4995));  // 10 .. 9998
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.out.size(), 4995u * 6);
  EXPECT_EQ(to_hex(r.out.substr(0, 6)), "00 0A 02 00 F5 0D");
  EXPECT_EQ(to_hex(r.out.substr(r.out.size() - 6)), "27 0E 02 00 F5 0D");
  EXPECT_EQ(convert_labels(lines(4996)).err, past + "try using `-s 1 -i 1'\n");
  // 9999 lines are numbered in the first pass; the image cannot hold them.
  EXPECT_EQ(convert_labels(lines(9999), {"-s", "1", "-i", "1"}).err, "program too big!\n");
  // With the numbering already at -s 1 -i 1 the usual advice would not help, so the message ends
  // differently. Starting from 0 gains one line: 10000 lines end at 9999 and pass the number
  // check, then fail on size with 60000 bytes, while 10001 lines fail on the number.
  EXPECT_EQ(convert_labels(lines(10000), {"-s", "1", "-i", "1"}).err, past + "too many lines!\n");
  EXPECT_EQ(convert_labels(lines(10000), {"-s", "0", "-i", "1"}).err, "program too big!\n");
  EXPECT_EQ(convert_labels(lines(10001), {"-s", "0", "-i", "1"}).err, past + "too many lines!\n");
  // Here the high start is to blame, not the number of lines, so the advice is given again.
  EXPECT_EQ(convert_labels(lines(2), {"-s", "9999", "-i", "1"}).err, past + "try using `-s 1 -i 1'\n");
  // A lone definition is numbered, and checked, before it hands its number on.
  EXPECT_EQ(convert_labels(lines(4995) + "@end:\n").err, past + "try using `-s 1 -i 1'\n");
}

// Definitions alone on their lines hand their number on: STOP is line 10.
TEST(LabelErrors, NineteenNinetyNineLabelsFit) {
  result r = convert_labels(many_labels(1999));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(to_hex(r.out), "00 0A 02 00 E2 0D");
}

// Replacing references lengthens a line; it may grow to the 2046 characters
// that buf holds behind its leading space, and no further.
TEST(LabelErrors, SubstitutionMayNotOverrunTheLineBuffer) {
  // Without the padding the second line is 23 characters, and 41 once each of the six @ has become
  // 1010, with keywords counted as written. A pad of 2005 thus reaches 41 + 2005 = 2046. A pad of
  // 2006 makes 2029 before replacement, which the input limit still lets through, so only the
  // growth can cause the error.
  auto line = [](std::size_t pad) {
    return "@:STOP\nGO TO @:@:@:@:@:@: REM " + std::string(pad, 'p') + "\n";  // each @ becomes 1010
  };
  result r = convert_labels(line(2005), {"-s", "1010"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The first line takes 6 bytes. The second has 4 of number and length, GO TO, six references of
  // 11 bytes each, REM, the comment and 0D. A reference is four digits, 0E with its five bytes,
  // and the colon.
  EXPECT_EQ(r.out.size(), 6 + 4 + 1 + 6 * 11 + 1 + 2005 + 1u);
  EXPECT_EQ(r.out.substr(r.out.size() - 3), "pp\x0D");  // the comment is whole
  r = convert_labels(line(2006), {"-s", "1010"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "line 2: line too big for input buffer after label substitution\n");
}

}  // namespace
