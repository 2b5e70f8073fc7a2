// Positions of the protocol and byte offsets, in UTF-16 and UTF-8: a £
// is 2 bytes and 1 unit, a € 3 bytes and 1 unit, an emoji 4 bytes and 2
// units, a byte that is no UTF-8 (a lead byte of an overlong form or of a
// surrogate among them) counts as one of each, a CR in front of the LF is
// no character.
#include <gtest/gtest.h>

#include "lsp/positions.h"

using quorvane::lsp::encoding;
using quorvane::lsp::line_index;
using quorvane::lsp::position;

namespace {

struct position_case {
  const char* what;
  std::size_t offset;
  position utf16, utf8;
};

TEST(Positions, OffsetsAndPositionsBothWays) {
  const std::string text = "10 REM £😀x\r\n20 \xff!\n";
  line_index lines(text);
  const position_case cases[] = {
      {"line start", 0, {0, 0}, {0, 0}},
      {"the pound", 7, {0, 7}, {0, 7}},
      {"behind the pound", 9, {0, 8}, {0, 9}},
      {"behind the emoji", 13, {0, 10}, {0, 13}},
      {"the line end", 14, {0, 11}, {0, 14}},
      {"next line", 16, {1, 0}, {1, 0}},
      {"behind a byte that is no UTF-8", 20, {1, 4}, {1, 4}},
      {"the end of the text", 22, {2, 0}, {2, 0}},
  };
  for (const position_case& k : cases) {
    position u16 = lines.position_of(text, k.offset, encoding::utf16);
    position u8 = lines.position_of(text, k.offset, encoding::utf8);
    EXPECT_EQ(u16.line, k.utf16.line) << k.what;
    EXPECT_EQ(u16.character, k.utf16.character) << k.what;
    EXPECT_EQ(u8.line, k.utf8.line) << k.what;
    EXPECT_EQ(u8.character, k.utf8.character) << k.what;
    EXPECT_EQ(lines.offset_of(text, k.utf16, encoding::utf16), k.offset) << k.what;
    EXPECT_EQ(lines.offset_of(text, k.utf8, encoding::utf8), k.offset) << k.what;
  }
}

TEST(Positions, ThreeByteCharactersAndTheirLookalikes) {
  // A €, then an overlong 3-byte form of NUL, a surrogate half in 3 bytes,
  // and a € cut short by the end of the text: the last three are 3 bytes
  // each that are no UTF-8, so 3 units.
  const std::string text = "10 REM \xE2\x82\xACx\xE0\x80\x80y\xED\xA0\x80z\n20 \xE2\x82\xAC\xE2\x82";
  line_index lines(text);
  const position_case cases[] = {
      {"the euro", 7, {0, 7}, {0, 7}},
      {"behind the euro", 10, {0, 8}, {0, 10}},
      {"behind the overlong form", 14, {0, 12}, {0, 14}},
      {"behind the surrogate", 18, {0, 16}, {0, 18}},
      {"the line end", 19, {0, 17}, {0, 19}},
      {"behind a euro on the next line", 26, {1, 4}, {1, 6}},
      {"the end, behind a euro cut short", 28, {1, 6}, {1, 8}},
  };
  for (const position_case& k : cases) {
    position u16 = lines.position_of(text, k.offset, encoding::utf16);
    position u8 = lines.position_of(text, k.offset, encoding::utf8);
    EXPECT_EQ(u16.line, k.utf16.line) << k.what;
    EXPECT_EQ(u16.character, k.utf16.character) << k.what;
    EXPECT_EQ(u8.line, k.utf8.line) << k.what;
    EXPECT_EQ(u8.character, k.utf8.character) << k.what;
    EXPECT_EQ(lines.offset_of(text, k.utf16, encoding::utf16), k.offset) << k.what;
    EXPECT_EQ(lines.offset_of(text, k.utf8, encoding::utf8), k.offset) << k.what;
  }
}

TEST(Positions, PositionsPastTheTextAreClamped) {
  const std::string text = "10 CLS\r\n20 RUN";
  line_index lines(text);
  EXPECT_EQ(lines.offset_of(text, {0, 50}, encoding::utf16), 6u);  // the end of the line, in front of its CR
  EXPECT_EQ(lines.offset_of(text, {1, 50}, encoding::utf16), text.size());
  EXPECT_EQ(lines.offset_of(text, {7, 0}, encoding::utf16), text.size());
  EXPECT_EQ(lines.offset_of(text, {-1, 3}, encoding::utf16), 0u);
  EXPECT_EQ(lines.text_of(text, 0), "10 CLS");
  EXPECT_EQ(lines.text_of(text, 1), "20 RUN");
}

}  // namespace
