// Listing single line bodies: the text chosen for each kind of byte, and the
// promise that the plain listing converts back to the very same body.
#include <gtest/gtest.h>

#include <random>

#include "unparse/round_trip.h"
#include "unparse/list_line.h"
#include "support/process.h"

namespace {

using namespace std::literals;
using quorvane::list::converts_back;
using quorvane::list::escape_level;
using quorvane::list::list_body;

// The span points into the string's own storage and copies nothing, so the string must outlive it.
// A temporary, as in bytes(body + "\r"), lasts until the end of the full expression, which covers
// the call it is passed to; a span of one kept in a variable would dangle.
std::span<const unsigned char> bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// The loop in ChosenTexts turns body into bytes, lists them and compares the result with text; why
// is only the label printed when a row fails. In the row whose digits read 10 while the form holds
// 11, plain digits would convert back to a different form, so both digits, the marker 14 and the
// five bytes behind it are written as values: \{49}\{48}\{14}\{0}\{0}\{11}\{0}\{0}.
struct listed_case {
  const char* body;  // hexadecimal, the final 0D left off
  const char* text;
  const char* why;
};

// Each row: a body and the text it must be listed as.  Every text is also
// converted back and compared with the body.
const listed_case cases[] = {
    {"F5 22 48 69 22 3A EC 31 30 0E 00 00 0A 00 00", R"(PRINT "Hi": GO TO 10)", "keywords, string, number"},
    {"F1 61 31 3D 35 0E 00 00 05 00 00", "LET a1=5", "digits of a name get no form"},
    {"61 31 0E 00 00 01 00 00", "a 1", "a number behind a letter needs a space to start"},
    {"31 0E 00 00 01 00 00 32 0E 00 00 02 00 00", "1 2", "two numbers in a row stay two"},
    {"31 0E 00 00 01 00 00 2E 35 0E 80 00 00 00 00", "1 .5", "a point would lengthen the number before"},
    {"31 0E 00 00 01 00 00 65", "1 e", "an e would read as an exponent"},
    {"35 0E 00 00 05 00 00 2D 33 0E 00 00 03 00 00", "5-3", "a minus behind a number starts the next"},
    {"61 2D 31 0E 00 00 01 00 00", "a-1", "a minus behind a name is copied"},
    {"F5 31", R"(PRINT \{49})", "a digit without a form"},
    {"F5 31 30 0E 00 00 0B 00 00", R"(PRINT \{49}\{48}\{14}\{0}\{0}\{11}\{0}\{0})",
     "a form that the digits do not give"},
    {"30 78 31 46 0E 00 00 1F 00 00", "0x1F", "strtod reads hexadecimal too"},
    {"31 2E 37 65 33 38 0E FF 7F C9 9E 3C", "1.7e38", "the floating form"},
    {"C4 31 30 31 0E 00 00 05 00 00", "BIN 101", "a BIN literal"},
    {"C4 32 0E 00 00 02 00 00", R"(BIN \{50}\{14}\{0}\{0}\{2}\{0}\{0})", "a digit the BIN reader refuses"},
    {"61 20 62 09 63 01", R"(a\{32}b\{9}c\{1})", "spaces, tabs and fill bytes outside strings"},
    {"22 20 09 20 22", R"(" \{9} ")", "a tab inside a string"},
    {"22 61 20", R"("a\{32})", "a space that ends the line"},
    {"22 5C 61 5C", R"("\\a\{92})", "a backslash, and one that ends the line"},
    {"22 10 02 11 01 14 01 78 11 07 10 00 14 00 22", R"("\#2\1\|x")", "the resets at a closing quote"},
    {"22 10 02 78 22", R"("\{16}\{2}x")", "an INK code without its reset"},
    {"22 10 02 11 03 78 10 00 22", R"("\#2\{17}\{3}x")", "PAPER without reset, INK with"},
    {"22 14 01 61 14 00 22", R"("\|a")", "INVERSE 0 in front of the quote is the reset"},
    {"22 14 01 61 14 00 62 22", R"("\|a\|b")", "INVERSE on and off: nothing to reset"},
    {"22 14 01 61 22", R"("\{20}\{1}a")", "INVERSE left on without its reset"},
    {"F5 10 02 3B 22 78 10 00 22", R"(PRINT \#2;"x")", "a colour outside the string, reset at its end"},
    {"22 10 00 22", R"("\{16}\{0}")", "INK 0 typed at the end of a string"},
    {"CE 61 28 78 0E 00 00 00 00 00 2C 79 0E 00 00 00 00 00 29 3D 78 2A 79", "DEF FN a(x,y)=x*y", "DEF FN slots"},
    {"CE 61 28 78 0E 00 00 05 00 00 29 3D 78", R"(DEF FN a(x\{14}\{0}\{0}\{5}\{0}\{0}\{41}=x)",
     "a slot that holds a value"},
    {"61 C5 62", "a OR b", "keywords apart from letters"},
    {"70 72 69 6E 74 3D 31 0E 00 00 01 00 00", R"(\{112}rint=1)", "one letter of a keyword's spelling is enough"},
    {"6C 70 72 69 6E 74 3D 31 0E 00 00 01 00 00", R"(l\{112}rint=1)", "lprint: the rest after l would be PRINT"},
    {"70 61 70 65 72 31 3D 32 0E 00 00 02 00 00", R"(\{112}aper1=2)", "digits behind the name stay behind a letter"},
    {"F1 61 3D 0E 00 00 22 E7 00 3A F5 61", R"(LET a=\{14}\{0}\{0}\{34}\{231}\{0}: PRINT a)",
     "the five bytes of a form are data, not a quote or a token"},
    {"61 31 0E 00 00 E7 00 00", R"(a\{49}\{14}\{0}\{0}\{231}\{0}\{0})", "a form behind a name's digits"},
    {"F5 2E 31 0E 7D 4C CC CC CC", R"(PRINT .\{49}\{14}\{125}\{76}\{204}\{204}\{204})",
     "the ROM's 0.1: one digit as a value, then the form"},
    {"F5 30 2E 31 0E 7D 4C CC CC CC", R"(PRINT \{48}.\{49}\{14}\{125}\{76}\{204}\{204}\{204})",
     "0. is a number by itself, so its digit is a value too"},
    {"F5 31 0E 00 00 01 00 00 2D 2E 31 0E 7D 4C CC CC CC", R"(PRINT 1-.\{49}\{14}\{125}\{76}\{204}\{204}\{204})",
     "a sign in front stays plain"},
    {"72 65 6D 61", "rema", "a longer word is no keyword"},
    {"30 78 31 46 0E 00 00 1F 00 00 6E 24", "0x1F n$", "the F of a number and the n would read as FN"},
    {"67 6F CC 61", R"(\{103}o TO a)", "go in front of TO would read as GO TO"},
    {"63 68 72 24 61", "chr$a", "chr$ touching a letter is no keyword"},
    {"63 68 72 24 3D", R"(\{99}hr$=)", "chr$ apart from letters is"},
    {"61 3C 3E 62", R"(a<\{62}b)", "<> is a keyword between any characters"},
    {"3C C8 31 0E 00 00 01 00 00", "< >= 1", "an ASCII < in front of the >= token"},
    {"EA 20 F5 22 61", R"(REM  \{245}"a)", "a comment keeps its spaces; tokens in it are values"},
    {"EA", "REM", "an empty comment"},
    {"F5 31 0E 00 00 01 00 00 3A EA 61 5C", R"(PRINT 1: REM a\{92})", "REM behind a statement"},
    {"EA 22 10 01 10 00 22", R"(REM "\#1")", "resets inside a comment"},
    {"90 22 90 A4 22", R"(\{144}"\a\u")", "UDGs: escapes in strings, values in the code part"},
    {"22 FF 7F 80 8F 8B 22", R"("\{-1}\*\  \::\:'")", "255, the copyright sign, block graphics"},
    {"22 80", R"("\{128})", "a block graphic ending in a space ends the line"},
    {"22 CE 2C 29 22", R"x("\{206},)")x", "a DEF FN code inside a string toggles nothing"},
    {"00 0D 0E 1F", R"(\{0}\{13}\{14}\{31})", "control bytes"},
};

// Two promises are checked for each row: the exact text, and that this text converts back to the
// body. The second catches a row whose expected text was itself written wrongly. EXPECT is used
// rather than ASSERT, so one bad row does not hide the rows behind it.
TEST(ListLine, ChosenTexts) {
  for (const auto& c : cases) {
    std::string body = test::hex(c.body);
    auto l = list_body(bytes(body), escape_level::plain);
    EXPECT_EQ(l.text, c.text) << c.why;
    // list_body is given the body without its final 0D, while converts_back is given it with the
    // 0D. The "\r" added here supplies the byte that the table leaves off.
    EXPECT_TRUE(converts_back(l.text, bytes(body + "\r"))) << c.why << ": " << l.text;
  }
}

// The digits say 10 and the form holds 11. differing_number must give the digits as they stand in
// the line, not the value behind them, and the difference must not be counted as rounding. The
// second body differs in one byte only, 0A for 0B, so that digits and form agree and the flag must
// stay false.
TEST(ListLine, FlagsAHiddenNumberThatDiffers) {
  std::string body = test::hex("F5 31 30 0E 00 00 0B 00 00");
  auto l = list_body(bytes(body), escape_level::plain);
  EXPECT_TRUE(l.hidden_number_differs);
  EXPECT_EQ(l.differing_number, "10");
  EXPECT_EQ(l.rounded_numbers, 0);
  EXPECT_FALSE(list_body(bytes(test::hex("F5 31 30 0E 00 00 0A 00 00")), escape_level::plain).hidden_number_differs);
}

// The ROM's own rounding of typed decimals (0.1 as 7D 4C CC CC CC, where the
// nearest is ...CD) is kept by default; readable lists the digits alone and
// says which bytes quorvane will write instead.  A form far from its digits
// is hidden on purpose: kept through escapes, or, readable, listed as the
// value it holds.  A form the ROM put behind a space or a colour code is
// kept where it is, or, readable, listed behind its digits.
TEST(ListLine, NumbersKeptOrListedReadably) {
  // One body with what both ways of listing must report. rounded is expected from the exact and
  // the readable listing alike, hidden_values is checked on the readable one only, and rebuilt is
  // compared with the body after the readable listing's edits are applied.
  struct readable_case {
    const char* body;
    const char* readable_text;
    int rounded, hidden_values;
    const char* rebuilt;  // the body that the readable text gives
    const char* why;
  };
  // In the first row the last byte of the form goes from CC to CD: one rounded number, no hidden
  // value. In the row of 10 hiding 11 the form stays and the digits change instead, 31 30 to 31
  // 31: nothing rounded, one hidden value. The rows with a form behind a space or a colour code
  // count as neither, since the bytes are only moved or the space dropped.
  const readable_case readable_cases[] = {
      {"F1 61 3D 2E 31 0E 7D 4C CC CC CC", "LET a=.1", 1, 0, "F1 61 3D 2E 31 0E 7D 4C CC CC CD", "the ROM's 0.1"},
      {"F5 31 2E 33 0E 81 26 66 66 65 3B 2E 31 0E 7D 4C CC CC CC", "PRINT 1.3;.1", 2, 0,
       "F5 31 2E 33 0E 81 26 66 66 66 3B 2E 31 0E 7D 4C CC CC CD", "two in a line"},
      {"F5 31 30 0E 00 00 0B 00 00", "PRINT 11", 0, 1, "F5 31 31 0E 00 00 0B 00 00", "10 hiding 11"},
      {"F1 6F 3D 31 32 33 34 0E 00 00 10 10 00", "LET o=4112", 0, 1, "F1 6F 3D 34 31 31 32 0E 00 00 10 10 00",
       "1234 hiding 4112"},
      {"F5 30 0E 00 FF FB FF 00 2B 31 0E 80 00 00 00 00", "PRINT (-5)+0.5", 0, 2,
       "F5 28 2D 35 0E 00 00 05 00 00 29 2B 30 2E 35 0E 80 00 00 00 00", "hiding -5 and a fraction"},
      {"FA 61 3D 39 20 0E 00 00 09 00 00 CB E2", "IF a=9 THEN STOP", 0, 0, "FA 61 3D 39 0E 00 00 09 00 00 CB E2",
       "a form behind a space"},
      {"FD 31 30 30 10 06 0E 00 00 64 00 00", R"(CLEAR 100\{16}\{6})", 0, 0, "FD 31 30 30 0E 00 00 64 00 00 10 06",
       "a form behind a colour code"},
      {"F5 C4 31 30 0E 00 00 07 00 00", "PRINT BIN 111", 0, 1, "F5 C4 31 31 31 0E 00 00 07 00 00", "BIN 10 hiding 7"},
      {"F5 31 2E 35 0E 81 40 00 00 00", "PRINT 1.5", 0, 0, "F5 31 2E 35 0E 81 40 00 00 00", "a form the digits give"},
  };
  for (const auto& c : readable_cases) {
    std::string body = test::hex(c.body);
    auto kept = list_body(bytes(body), escape_level::plain);
    EXPECT_EQ(kept.rounded_numbers, c.rounded) << c.why;
    // The exact listing stands for the body as it is, so it has no edits to report, and the next
    // check compares with the unchanged body.
    EXPECT_TRUE(kept.edits.empty()) << c.why;
    EXPECT_TRUE(converts_back(kept.text, bytes(body + "\r"))) << c.why << ": " << kept.text;
    // The third argument asks for the readable listing; the call above leaves it at its default.
    auto readable = list_body(bytes(body), escape_level::plain, true);
    EXPECT_EQ(readable.text, c.readable_text) << c.why;
    EXPECT_EQ(readable.rounded_numbers, c.rounded) << c.why;
    EXPECT_EQ(readable.hidden_values, c.hidden_values) << c.why;
    // This holds even for the rows that hide a value, because the readable text shows the value
    // held and no longer the digits that disagreed with it.
    EXPECT_FALSE(readable.hidden_number_differs) << c.why;
    std::string rebuilt;
    std::size_t from = 0;
    // Applies the edits to a copy of the body. Each replaces length bytes at offset at, and the
    // offsets count in the original body, not in the growing copy. For an edit with at 4 and
    // length 2, bytes 0 to 3 are copied, the new bytes follow and from becomes 6. The edits must
    // come in ascending order without overlap: with an at below from, the unsigned difference
    // would wrap and substr would copy the whole rest of the body.
    for (const auto& e : readable.edits) {
      rebuilt += body.substr(from, e.at - from) + std::string(e.bytes.begin(), e.bytes.end());
      from = e.at + e.length;
    }
    // The tail behind the last edit; without edits from is still 0 and the whole body is copied.
    rebuilt += body.substr(from);
    // The expected bytes pass through hex and to_hex as well, so both sides are spelled alike
    // however the table spaces its digits.
    EXPECT_EQ(test::to_hex(rebuilt), test::to_hex(test::hex(c.rebuilt))) << c.why;
    // The readable text is held against the rebuilt body, not the original: it need not give the
    // old bytes, but the edits must tell exactly which bytes it gives.
    EXPECT_TRUE(converts_back(readable.text, bytes(rebuilt + "\r"))) << c.why << ": " << readable.text;
  }
}

// Bytes weighted towards those the lister must think about: digits, signs,
// points, letters, quotes, number markers, colour codes, DEF FN, BIN and REM
// tokens, the DEF FN punctuation and the comparison characters.
unsigned char interesting(std::mt19937& rng) {
  // The sv suffix carries the literal's length, so the zero bytes inside it are kept; built from a
  // plain char pointer, the string would end at the first of them. A character that is repeated
  // here is drawn more often.
  static const std::string pool(
      "0123456789.+-eExXab\"\"\"\x0E\x0E\x00\x00\x10\x11\x14\x01\x07\x02\xCE\xC4\xEA\xF5\xCC\xA8"
      ",,))(<>=  \t\\$#goremdfnchrt"sv);
  std::uniform_int_distribution<int> pick(0, 3);
  // One draw in four takes any byte from 0 to 255, so values outside the pool turn up too. The
  // distribution works on int because the standard does not allow it on character types.
  if (pick(rng) == 0) return static_cast<unsigned char>(std::uniform_int_distribution<int>(0, 255)(rng));
  return static_cast<unsigned char>(pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)]);
}

// Real numbers in their stored form, so that plain numbers occur often.
std::string a_number(std::mt19937& rng) {
  static const char* const forms[] = {
      "31 30 0E 00 00 0A 00 00",       "2E 35 0E 80 00 00 00 00",    "31 65 33 0E 00 00 E8 03 00",
      "30 78 31 46 0E 00 00 1F 00 00", "31 2E 35 0E 81 40 00 00 00", "30 0E 00 00 00 00 00",
  };
  // The bounds are inclusive, so 5 is the index of the last of the six forms. It must grow with
  // the table, or an added form is not drawn.
  return test::hex(forms[std::uniform_int_distribution<int>(0, 5)(rng)]);
}

// The fixed seed repeats the same bodies from run to run with one standard library; another
// library's distributions may turn the same generator output into different bodies.
TEST(ListLine, PlainListingOfAnyBodyConvertsBack) {
  std::mt19937 rng(20261222);
  int failures = 0;
  // Stops after five failures, so that a broken lister does not flood the log with thousands of
  // reports.
  for (int n = 0; n < 20000 && failures < 5; ++n) {
    std::string body;
    int length = std::uniform_int_distribution<int>(0, 40)(rng);
    // length is a lower bound, because a number is added whole: the longest form has 10 bytes, so
    // a body of 39 bytes can end with 49. A length of 0 tests the empty body.
    while (static_cast<int>(body.size()) < length) {
      if (std::uniform_int_distribution<int>(0, 7)(rng) == 0)
        body += a_number(rng);
      else
        body += static_cast<char>(interesting(rng));
    }
    for (escape_level level : {escape_level::plain, escape_level::letters}) {
      auto l = list_body(bytes(body), level);
      bool ok = converts_back(l.text, bytes(body + "\r"));
      // Besides converting back, the text must be printable ASCII, 20 to 7E. Reading it as
      // unsigned char makes bytes from 80 up fail the upper bound rather than turn negative.
      for (unsigned char c : l.text) ok = ok && c >= 0x20 && c < 0x7F;
      if (!ok) {
        ++failures;
        ADD_FAILURE() << "body " << test::to_hex(body) << " listed as " << l.text;
      }
    }
  }
}

}  // namespace
