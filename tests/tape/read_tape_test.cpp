// Reading tape images block by block: every TZX block is stepped over by its
// own length rule, data blocks give the loader's bytes, and a file that ends
// inside a block keeps the blocks before it.
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"
#include "tape/read_tape.h"

namespace {

using namespace quorvane::tape;
using test::hex;
using test::to_hex;

// The span points into s and owns nothing. A temporary string passed here lives until the end of
// the full expression, long enough for a call such as read_tape(bytes_of(...)).
std::span<const unsigned char> bytes_of(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// Ten bytes long, which is why the first TZX block below is expected at offset 10.
const std::string tzx_start = hex("5A 58 54 61 70 65 21 1A 01 14");  // "ZXTape!" 0x1A, version 1.20
// 19 bytes: flag 00, type 00, ten characters of name, then the words 9, 10 and 9, low byte first,
// and the checksum. 48 is the XOR of the 18 bytes before it.
const std::string header_data = hex("00 00 68 65 6C 6C 6F 20 20 20 20 20 09 00 0A 00 09 00 48");  // hello, line 10

// What one block should read as. The offset counts from the start of the file, and the size takes
// in the block's ID and length fields as well as its contents: a TZX standard block of 19 data
// bytes has size 1 + 2 + 2 + 19 = 24.
struct block_case {
  std::size_t offset, size;
  unsigned char id;
  const char* what;
  const char* data;  // hexadecimal; nullptr: the block holds no data
  const char* text;
  unsigned pause_ms;
};

void expect_blocks(const tape_image& t, std::initializer_list<block_case> cases) {
  // Ends this helper when the counts differ, so that the loop cannot index past t.blocks. The test
  // that called it still goes on.
  ASSERT_EQ(t.blocks.size(), cases.size());
  int n = 0;
  for (const block_case& c : cases) {
    const block& b = t.blocks[static_cast<std::size_t>(n)];
    SCOPED_TRACE("block " + std::to_string(n) + ", " + c.what);
    EXPECT_EQ(b.number, n);
    EXPECT_EQ(b.offset, c.offset);
    EXPECT_EQ(b.size, c.size);
    EXPECT_EQ(b.id, c.id);
    EXPECT_STREQ(b.what, c.what);
    // Tells a data block of no bytes (data "") from a block that holds none by its kind (nullptr);
    // the comparison of bytes below sees both as empty.
    EXPECT_EQ(b.has_data, c.data != nullptr);
    // Both sides go through to_hex, so the spacing of the expected string does not matter and a
    // failure prints legible bytes.
    EXPECT_EQ(to_hex({reinterpret_cast<const char*>(b.data.data()), b.data.size()}), to_hex(c.data ? hex(c.data) : ""));
    EXPECT_EQ(b.text, c.text);
    EXPECT_EQ(b.pause_ms, c.pause_ms);
    ++n;
  }
}

TEST(ReadTape, TzxBlocksOfEveryLayout) {
  // Each length field has its own width and place. The turbo block has 18 bytes of settings, the
  // last three the data length 04 00 00, so it takes 1 + 18 + 4 = 23 bytes. The unknown ID 4B is
  // stepped over by the four-byte length behind it: 1 + 4 + 2 = 7.
  std::string file = tzx_start + hex("30 02 68 69") +       // text "hi"
                     hex("10 E8 03 13 00") + header_data +  // standard, 1000 ms pause
                     hex("20 F4 01") +                      // pause 500 ms
                     hex("21 01 67") + hex("22") +          // group "g" and its end
                     hex("11 78 08 9B 02 DF 02 57 03 AE 06 98 1F 08 D0 07 04 00 00 FF 01 02 FC") +
                     hex("14 57 03 AE 06 08 00 00 02 00 00 FF FF") +  // pure data, no pause
                     hex("12 78 08 00 10") +                          // pure tone
                     hex("13 02 9B 02 DF 02") +                       // two pulses
                     hex("32 08 00 02 00 01 41 02 02 42 43") +        // archive: title A, author BC
                     hex("31 05 02 6F 6B") +                          // message "ok"
                     hex("4B 02 00 00 00 AA BB");                     // an ID from a later format
  tape_image t = read_tape(bytes_of(file), image_form::tzx);
  EXPECT_EQ(t.form, image_form::tzx);
  EXPECT_EQ(t.error, "");
  // Each offset is the offset before it plus that block's size: 10 + 4 = 14, 14 + 24 = 38. One
  // wrong length rule would therefore shift every later row.
  expect_blocks(t, {
                       {10, 4, 0x30, "text description", nullptr, "hi", 0},
                       {14, 24, 0x10, "standard speed data", "00 00 68 65 6C 6C 6F 20 20 20 20 20 09 00 0A 00 09 00 48",
                        "", 1000},
                       {38, 3, 0x20, "pause", nullptr, "", 500},
                       {41, 3, 0x21, "group start", nullptr, "g", 0},
                       {44, 1, 0x22, "group end", nullptr, "", 0},
                       {45, 23, 0x11, "turbo speed data", "FF 01 02 FC", "", 2000},
                       {68, 13, 0x14, "pure data", "FF FF", "", 0},
                       {81, 5, 0x12, "pure tone", nullptr, "", 0},
                       {86, 6, 0x13, "pulse sequence", nullptr, "", 0},
                       {92, 11, 0x32, "archive info", nullptr, "A; BC", 0},
                       {103, 5, 0x31, "message", nullptr, "ok", 0},
                       {108, 7, 0x4B, "unknown", nullptr, "", 0},
                   });
}

TEST(ReadTape, TapBlocksOfAnyLength) {
  // Two length bytes precede each block's data: 2 + 19 = 21 bytes, then an empty block of 2, then
  // 2 + 3 = 5. A TAP file has no IDs or pauses, so the blocks are expected as ID 0x10 with a pause
  // of 0.
  std::string file = hex("13 00") + header_data + hex("00 00") + hex("03 00 FF 2A D5");
  tape_image t = read_tape(bytes_of(file), image_form::tap);
  EXPECT_EQ(t.form, image_form::tap);
  EXPECT_EQ(t.error, "");
  expect_blocks(
      t, {
             {0, 21, 0x10, "standard speed data", "00 00 68 65 6C 6C 6F 20 20 20 20 20 09 00 0A 00 09 00 48", "", 0},
             {21, 2, 0x10, "standard speed data", "", "", 0},
             {23, 5, 0x10, "standard speed data", "FF 2A D5", "", 0},
         });
}

TEST(ReadTape, AFileCutShortKeepsTheBlocksBeforeTheCut) {
  struct cut_case {
    std::string file;
    image_form form;
    std::size_t blocks;
    const char* error;
  };
  // A whole block of 21 bytes, then a length word of 11 with a single byte behind it.
  const std::string tap = hex("13 00") + header_data + hex("0B 00 FF");
  // The header takes bytes 0 to 9, the pause block 10 to 12 and the data block 13 to 36. A cut at
  // 12 thus falls inside the pause, and one at 15 inside the data block's own fields.
  const std::string tzx = tzx_start + hex("20 E8 03") + hex("10 E8 03 13 00") + header_data;
  // The TAP cuts fall in the length word, right behind it and within the data; the messages also
  // switch between "byte" and "bytes", "is" and "are". The length FF FF FF FF is the largest four
  // bytes can hold: added to a position in 32 bits it would wrap round and seem to fit.
  const cut_case cases[] = {
      {tap.substr(0, 1), image_form::tap, 0, "truncated TAP file: block 0 has no complete length"},
      {tap.substr(0, 2), image_form::tap, 0, "truncated TAP file: block 0 needs 19 bytes, 0 are left"},
      {tap.substr(0, 20), image_form::tap, 0, "truncated TAP file: block 0 needs 19 bytes, 18 are left"},
      {tap.substr(0, 21) + hex("01 00"), image_form::tap, 1, "truncated TAP file: block 1 needs 1 byte, 0 are left"},
      {tap, image_form::tap, 1, "truncated TAP file: block 1 needs 11 bytes, 1 is left"},
      {tzx.substr(0, 9), image_form::tzx, 0, "truncated TZX file: no complete header"},
      {tzx.substr(0, 12), image_form::tzx, 0, "truncated TZX file: block 0 (ID 0x20) runs past the end"},
      {tzx.substr(0, 15), image_form::tzx, 1, "truncated TZX file: block 1 (ID 0x10) runs past the end"},
      {tzx.substr(0, tzx.size() - 1), image_form::tzx, 1, "truncated TZX file: block 1 (ID 0x10) runs past the end"},
      {tzx_start + hex("11 00 00"), image_form::tzx, 0, "truncated TZX file: block 0 (ID 0x11) runs past the end"},
      {tzx_start + hex("4B FF FF FF FF 00"), image_form::tzx, 0,
       "truncated TZX file: block 0 (ID 0x4B) runs past the end"},
  };
  for (const cut_case& c : cases) {
    tape_image t = read_tape(bytes_of(c.file), c.form);
    EXPECT_EQ(t.error, c.error);
    EXPECT_EQ(t.blocks.size(), c.blocks) << c.error;
  }
  // The uncut file reads without error, so the errors above come from the cuts alone.
  EXPECT_EQ(read_tape(bytes_of(tzx), image_form::tzx).error, "");
  // Blocks of no length at all may end the file.
  tape_image ends = read_tape(bytes_of(tzx_start + hex("21 00 22")), image_form::tzx);
  // The group's name has length 0 and the group end is just its ID, the last byte of the file.
  // Neither may be taken for a cut block.
  EXPECT_EQ(ends.error, "");
  EXPECT_EQ(ends.blocks.size(), 2u);
}

TEST(ReadTape, FormOfTheFile) {
  struct form_case {
    std::string file;
    std::optional<image_form> form;
    const char* what;
  };
  // A TAP file has no signature, so its first bytes must be plausible. The text file's "10" would
  // be a length word of 0x3031, 12337 bytes, far more than the file has. A length of 19 is
  // expected to count only with the header flag 00 behind it, but then even if the block is cut
  // short.
  const form_case cases[] = {
      {tzx_start, image_form::tzx, "a TZX signature, no blocks"},
      {hex("5A 58 54 61 70 65 21 1A"), image_form::tzx, "a TZX signature alone"},
      {hex("13 00") + header_data + hex("03 00 FF 2A D5"), image_form::tap, "a chain of TAP blocks"},
      {hex("03 00 FF 2A D5"), image_form::tap, "a headerless TAP block"},
      {hex("13 00"), image_form::tap, "a TAP file cut to its first length word"},
      {hex("13 00 00 00 68"), image_form::tap, "a TAP header block cut short"},
      {hex("13 00 FF 00 68"), std::nullopt, "length 19 but no header flag"},
      {"10 PRINT \"hello\"\n", std::nullopt, "a text file"},
      {hex("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52"), std::nullopt, "a PNG file"},
      {"", std::nullopt, "an empty file"},
      {hex("00 00 00 00"), std::nullopt, "zero bytes, which would be empty TAP blocks"},
      {hex("13"), std::nullopt, "one byte"},
  };
  for (const form_case& c : cases) EXPECT_EQ(form_of(bytes_of(c.file)), c.form) << c.what;
}

TEST(ReadTape, HeaderFieldsAndChecksums) {
  tape_image t = read_tape(bytes_of(hex("13 00") + header_data), image_form::tap);
  std::optional<header> h = header_of(t.blocks.at(0));
  // Stops the test here, as the lines below dereference h.
  ASSERT_TRUE(h);
  EXPECT_EQ(h->type, block_type::program);
  // The header keeps the name padded to ten characters; only trimmed_name() drops the spaces.
  EXPECT_EQ(h->name, "hello     ");
  EXPECT_EQ(trimmed_name(h->name), "hello");
  EXPECT_EQ(h->length, 9);
  EXPECT_EQ(h->param1, 10);
  EXPECT_EQ(h->param2, 9);
  EXPECT_TRUE(checksum_ok(t.blocks[0].data));

  // Code at 16384, 6912 bytes long: a screen.
  std::string code = hex("00 03 73 63 72 65 65 6E 20 20 20 20 00 1B 00 40 00 80");
  // The flag, 0, is passed as the first argument, so the span starts behind it. The byte added is
  // the 19th, which the length word 13 00 counts.
  code += static_cast<char>(quorvane::tape::checksum(0, bytes_of(code).subspan(1)));
  tape_image c = read_tape(bytes_of(hex("13 00") + code), image_form::tap);
  h = header_of(c.blocks.at(0));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->type, block_type::code);
  EXPECT_EQ(h->length, 6912);
  EXPECT_EQ(h->param1, 16384);
  EXPECT_TRUE(checksum_ok(c.blocks[0].data));

  block not_header;
  // Set so that only the bytes can be the reason for a refusal.
  not_header.has_data = true;
  // Each differs from a good header in one respect: the flag, a type past 3, or the length. The
  // checksum is left as it was.
  for (const char* data : {"FF 00 68 65 6C 6C 6F 20 20 20 20 20 09 00 0A 00 09 00 48",  // data flag
                           "00 04 68 65 6C 6C 6F 20 20 20 20 20 09 00 0A 00 09 00 48",  // type 4
                           "00 00 68 65 6C 6C 6F 20 20 20 20 20 09 00 0A 00 09 00"}) {  // 18 bytes
    std::string d = hex(data);
    not_header.data.assign(d.begin(), d.end());
    EXPECT_FALSE(header_of(not_header)) << data;
  }
  // The XOR over the whole block, checksum included, has to be 0. FF 2A D5 would pass, so D4 is
  // one bit off. A block of no bytes has no checksum and must fail too.
  for (const char* bad : {"", "FF", "FF 2A D4", "00 00 01"}) {
    std::string d = hex(bad);
    EXPECT_FALSE(checksum_ok(bytes_of(d))) << bad;
  }
  // The shortest block that passes here: a flag and a checksum equal to it, with no data between.
  EXPECT_TRUE(checksum_ok(bytes_of(hex("FF FF"))));
}

}  // namespace
