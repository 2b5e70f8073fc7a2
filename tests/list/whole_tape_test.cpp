// Whole tapes: the catalogue of every block (-c) and the listing of every
// program one after the other (-a).
#include <gtest/gtest.h>

#include "list_support.h"

namespace {

using listtest::record;
using listtest::run_list;
using listtest::tap_block;
using listtest::tap_of;
using listtest::tzx_of;
using test::hex;

// Nine bytes as a record, which is the length the catalogue shows for it and the one that the
// headers made by hand must give.
const std::string hello = record(10, hex("F5 22 41 22 0D"));  // 10 PRINT "A"

// A header block of any type, as TAP.
std::string header(char type, const std::string& name, unsigned length, unsigned param1, unsigned param2) {
  // The block's contents are the type, ten characters of name and three words: 1 + 10 + 6 = 17
  // bytes, or 19 with the flag and checksum around them.
  std::string h(1, type);
  // Ten spaces are added before the cut, so a short name is padded and a long one shortened to
  // exactly ten characters.
  h += (name + std::string(10, ' ')).substr(0, 10);
  // Each word goes low byte first, so 6912 (0x1B00) becomes 00 1B. Values must fit in 16 bits.
  for (unsigned v : {length, param1, param2}) h += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  return tap_block('\0', h);
}

// TAP blocks as standard speed data blocks of a TZX file, without its preamble.
std::string standard(const std::string& tap) { return tzx_of(tap).substr(10); }

// One tape holds a block of each kind that the catalogue words differently, and the whole table is
// compared, so column widths count as much as contents.
TEST(ListCatalogue, EveryBlockOfATzxFile) {
  std::string bad_code = tap_block('\xFF', hex("01 02 03"));
  // One bit of the finished checksum is turned over. The block keeps its length and stays
  // readable, and only the checksum column changes to bad.
  bad_code.back() = static_cast<char>(bad_code.back() ^ 0x10);
  std::string longer = tap_block('\xFF', hello) + hex("00");
  // Raising the low byte is enough, since 11 becomes 12 without a carry. The added zero leaves the
  // checksum right both at the place the header gives and over the whole block, so the row says ok
  // and notes the extra byte.
  longer[0] = static_cast<char>(longer[0] + 1);  // the length word counts the extra byte
  // Type 3 with 6912 bytes at 16384 is shown as SCREEN$, any other here as bytes. The arrays take
  // their letter from the high byte of the first parameter: 0x81 gives a(), 0xC2 gives b$(). The
  // turbo block has 4 bytes, of which the table counts 2, without flag and checksum. A pause of
  // zero means stop the tape.
  std::string tzx =
      tzx_of(tap_of(hello, "hello", 10), hex("30 20") + "\"hello\" created by Quorvane 1.1c") + hex("20 E8 03") +
      standard(header(3, "screen", 6912, 16384, 32768) + tap_block('\xFF', std::string(6912, '\0'))) +
      standard(header(3, "code", 3, 32768, 32768) + bad_code) +
      standard(header(1, "arr", 6, 0x8100, 32768) + tap_block('\xFF', hex("01 03 00 00 00 00"))) +
      standard(header(2, "chars", 5, 0xC200, 32768) + tap_block('\xFF', hex("01 02 00 61 62"))) +
      standard(tap_block('\x80', "xyz")) + hex("11 78 08 9B 02 DF 02 57 03 AE 06 98 1F 08 E8 03 04 00 00 FF 01 02 FC") +
      hex("21 06") + "side A" + standard(header(0, "x\x7F", 9, 20000, 9) + longer) + hex("22 20 00 00");
  test::result r = run_list({"-c", "-"}, tzx);
  // A bad checksum is only a word in the table: the catalogue gives no warning for it and still
  // ends with status 0.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "block  type               name        length  start      checksum\n"
            "    0  text description   \"hello\" created by Quorvane 1.1c\n"
            "    1  program            hello            9  line 10    ok\n"
            "    2  data                                9             ok\n"
            "    3  pause              1000 ms\n"
            "    4  SCREEN$            screen        6912  16384      ok\n"
            "    5  data                             6912             ok\n"
            "    6  bytes              code             3  32768      ok\n"
            "    7  data                                3             bad\n"
            "    8  number array       arr              6  a()        ok\n"
            "    9  data                                6             ok\n"
            "   10  character array    chars            5  b$()       ok\n"
            "   11  data                                5             ok\n"
            "   12  headerless                          3             ok        flag 0x80\n"
            "   13  turbo speed data                    2             ok\n"
            "   14  group start        side A\n"
            "   15  program            x\\{127}          9  line 20000 ok\n"
            "   16  data                               10             ok        1 byte more than the header says\n"
            "   17  group end\n"
            "   18  pause              stop the tape\n");
}

