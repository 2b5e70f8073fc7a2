// Keywords become token codes: in place, never moving a character.
#include <gtest/gtest.h>

#include <cstring>

#include <memory>

#include "support/process.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "translate/line_stages.h"
#include "translate/tokenise.h"

using namespace test;

namespace {

// What tokenise() hands back. bytes covers just the characters of the text: the space in byte 0 of
// buf and the closing 0 are left out.
struct tokenised {
  std::string bytes;  // the text afterwards, hexadecimal
  std::size_t rem;    // REM offset from the text start, or no_rem
};

// Puts text into buf as the converter does (a space in byte 0, the text from
// byte 1) and tokenises it.
// One line context for the whole test program.
quorvane::line_context& context() {
  // Built on the first call and then reused, so after tokenise() returns, buf still holds that
  // line's result until the next call overwrites it. The keyword code test reads it there.
  static auto ctx = std::make_unique<quorvane::line_context>();
  return *ctx;
}

// The length of the input decides how much of buf is shown, not the first 0 byte: a REM puts a 0
// in the middle of the line, and the comment behind it must be compared too.
tokenised tokenise(const std::string& text) {
  auto& ctx = context();
  ctx.buf.fill(0xAA);  // stale bytes must not matter
  quorvane::load_line(ctx, text);
  std::size_t rem = quorvane::tokenise_keywords(ctx, 1);
  // Keywords shrink to one code plus fill bytes, so the closing 0 must still stand right behind
  // the last character, at 1 + size.
  EXPECT_EQ(ctx.buf[1 + text.size()], 0) << "the line's end moved";
  return {to_hex(std::string(reinterpret_cast<const char*>(&ctx.buf[1]), text.size())),
          rem == quorvane::no_rem ? rem : rem - 1};
}

// One line and the bytes it must become, one hexadecimal pair for each character because nothing
// moves: the 8 characters of "GO TO 10" give 8 pairs, with 01 as the fill.
struct token_case {
  std::string text;
  std::string bytes;
};

class Tokenise : public ::testing::TestWithParam<token_case> {};

TEST_P(Tokenise, GivesBytes) {
  // The expected bytes go through hex() and to_hex() so that both sides are written by the same
  // formatter and the spaces between the pairs do not count.
  EXPECT_EQ(tokenise(GetParam().text).bytes, to_hex(hex(GetParam().bytes))) << GetParam().text;
}

// The near misses matter as much as the hits. "GO  TO 10" has two spaces, so GO TO is not found
// and TO alone becomes CC, with O and the space behind it as fill. "CLOSE #s" stays text because a
// letter follows the #, while "CLOSE # s" matches and its space becomes fill. In "BIN   101" the
// code C4 moves to the last space, right in front of the digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, Tokenise,
    ::testing::Values(
        token_case{"GO TO 10", "EC 01 01 01 01 01 31 30"}, token_case{"goto 10", "EC 01 01 01 01 31 30"},
        token_case{"GOSUB 100", "ED 01 01 01 01 01 31 30 30"}, token_case{"GO  TO 10", "47 4F 20 20 CC 01 01 31 30"},
        token_case{"PRINT \"go to\"", "F5 01 01 01 01 01 22 67 6F 20 74 6F 22"},
        token_case{"PRINT \"a\"\"b\"", "F5 01 01 01 01 01 22 61 22 22 62 22"},
        token_case{"IF a<>b THEN STOP", "FA 01 01 61 C9 01 62 20 CB 01 01 01 01 E2 01 01 01"},
        token_case{"LET a$=VAL$ b$", "F1 01 01 01 61 24 3D AE 01 01 01 01 62 24"},
        token_case{"LET v=VAL \"2\"", "F1 01 01 01 76 3D B0 01 01 01 22 32 22"},
        token_case{"BIN 1010", "01 01 01 C4 31 30 31 30"}, token_case{"BIN1010", "01 01 C4 31 30 31 30"},
        token_case{"BIN   101", "01 01 01 01 01 C4 31 30 31"}, token_case{"BINARY", "42 49 4E 41 52 59"},
        token_case{"CLOSE #4", "D4 01 01 01 01 01 01 34"}, token_case{"CLOSE # s", "D4 01 01 01 01 01 01 01 73"},
        token_case{"CLOSE #s", "43 4C 4F 53 45 20 23 73"}, token_case{"CHR$a", "43 48 52 24 61"},
        token_case{"close  #4", "63 6C 6F 73 65 20 20 23 34"},
        token_case{"DEF FN a(x)=x*x", "CE 01 01 01 01 01 01 61 28 78 29 3D 78 2A 78"},
        token_case{"deffn a()=1", "CE 01 01 01 01 01 61 28 29 3D 31"},
        token_case{"LPRINT x", "E0 01 01 01 01 01 01 78"}, token_case{"printa", "70 72 69 6E 74 61"},
        token_case{"print1", "F5 01 01 01 01 31"}, token_case{"FOR i=1TO 10", "EB 01 01 01 69 3D 31 CC 01 01 31 30"},
        token_case{"REM hello world", "00 01 01 01 68 65 6C 6C 6F 20 77 6F 72 6C 64"},
        token_case{"REM  two", "00 01 01 01 20 74 77 6F"}, token_case{"REM\tx", "00 01 01 09 78"},
        token_case{"REM\"x\"", "00 01 01 22 78 22"}, token_case{"PRINT 1: REM", "F5 01 01 01 01 01 31 3A 20 00 01 01"},
        token_case{"PRINT \"rem\": REM x", "F5 01 01 01 01 01 22 72 65 6D 22 3A 20 00 01 01 01 78"},
        token_case{"LET remainder=1: REM print it",
                   "F1 01 01 01 72 65 6D 61 69 6E 64 65 72 3D 31 3A 20 00 01 01 01 70 72 69 6E 74 20 69 74"},
        token_case{"PRINT x: REM a: PRINT y", "F5 01 01 01 01 01 78 3A 20 00 01 01 01 61 3A 20 50 52 49 4E 54 20 79"},
        token_case{"REMark this", "52 45 4D 61 72 6B 20 74 68 69 73"}, token_case{"", ""},
        token_case{"GO TO @data", "EC 01 01 01 01 01 40 E4 01 01 01"},
        // Overlapping spellings: the earlier search, or the word boundary, wins.
        token_case{"INPUT INK INT INKEY$ IN", "EE 01 01 01 01 01 D9 01 01 01 BA 01 01 01 A6 01 01 01 01 01 01 BF 01"},
        token_case{"FOR OR", "EB 01 01 01 C5 01"}, token_case{"ATTR DATA AT", "AB 01 01 01 01 E4 01 01 01 01 AC 01"},
        token_case{"GO SUB TO", "ED 01 01 01 01 01 01 CC 01"}, token_case{"fn FN Fn", "A8 01 01 A8 01 01 A8 01"},
        token_case{"a>=b<=c", "61 C8 01 62 C7 01 63"},
        token_case{"RANDOMISE randomize", "F9 01 01 01 01 01 01 01 01 01 F9 01 01 01 01 01 01 01 01"},
        token_case{"OPEN#3", "D3 01 01 01 01 33"},
        token_case{"PLAY SPECTRUM", "A4 01 01 01 01 A3 01 01 01 01 01 01 01"},
        token_case{"VAL$ VAL", "AE 01 01 01 01 B0 01 01"},
        token_case{"VAL$VAL", "B0 01 01 24 B0 01 01"},  // a letter behind the $ refuses VAL$
        token_case{"PRINT \"x\" PRINT", "F5 01 01 01 01 01 22 78 22 20 F5 01 01 01 01"},
        token_case{"PRINT \"never closed PRINT",
                   "F5 01 01 01 01 01 22 6E 65 76 65 72 20 63 6C 6F 73 65 64 20 50 52 49 4E 54"}),
    [](const auto& test) { return text_name(test.index, test.param.text); });

