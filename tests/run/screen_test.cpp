// The screen read back as text, as screen memory, as a picture, and the
// whole machine as a snapshot that libspectrum and Fuse's tools read.
#include <gtest/gtest.h>

#include <libspectrum.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "run_support.h"
#include "support/optional_tool.h"

namespace {

// --text, row by row from the top, trailing spaces cut.
std::string rows(const test::result& r, int from, int n) {
  std::string s;
  for (int i = from; i < from + n; ++i) s += runtest::row_of(r.out, i) + "\n";
  return s;
}

TEST(Text, IsTwentyFourRowsOfThirtyTwoCells) {
  runtest::program_file p("10 CLS: PRINT \"x\"\n");
  test::result r = runtest::run_on(runtest::roms().front(), {"--text", p.path});
  ASSERT_EQ(r.out.size(), 24u * 33u);
  EXPECT_EQ(r.out.substr(0, 33), "x" + std::string(31, ' ') + "\n");
}

TEST(Text, EveryPrintableCharacter) {
  runtest::program_file p("10 CLS: FOR c=32 TO 127: PRINT CHR$ c;: NEXT c\n");
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {"--text", p.path});
    EXPECT_EQ(rows(r, 0, 3),
              " !\"#$%&'()*+,-./0123456789:;<=>?\n"
              "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\\\]^_\n"
              "`abcdefghijklmnopqrstuvwxyz{|}~\\*\n")
        << rom.kind;
  }
}

TEST(Text, BlockGraphicsAsEscapes) {
  runtest::program_file p("10 CLS: FOR c=129 TO 143: PRINT CHR$ c;: NEXT c\n");
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {"--text", p.path});
    EXPECT_EQ(runtest::row_of(r.out, 0), "\\ '\\' \\''\\ .\\ :\\'.\\':\\. \\.'\\: \\:'\\..\\.:\\:.\\::") << rom.kind;
  }
}

// UDGs as they are in memory: A and C redrawn, B and U as the ROM leaves
// them (copies of the letters, so read as the letters); a cell of nothing
// known (A with a line drawn over it) is \?.
TEST(Text, UdgsFromMemory) {
  runtest::program_file p(
      "10 CLS: FOR i=0 TO 7: POKE USR \"a\"+i,BIN 10101010: POKE USR \"c\"+i,i*3: NEXT i\n"
      "20 PRINT \"\\a\\b\\c\\u\\a\": PLOT 0,175: DRAW 3,-3\n");
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {"--text", p.path});
    EXPECT_EQ(runtest::row_of(r.out, 0), "\\?B\\cU\\a") << rom.kind;
  }
}

// CHARS moved to a copy of the font in RAM with A redrawn: the cell of the
// new A reads as A, the old shape of A no longer does (UDG a, a copy of the
// letter, still has it).
TEST(Text, TheCharacterSetThatCharsPointsAt) {
  runtest::program_file p(
      "10 CLS: PRINT \"A\"\n"
      "20 LET f=PEEK 23606+256*PEEK 23607+256: FOR i=0 TO 767: POKE 60000+i,PEEK (f+i): NEXT i\n"
      "30 FOR i=0 TO 7: POKE 60000+8*33+i,255-i: NEXT i\n"
      "40 POKE 23606,96: POKE 23607,233: PRINT \"AB\"\n");
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {"--text", p.path});
    EXPECT_EQ(rows(r, 0, 2), "\\a\nAB\n") << rom.kind;
  }
}

// INVERSE 1 reads as the characters between \| and \|, the listing's
// escape: the inverse spaces of a title with them, a block inside as the
// block that prints so under INVERSE 1; a cell all ink on its own is the
// block \::, which it also is.
TEST(Text, InverseCellsMarked) {
  runtest::program_file p(
      "10 CLS: PRINT INVERSE 1;\"Thro' The Wall\"\n"
      "20 PRINT INVERSE 1;\"x\\.'y\";INVERSE 0;\"z\"\n"
      "30 PRINT \"\\::\\::\": PRINT \"a\";INVERSE 1;\" \";INVERSE 0;\"b\"\n");
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {"--text", p.path});
    EXPECT_EQ(rows(r, 0, 4),
              "\\|Thro' The Wall\\|\n"
              "\\|x\\.'y\\|z\n"
              "\\::\\::\n"
              "a\\::b\n")
        << rom.kind;
  }
}

