// Taking tapes apart and putting them together again: every tape of the
// project's listings, a tape of every part kind, and tapes from elsewhere
// with what quorvane-tape itself never writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tape_support.h"
#include "tapebuilder/arrays.h"
#include "tapebuilder/build.h"
#include "tapebuilder/extract.h"
#include "media/png.h"

namespace {

using namespace tapetest;

// Reads one level only, since directory_iterator does not go into subdirectories, and it throws if
// the directory is missing. The set sorts the names, so a comparison does not depend on the order
// the file system gives them in.
std::set<std::string> names_in(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The parameter is the path of one listing, so each listing is a test of its own and a failure
// names the one that broke.
class FixtureTape : public testing::TestWithParam<std::string> {};

TEST_P(FixtureTape, ComesBackByteForByte) {
  // The value given to -t. Both forms have to come back, and each turn gets its own temp_dir, so
  // no file of the first turn can be mistaken for one of the second.
  for (const char* form : {"1", "2"}) {
    test::temp_dir d;
    std::vector<std::string> args = options_for(GetParam());
    // The listing's own options come first and its path last, with -t and -o put between them.
    args.insert(args.end(), {"-t", form, "-o", (d / "made").string(), GetParam()});
    test::result q = test::run_quorvane(args);
    // An ASSERT, because without the made tape there is nothing to take apart; the text of stderr
    // goes into the failure message.
    ASSERT_EQ(q.status, 0) << q.err;
    std::string original = test::read_file(d / "made");
    taken_apart t = take_apart((d / "made").string(), d / "parts");
    // The extractor's own word that the rebuild is exact. The byte comparison below checks that
    // word independently, so a wrong claim of exactness fails too.
    EXPECT_TRUE(t.x.exact) << t.warnings;
    EXPECT_EQ(t.warnings, "");
    EXPECT_EQ(test::to_hex(t.rebuilt), test::to_hex(original)) << "-t " << form;
    // This has to be an ASSERT: the next line reads parts[0], which must not be touched when the
    // list is empty.
    ASSERT_EQ(t.x.rebuild.parts.size(), 1u);
    EXPECT_EQ(t.x.rebuild.parts[0].kind, quorvane::tapebuilder::part_kind::basic);
  }
}

// gtest takes only letters, digits and underscores in a parameter name, and each name must be
// unique. So the path relative to the source tree is used, with its other characters turned into
// underscores. The extension is dropped here, so two listings in one directory that differ only in
// extension would clash.
INSTANTIATE_TEST_SUITE_P(Listings, FixtureTape, testing::ValuesIn(listing_files()), [](const auto& test) {
  std::string n = std::filesystem::relative(test.param, QUORVANE_SOURCE_DIR).replace_extension().string();
  // The cast in the loop is needed because isalnum is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// The parameter is a tape file that already exists, so quorvane does not have to make one first as
// in FixtureTape.
class KeptTape : public testing::TestWithParam<std::string> {};

TEST_P(KeptTape, ComesBackByteForByte) {
  test::temp_dir d;
  // The tape is read where it lies and only the parts go to the temporary directory. Warnings are
  // shown if exactness fails but are not themselves a failure here.
  taken_apart t = take_apart(GetParam(), d.path);
  EXPECT_TRUE(t.x.exact) << t.warnings;
  EXPECT_EQ(test::to_hex(t.rebuilt), test::to_hex(test::read_file(GetParam())));
}

// Unlike the names of the listings, these keep the extension, so a .tap and a .tzx with the same
// stem remain two different test names.
INSTANTIATE_TEST_SUITE_P(Files, KeptTape, testing::ValuesIn(tape_files()), [](const auto& test) {
  std::string n = std::filesystem::relative(test.param, QUORVANE_SOURCE_DIR).string();
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// A tape of every part kind, through the executable and the script: the
// files are named from the headers, and the script builds the tape again.
TEST(WholeTape, ExtractedAndRebuiltByTheScript) {
  test::temp_dir d;
  test::write_file(d / "loader.bas", "10 LOAD \"\" SCREEN$: LOAD \"\" CODE: RANDOMIZE USR 32768\n");
  test::write_file(d / "code.bin", test::hex("3E 02 D3 FE C9"));
  test::write_file(d / "v.txt", "1 -2.5 70000\n[81 00 00 00 00]\n");
  // The C++ literal doubles each backslash: the file holds two backslashes between "It's" and
  // "ok", and its second line is \{0}\{255}.
  test::write_file(d / "s.txt", "It's \\\\ ok\n\\{0}\\{255}\n");
  std::string tzx = (d / "game.tzx").string();
  // The parts differ on purpose in pauses, flag and kind of variable. The apostrophes and comma of
  // the description and the space in "title pic" try the quoting in rebuild.sh, as sh has to hand
  // the same words back for the tape to come out equal.
  test::result made = run_tape({"-o", tzx, "-d", "A game, and a 'quote'", "--title", "Game", "--year", "1984",
                                (d / "loader.bas").string() + ",name=game,autostart=10",
                                "screen:" + fixture("screen.png") + ",name=title pic",
                                "code:" + (d / "code.bin").string() + ",at=32768,name=code,pause=200",
                                "data:" + (d / "v.txt").string() + ",name=numbers,var=n(2,3)",
                                "data:" + (d / "s.txt").string() + ",name=text,var=t$()",
                                "headerless:" + (d / "code.bin").string() + ",flag=0x80,pause=0"});
  ASSERT_EQ(made.status, 0) << made.err;

  std::string parts = (d / "parts").string();
  test::result x = run_tape({"-x", tzx, parts});
  EXPECT_EQ(x.status, 0) << x.err;
  EXPECT_EQ(x.err, "");
  // This must come before the script runs, because the script adds game.tzx to the same directory.
  // A space in a tape name becomes an underscore, and a code file carries its address. The number
  // in block-12 counts from 0 over the whole tape: the description and the archive info are blocks
  // 0 and 1, the five parts with headers take 2 to 11, and the headerless one is 12.
  EXPECT_EQ(names_in(d / "parts"),
            (std::set<std::string>{"game.bas", "title_pic.scr", "title_pic.png", "code-32768.bin", "numbers.txt",
                                   "text.txt", "block-12.bin", "rebuild.sh"}));
  // env sets QUORVANE_TAPE for the script, so it builds with the executable under test.
  // QUORVANE_TAPE_BIN is a string literal, joined to the text before it at compile time.
  test::result again =
      test::run_program("/usr/bin/env", {"QUORVANE_TAPE=" QUORVANE_TAPE_BIN, "sh", parts + "/rebuild.sh"});
  ASSERT_EQ(again.status, 0) << again.err;
  // The rebuilt tape lies in parts and the first one a level above, so the script has not written
  // over the file it is compared with.
  EXPECT_EQ(test::to_hex(test::read_file(d / "parts" / "game.tzx")), test::to_hex(test::read_file(tzx)));

  // The screen also as a picture: 256x192, the colours of the cells.
  std::string png = test::read_file(d / "parts" / "title_pic.png");
  auto image = quorvane::media::decode_png({reinterpret_cast<const unsigned char*>(png.data()), png.size()}, 256, 192);
  // The pixel lambda below counts on a row of 256 pixels, so a picture of another size has to end
  // the test here.
  ASSERT_EQ(image.width, 256u);
  ASSERT_EQ(image.height, 192u);
  // Rows lie one after another with three bytes a pixel: pixel(9, 0) starts at byte 27, and
  // pixel(0, 1) would start at byte 768.
  auto pixel = [&](unsigned across, unsigned down) {
    const unsigned char* p = &image.rgb[3 * (down * 256 + across)];
    return test::to_hex(std::string(p, p + 3));
  };
  // A cell is eight pixels wide and has two colours. Pixels 0 and 4 are the two colours of the
  // first cell, 8 and 9 those of the second; plain colours use D7 and BRIGHT ones FF.
  EXPECT_EQ(pixel(0, 0), "D7 00 00");      // red
  EXPECT_EQ(pixel(4, 0), "D7 D7 D7");      // white
  EXPECT_EQ(pixel(8, 0), "FF FF 00");      // BRIGHT yellow
  EXPECT_EQ(pixel(9, 0), "00 00 FF");      // BRIGHT blue
  EXPECT_EQ(pixel(100, 100), "D7 D7 D7");  // beyond the picture: PAPER 7, no ink
}

// Tapes from elsewhere, written by hand.  What no part gives back goes as
// headerless blocks or as the TZX blocks they are, which rebuild exactly;
// what nothing gives back is reported, and then the tape is not rebuilt
// exactly.
struct foreign_case {
  const char* what;
  // A std::string, since tapes hold zero bytes; a literal with a NUL inside needs its length
  // given, as in text_that_holds_a_nul.
  std::string tape;
  // When true, the rebuilt bytes are also compared with the tape. The one false case is a TAP
  // block too short for flag and checksum; the same block inside a TZX tape is exact, because it
  // can be kept as a tzxblock.
  bool exact;
  std::string warnings;  // @ is the tape file
  std::string words;     // the parts of the rebuild, one a line; empty: not looked at
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of foreign_case.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const foreign_case& c, std::ostream* os) { *os << c.what; }

// Six bytes, which the headers below rely on: 6 as data length and as start of the variables. With
// the flag a block of it is seven bytes before its checksum, so substr(0, 7) cuts just the
// checksum off. The last program byte, 0D, is then taken for the checksum, hence checksum=13 in
// that case.
const std::string prog = test::hex("00 0A 02 00 E2 0D");  // 10 STOP
// Six bytes more, so a program saved with them has length 12 while its variables still start at 6.
const std::string vars = test::hex("61 00 00 05 00 00");  // a = 5
const std::string one = tzx_block(block(0xFF, "x"));

// Puts the block under test between two ordinary ones. It is then block 1, and the block behind it
// comes back only if the length of the middle one was read correctly.
std::string tzx_of(const std::string& hex) { return tzx_start() + one + test::hex(hex) + one; }

// Must stay below prog, vars and one, as objects in one file are initialised from top to bottom.
// The arguments of header are type, name, length and the two parameters. For a program, the first
// parameter comes back as autostart up to 9999, as param1 from 10000, and as nothing for 32768;
// 0x8020 is param1=32800. In the character array, 0xD320 has the low byte 0x20, so param1-low=32,
// and 0x2020 is param2=8224.
const foreign_case foreign[] = {
    {"program_with_variables", tap({block(0, header(0, "saved", 12, 10, 6)), block(0xFF, prog + vars)}), true, "",
     "basic:saved.bas,name=saved,autostart=10,variables=saved.vars\n"},
    {"program_no_listing_gives",
     tap({block(0, header(0, "big", 12, 10, 6)), block(0xFF, test::hex("27 10 02 00 E2 0D") + vars)}), true,
     "quorvane-tape: @/big.bas: warning: does not give the program back exactly (12 bytes); it is there to read, and "
     "the "
     "rebuild takes the program from big.bin\n",
     "basic:big.bin,raw,name=big,autostart=10,variables=big.vars\n"},
    {"variables_past_the_data", tap({block(0, header(0, "p", 6, 10, 7)), block(0xFF, prog)}), true,
     "quorvane-tape: @/p.bas: warning: the header starts the variables at byte 7, past the 6 bytes on the tape, which "
     "no part "
     "gives; the rebuild takes the blocks as they are\n",
     "headerless:block-0.bin,flag=0\nheaderless:block-1.bin,flag=255\n"},
    {"autostart_the_last_line_the_editor_takes", tap({block(0, header(0, "p", 6, 9999, 6)), block(0xFF, prog)}), true,
     "", "basic:p.bas,name=p,autostart=9999\n"},
    {"autostart_past_the_editors_lines", tap({block(0, header(0, "p", 6, 10000, 6)), block(0xFF, prog)}), true, "",
     "basic:p.bas,name=p,param1=10000\n"},
    {"autostart_past_what_load_starts", tap({block(0, header(0, "p", 6, 32767, 6)), block(0xFF, prog)}), true, "",
     "basic:p.bas,name=p,param1=32767\n"},
    {"no_autostart", tap({block(0, header(0, "p", 6, 32768, 6)), block(0xFF, prog)}), true, "", "basic:p.bas,name=p\n"},
    {"saved_without_line_over_a_byte_left_there", tap({block(0, header(0, "p", 6, 0x8020, 6)), block(0xFF, prog)}),
     true, "", "basic:p.bas,name=p,param1=32800\n"},
    {"autostart_word_all_ones", tap({block(0, header(0, "p", 6, 65535, 6)), block(0xFF, prog)}), true, "",
     "basic:p.bas,name=p,param1=65535\n"},
    {"data_with_a_bad_checksum_behind_a_good_header",
     tap({block(0, header(3, "c", 1, 40000, 32768)), block(0xFF, "x").substr(0, 2) + "\x07"}), true, "",
     "headerless:block-0.bin,flag=0\nheaderless:block-1.bin,flag=255,checksum=7\n"},
    {"program_with_a_bad_checksum_behind_a_good_header",
     tap({block(0, header(0, "p", 6, 10, 6)), block(0xFF, prog).substr(0, 7) + "\x07"}), true, "",
     "headerless:block-0.bin,flag=0\nheaderless:block-1.bin,flag=255,checksum=7\n"},
    // A block a byte shorter than its header says, its checksum sound.
    {"data_one_byte_short", tap({block(0, header(3, "c", 3, 40000, 32768)), block(0xFF, "ab")}), true, "",
     "headerless:block-0.bin,flag=0\nheaderless:block-1.bin,flag=255\n"},
    {"program_one_byte_short", tap({block(0, header(0, "p", 6, 10, 6)), block(0xFF, prog.substr(0, 5))}), true, "",
     "headerless:block-0.bin,flag=0\nheaderless:block-1.bin,flag=255\n"},
    // A block that ends where its checksum should be.
    {"program_without_its_checksum", tap({block(0, header(0, "p", 6, 10, 6)), block(0xFF, prog).substr(0, 7)}), true,
     "", "headerless:block-0.bin,flag=0\nheaderless:block-1.bin,flag=255,checksum=13\n"},
    {"code_header_with_other_parameter", tap({block(0, header(3, "rom", 3, 40000, 0x2020)), block(0xFF, "abc")}), true,
     "", "code:rom-40000.bin,at=40000,name=rom,param2=8224\n"},
    {"code_at_an_address_that_cannot_load", tap({block(0, header(3, "low", 3, 100, 32768)), block(0xFF, "abc")}), true,
     "", "headerless:block-0.bin,flag=0\nheaderless:block-1.bin,flag=255\n"},
    {"header_without_its_data", tap({block(0, header(3, "lone", 3, 40000, 32768))}), true, "", ""},
    {"numbers_in_forms_no_number_text_gives",
     tap({block(0, header(1, "n", 13, 0x8E00, 32768)),
          block(0xFF, test::hex("01 02 00 81 00 00 00 00 00 00 00 00 00"))}),
     true, "", ""},
    {"array_saved_with_other_unused_bytes",
     tap({block(0, header(2, "s", 5, 0xD320, 0x2020)), block(0xFF, test::hex("01 02 00") + "hi")}), true, "",
     "data:s.txt,var=s$(2),name=s,param1-low=32,param2=8224\n"},
    {"header_and_data_pauses_of_their_own",
     tzx_start() + tzx_block(block(0, header(3, "c", 1, 40000, 32768)), 1000) + tzx_block(block(0xFF, "x"), 0), true,
     "", "code:c-40000.bin,at=40000,name=c,header-pause=1000,pause=0\n"},
    {"bad_checksum", tap({block(0xFF, "x").substr(0, 2) + "\x07"}), true, "",
     "headerless:block-0.bin,flag=255,checksum=7\n"},
    {"header_with_a_bad_checksum",
     tap({block(0, header(3, "c", 1, 40000, 32768)).substr(0, 18) + "\x01", block(0xFF, "x")}), true, "",
     "headerless:block-0.bin,flag=0,checksum=1\nheaderless:block-1.bin,flag=255\n"},
    {"tap_block_without_flag_and_checksum", tap({block(0, header(3, "c", 1, 40000, 32768)), "\x07"}), false,
     "quorvane-tape: @: warning: block 1: no flag and checksum, which no part gives; the rebuild will differ there\n",
     ""},
    {"tzx_block_without_flag_and_checksum", tzx_of("10 E8 03 00 00"), true, "",
     "headerless:block-0.bin,flag=255\ntzx:block-1.tzxblock\nheaderless:block-2.bin,flag=255\n"},
    {"other_tzx_version", std::string("ZXTape!\x1A\x01\x14", 10) + one, true, "", "headerless:block-0.bin,flag=255\n"},
    {"pause", tzx_of("20 E8 03"), true, "", ""},
    {"turbo_speed_data", tzx_of("11 78 08 9B 02 DF 02 57 03 AE 06 7F 1F 08 E8 03 03 00 00 FF 61 9E"), true, "", ""},
    {"pure_tone", tzx_of("12 78 08 7F 1F"), true, "", ""},
    {"pulse_sequence", tzx_of("13 02 9B 02 DF 02"), true, "", ""},
    {"pure_data", tzx_of("14 57 03 AE 06 08 00 00 02 00 00 FF 00"), true, "", ""},
    {"direct_recording", tzx_of("15 4F 00 00 00 08 01 00 00 AA"), true, "", ""},
    {"csw_recording", tzx_of("18 0A 00 00 00 00 00 44 AC 00 01 00 00 00 00"), true, "", ""},
    {"group", tzx_of("21 04 67 61 6D 65") + test::hex("22"), true, "", ""},
    {"loop", tzx_of("24 02 00") + test::hex("25"), true, "", ""},
    {"stop_the_tape_in_48k_mode", tzx_of("2A 00 00 00 00"), true, "", ""},
    {"message", tzx_of("31 05 02 68 69"), true, "", ""},
    {"hardware_type", tzx_of("33 01 00 00 01"), true, "", ""},
    {"custom_info", tzx_of("35 50 4F 4B 45 73 20 20 20 20 20 20 20 20 20 20 20 02 00 00 00 68 69"), true, "", ""},
    {"glue", tzx_of("5A 58 54 61 70 65 21 1A 01 14"), true, "", ""},
    {"text_after_the_data", tzx_start() + one + "\x30\x02hi", true, "",
     "headerless:block-0.bin,flag=255\ntzx:block-1.tzxblock\n"},
    {"text_that_holds_a_nul", tzx_start() + std::string("\x30\x02h\0", 4) + one, true, "",
     "tzx:block-0.tzxblock\nheaderless:block-1.bin,flag=255\n"},
    {"archive_info_with_a_publisher", tzx_start() + test::hex("32 07 00 02 00 01 61 01 01 62") + one, true, "",
     "tzx:block-0.tzxblock\nheaderless:block-1.bin,flag=255\n"},
    {"archive_info_with_the_year_first", tzx_start() + test::hex("32 07 00 02 03 01 31 00 01 74") + one, true, "",
     "tzx:block-0.tzxblock\nheaderless:block-1.bin,flag=255\n"},
    {"archive_info_in_the_order_of_the_options", tzx_start() + test::hex("32 07 00 02 00 01 74 03 01 31") + one, true,
     "", "headerless:block-1.bin,flag=255\n"},
};

class ForeignTape : public testing::TestWithParam<foreign_case> {};

TEST_P(ForeignTape, RebuiltOrTheDifferenceReported) {
  const foreign_case& c = GetParam();
  test::temp_dir d;
  // The name has no extension, so TAP or TZX has to be told from the contents.
  test::write_file(d / "t", c.tape);
  // The parts go into the directory that holds the tape itself, which is why one placeholder can
  // serve for both paths in the warnings.
  taken_apart t = take_apart((d / "t").string(), d.path);
  std::string expected = c.warnings;
  // An @ followed by a slash stands for the directory of the parts, and any other @ for the tape:
  // "@/p.bas" becomes a path in d, "@: warning" becomes the path of t. The length test keeps an @
  // at the very end from being looked past.
  for (std::size_t at; (at = expected.find('@')) != std::string::npos;)
    expected.replace(at, 1, at + 1 < expected.size() && expected[at + 1] == '/' ? d.path.string() : (d / "t").string());
  // The whole text is compared, so a case with empty warnings also fails on a warning it does not
  // expect.
  EXPECT_EQ(t.warnings, expected);
  EXPECT_EQ(t.x.exact, c.exact);
  if (c.exact) {
    EXPECT_EQ(test::to_hex(t.rebuilt), test::to_hex(c.tape));
  }
  if (!c.words.empty()) {
    std::string parts;
    // format_part gives a part back in the form of a command-line argument, such as
    // "basic:p.bas,name=p". The order of the parts counts as well as their words.
    for (const auto& p : t.x.rebuild.parts) parts += quorvane::tapebuilder::format_part(p) + "\n";
    EXPECT_EQ(parts, c.words);
  }
}

// A part that does not give its blocks back leaves no file of its own.
TEST(ForeignTape, OnlyTheFilesTheRebuildUses) {
  test::temp_dir d;
  test::write_file(d / "t.tap", tap({block(0, header(3, "low", 3, 100, 32768)), block(0xFF, "abc")}));
  taken_apart t = take_apart((d / "t.tap").string(), d / "parts");
  EXPECT_EQ(names_in(d / "parts"), (std::set<std::string>{"block-0.bin", "block-1.bin"}));
  // The file holds the 17 bytes of the header alone; flag and checksum are not in it, and the flag
  // is given in the part's words instead.
  EXPECT_EQ(test::read_file(d / "parts" / "block-0.bin"), header(3, "low", 3, 100, 32768));

  // A listing is kept to read, the program's bytes and the variables
  // beside it are not, when they take more memory than LOAD finds.
  std::string too_big = test::hex("00 0A 02 00 E2 0D") + std::string(41607, '\x80');
  // The length in the header has to agree with the data, 6 + 41607 = 41613. Otherwise the blocks
  // would go headerless for the mismatch, and the memory limit would not be what is tested.
  test::write_file(d / "p.tap", tap({block(0, header(0, "big", 41613, 10, 6)), block(0xFF, too_big)}));
  // A directory of its own, so the files of the first tape do not show up in the names. The result
  // is not needed, only what is left on disk.
  take_apart((d / "p.tap").string(), d / "program");
  EXPECT_EQ(names_in(d / "program"), (std::set<std::string>{"big.bas", "block-0.bin", "block-1.bin"}));
}

INSTANTIATE_TEST_SUITE_P(Tapes, ForeignTape, testing::ValuesIn(foreign), test::case_name);

// An array block's dimensions say how many elements follow it.  Dimensions
// whose product lies far beyond the block (it would even wrap round) make
// no array, however few bytes stand behind them.
TEST(ArrayBlock, DimensionsBeyondTheBlockMakeNoArray) {
  auto read = [](const std::string& bytes) {
    return quorvane::tapebuilder::array_from_block({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                                                   0x81);
  };
  // Five dimensions of 0x8000 make 2^75 elements. In 64-bit arithmetic that product wraps to 0,
  // which would match the zero bytes that follow, so a plain multiplication would take this for a
  // sound array.
  EXPECT_FALSE(read(test::hex("05 00 80 00 80 00 80 00 80 00 80")));        // 32768^5 elements, none there
  // A number takes five bytes, so three need 15 and only 10 follow the dimension.
  EXPECT_FALSE(read(test::hex("01 03 00 00 00 01 00 00 00 00 02 00 00")));  // three said, two there
  // The same bytes with the dimension put right, 2 x 5 = 10. This shows that the refusal above
  // came from the count and not from the form of the numbers.
  auto sound = read(test::hex("01 02 00 00 00 01 00 00 00 00 02 00 00"));
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->text, "1 2\n");
}

TEST(ExtractCommandLine, StatusAndErrors) {
  test::temp_dir d;
  // The second block is a single byte, too short for flag and checksum, so the tape can be read
  // but not rebuilt exactly.
  test::write_file(d / "p.tap", tap({block(0, header(3, "c", 1, 40000, 32768)), "\x07"}));
  test::result r = run_tape({"-x", (d / "p.tap").string(), (d / "out").string()});
  EXPECT_EQ(r.status, 0) << r.err;  // a rebuild that differs is a warning
  // The script is written even when its tape will differ from the one taken apart.
  EXPECT_TRUE(std::filesystem::exists(d / "out" / "rebuild.sh"));

  test::write_file(d / "junk", "not a tape at all");
  r = run_tape({"-x", (d / "junk").string(), (d / "out2").string()});
  // Status 1 is for a file that was read but is no tape; a file that cannot be opened gives 2
  // below.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "quorvane-tape: " + (d / "junk").string() + ": neither a TAP nor a TZX file\n");
  r = run_tape({"-x", (d / "none.tap").string(), (d / "out2").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorvane-tape: " + (d / "none.tap").string() + ": No such file or directory\n");
  // Both failed runs were given out2, so this one check shows that neither made its directory
  // before it had a tape to take apart.
  EXPECT_FALSE(std::filesystem::exists(d / "out2"));
}

}  // namespace