// Offsets count from the text, so 0 is a real position and differs from no_rem. In "PRINT 1: REM"
// the R is character 9. A quoted rem and the start of REMark both count as no REM.
TEST(Tokenise, RemPositionIsReturned) {
  EXPECT_EQ(tokenise("REM x").rem, 0u);
  EXPECT_EQ(tokenise("PRINT 1: REM").rem, 9u);
  EXPECT_EQ(tokenise("PRINT \"rem\"").rem, quorvane::no_rem);
  EXPECT_EQ(tokenise("REMark").rem, quorvane::no_rem);
  EXPECT_EQ(tokenise("").rem, quorvane::no_rem);
}

// The code of every keyword, written out independently of the table: ten
// keywords to a row, each row starting at the code given.
TEST(Keywords, EveryKeywordHasItsSpectrumCode) {
  // Codes fall by one from word to word: the row at 255 ends with PLOT at 246, and the next starts
  // at 245. The last row has three words and ends at 163.
  const std::vector<std::pair<int, std::vector<std::string>>> rows = {
      {255, {"COPY", "RETURN", "CLEAR", "DRAW", "CLS", "IF", "RANDOMIZE", "SAVE", "RUN", "PLOT"}},
      {245, {"PRINT", "POKE", "NEXT", "PAUSE", "LET", "LIST", "LOAD", "INPUT", "GO SUB", "GO TO"}},
      {235, {"FOR", "REM", "DIM", "CONTINUE", "BORDER", "NEW", "RESTORE", "DATA", "READ", "STOP"}},
      {225, {"LLIST", "LPRINT", "OUT", "OVER", "INVERSE", "BRIGHT", "FLASH", "PAPER", "INK", "CIRCLE"}},
      {215, {"BEEP", "VERIFY", "MERGE", "CLOSE #", "OPEN #", "ERASE", "MOVE", "FORMAT", "CAT", "DEF FN"}},
      {205, {"STEP", "TO", "THEN", "LINE", "<>", ">=", "<=", "AND", "OR", "BIN"}},
      {195, {"NOT", "CHR$", "STR$", "USR", "IN", "PEEK", "ABS", "SGN", "SQR", "INT"}},
      {185, {"EXP", "LN", "ATN", "ACS", "ASN", "TAN", "COS", "SIN", "LEN", "VAL"}},
      {175, {"CODE", "VAL$", "TAB", "AT", "ATTR", "SCREEN$", "POINT", "FN", "PI", "INKEY$"}},
      {165, {"RND", "PLAY", "SPECTRUM"}},
  };
  int count = 0;
  for (const auto& [first, words] : rows) {
    int code = first;
    for (const auto& w : words) {
      ++count;
      // Two words need a line of their own. REM leaves a 0 instead of its code, so its position is
      // checked, here behind "x:". The code of BIN lands on the N, at offset 2 of "BIN1".
      std::string text = w == "REM" ? "x:REM" : w == "BIN" ? "BIN1" : w;
      std::size_t at = w == "REM" ? 2 : w == "BIN" ? 2 : 0;
      tokenised t = tokenise(text);
      if (w == "REM") {
        EXPECT_EQ(t.rem, 2u);  // the converter stores the REM code there
        // The byte in buf is 0, so the constant is compared with the table's code, 234.
        EXPECT_EQ(quorvane::tok::rem, code);
      } else {
        // Reads what the tokenise() call above left in the shared context, so no other call may
        // come between. The 1 skips the space in byte 0.
        EXPECT_EQ(static_cast<int>(context().buf[1 + at]), code) << w;
      }
      --code;
    }
  }
  // Codes 255 down to 163 make 93; a word lost from the rows would otherwise go unnoticed.
  EXPECT_EQ(count, 93);
  // Second spellings must give the same code as the first. Two hexadecimal digits are the first
  // byte, where the code stands.
  EXPECT_EQ(tokenise("GOSUB").bytes.substr(0, 2), "ED");
  EXPECT_EQ(tokenise("goto").bytes.substr(0, 2), "EC");
  EXPECT_EQ(tokenise("CLOSE#").bytes.substr(0, 2), "D4");
  EXPECT_EQ(tokenise("DEFFN").bytes.substr(0, 2), "CE");
}

// Pair i keeps its spellings at 2i and 2i + 1. A keyword with one spelling has an empty string in
// the second place, which is not null and so does not end the count: 93 pairs give 186.
TEST(Keywords, TableHasNinetyThreePairsEndingInANull) {
  int n = 0;
  while (quorvane::tokens[n]) ++n;
  EXPECT_EQ(n, 186);
  // Entries 184 and 185 are the two places of the last pair, 92. Entry 2 opens pair 1, the code
  // after COPY.
  EXPECT_STREQ(quorvane::tokens[185], "");
  EXPECT_STREQ(quorvane::tokens[184], "spectrum");
  EXPECT_STREQ(quorvane::tokens[2], "return");
}

}  // namespace