// A character set whose space is not blank is none: with CHARS at 0, as
// Manic Miner sets it, the screen reads in the ROM's own.
TEST(Text, TheRomsCharactersWhenCharsPointsAtNone) {
  runtest::program_file p("10 CLS: PRINT \"readable\": POKE 23606,0: POKE 23607,0: PAUSE 0\n");
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {"-q", "--text", p.path});
    EXPECT_EQ(rows(r, 0, 2), "readable\n\n") << rom.kind;
  }
}

TEST(Screen, ScrIsScreenMemoryAndTheSnapshotsScreen) {
  runtest::program_file p("10 BORDER 2: PAPER 6: CLS: PRINT INK 1;\"scr\": PLOT 10,10: DRAW 200,150\n");
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    test::temp_dir out;
    std::string scr = (out / "s.scr").string(), snap = (out / "s.szx").string();
    test::result r = runtest::run_on(rom, {"--scr", scr, "--snapshot", snap, p.path});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string screen = test::read_file(scr);
    ASSERT_EQ(screen.size(), 6912u);
    EXPECT_EQ(static_cast<unsigned char>(screen[6144]), 0x31);  // INK 1 PAPER 6
    EXPECT_EQ(static_cast<unsigned char>(screen[6147]), 0x30);

    std::string file = test::read_file(snap);
    libspectrum_snap* s = libspectrum_snap_alloc();
    ASSERT_EQ(libspectrum_snap_read(s, reinterpret_cast<const libspectrum_byte*>(file.data()), file.size(),
                                    LIBSPECTRUM_ID_UNKNOWN, snap.c_str()),
              LIBSPECTRUM_ERROR_NONE);
    EXPECT_EQ(libspectrum_snap_machine(s), LIBSPECTRUM_MACHINE_48);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(libspectrum_snap_pages(s, 5)), 6912), screen);
    EXPECT_EQ(libspectrum_snap_out_ula(s) & 7, 2);
    EXPECT_EQ(libspectrum_snap_custom_rom(s) != 0, rom.kind == "opense");
    libspectrum_snap_free(s);
  }
}

TEST(Screen, SnapshotsThatFusesSnapconvReads) {
  if (std::string(SNAPCONV).empty()) QUORVANE_TOOL_MISSING("snapconv (fuse-emulator-utils) is missing");
  runtest::program_file p("10 PRINT \"snap\"\n");
  const auto& rom = runtest::roms().back();
  for (const char* form : {"z80", "sna", "szx"}) {
    SCOPED_TRACE(form);
    test::temp_dir out;
    std::string snap = (out / (std::string("s.") + form)).string();
    ASSERT_EQ(runtest::run_on(rom, {"-q", "--snapshot", snap, p.path}).status, 0);
    test::result conv = test::run_program(SNAPCONV, {snap, (out / "back.szx").string()});
    EXPECT_EQ(conv.status, 0) << conv.err;
    EXPECT_EQ(test::read_file(out / "back.szx").substr(0, 4), "ZXST");
  }
}

TEST(Screen, PngOfTheScreenWithItsBorder) {
  runtest::program_file p("10 BORDER 1: PRINT \"png\"\n");
  test::temp_dir out;
  std::string png = (out / "s.png").string();
  ASSERT_EQ(runtest::run_on(runtest::roms().front(), {"--png", png, p.path}).status, 0);
  std::string file = test::read_file(png);
  // The signature, then IHDR: 640 x 512, 8 bits, RGB.
  EXPECT_EQ(test::to_hex(file.substr(0, 26)),
            test::to_hex(test::hex("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 02 80 00 00 02 00 08 02")));
  // Read back: the border blue, the paper white, each Spectrum pixel 2 x 2
  // behind 32 pixels of border.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  auto pixel = [&](int x, int y) {
    auto at = rgb.begin() + (y * 640 + x) * 3;
    return test::to_hex(std::string(at, at + 3));
  };
  EXPECT_EQ(pixel(0, 0), "00 00 D7");
  EXPECT_EQ(pixel(639, 511), "00 00 D7");
  EXPECT_EQ(pixel(64, 64), "D7 D7 D7");
}

TEST(Vars, TheVariablesAtTheEnd) {
  runtest::program_file p("10 LET a=5: LET b$=\"hi\": DIM c(2): FOR i=1 TO 2: LET c(i)=i/2: NEXT i\n");
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {"--vars", p.path});
    EXPECT_EQ(r.out, "a = 5\nb$ = \"hi\"\nDIM c(2) = 0.5,1\nFOR i = 3 TO 2 STEP 1 (looping to line 10:5)\n")
        << rom.kind;
  }
}

}  // namespace