TEST(ListCatalogue, TapFilesCutTapesAndNoTape) {
  std::string tap = tap_of(hello, "hello") + tap_of(record(5, hex("FB 0D")), "two", 5);
  test::temp_dir dir;
  test::write_file(dir / "t.tap", tap + header(3, "odd", 3, 0, 0) + tap_block('\x42', "abc"));
  test::result r = run_list({"-c", "-o", (dir / "cat.txt").string(), (dir / "t.tap").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // These rows are kept apart from the rest because the cut tape below is made without the blocks
  // they describe.
  const std::string odd =
      "    4  bytes              odd              3  0          ok\n"
      "    5  data                                3             ok        flag 0x42\n";
  const std::string whole =
      "block  type               name        length  start      checksum\n"
      "    0  program            hello            9             ok\n"
      "    1  data                                9             ok\n"
      "    2  program            two              6  line 5     ok\n"
      "    3  data                                6             ok\n";
  EXPECT_EQ(test::read_file(dir / "cat.txt"), whole + odd);
  // A cut tape: the blocks before the cut, and a warning.
  test::result cut = run_list({"-c", "-"}, tap.substr(0, tap.size() - 3));
  // The last row is taken off: block 3 needs flag, 6 bytes and checksum, 8 in all, and cutting 3
  // leaves 5.
  EXPECT_EQ(cut.out, whole.substr(0, whole.rfind("    3")));
  EXPECT_EQ(
      cut.err,
      "quorvane-list: <stdin>: warning: truncated TAP file: block 3 needs 8 bytes, 5 are left; the catalogue ends "
      "with the "
      "block before\n");
  EXPECT_EQ(cut.status, 0);
  // The same bytes can be listed as a raw image, but they have no blocks to catalogue, so -c ends
  // with status 1.
  test::result raw = run_list({"-c", "-"}, hello);
  EXPECT_EQ(raw.err, "quorvane-list: <stdin>: is not a TAP or TZX tape, so it has no catalogue\n");
  EXPECT_EQ(raw.status, 1);
  EXPECT_EQ(raw.out, "");
}

TEST(ListEvery, EveryProgramWithItsOwnOptionsLine) {
  // The code file between the programs is passed over without a note. A blank line parts the two
  // listings, and each carries its own name and start line.
  std::string tape = tap_of(hello, "first", 10) + header(3, "code", 3, 32768, 32768) +
                     tap_block('\xFF', hex("01 02 03")) + tap_of(record(5, hex("FB 0D")), "second");
  test::result r = run_list({"-a", "-"}, tape);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "# quorvane -n first -a 10 -t 1\n10 PRINT \"A\"\n\n# quorvane -n second -t 1\n5 CLS\n");

  // A damaged program is left out with a warning; the rest are listed.
  std::string damaged = tap_of(record(7, hex("FB 0D")), "broken");
  // The data block comes last, so the final byte is its checksum: 0x0C becomes 0x0D, the two
  // values that the warning names.
  damaged.back() = static_cast<char>(damaged.back() ^ 1);
  // Blocks count from 0 and programs from 1: the damaged data is block 3 but belongs to program 2.
  test::result some = run_list({"-a", "-"}, tzx_of(tap_of(hello, "first", 10) + damaged + tap_of(hello, "third")));
  EXPECT_EQ(some.err,
            "quorvane-list: <stdin>: warning: block 3: bad checksum (0x0D in the file, 0x0C computed); program 2 is "
            "not listed\n");
  EXPECT_EQ(some.status, 0);
  EXPECT_EQ(some.out, "# quorvane -n first -a 10\n10 PRINT \"A\"\n\n# quorvane -n third\n10 PRINT \"A\"\n");

  // With no other program on the tape, the same damage leaves nothing to list, and the warning is
  // followed by an error and status 1.
  test::result none = run_list({"-a", "-"}, damaged);
  EXPECT_EQ(
      none.err,
      "quorvane-list: <stdin>: warning: block 1: bad checksum (0x0D in the file, 0x0C computed); program 1 is not "
      "listed\n"
      "quorvane-list: <stdin>: no program of the tape can be listed\n");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
}

}  // namespace
