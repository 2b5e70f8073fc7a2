// What PROGRAM may be: a listing, a program image, a TAP, a TZX with
// blocks that only their edges can load; and tapes that do not load.
#include <gtest/gtest.h>

#include <libspectrum.h>

#include <string_view>
#include <vector>

#include "quorvane/quorvane.h"
#include "run_support.h"
#include "support/optional_tool.h"
#include "tape/tape_blocks.h"

namespace {

using bytes = std::vector<unsigned char>;

bytes program_of(std::string_view listing) {
  quorvane::settings how;
  how.form = quorvane::output_form::raw;
  quorvane::conversion c = quorvane::convert(listing, how);
  EXPECT_TRUE(c.ok) << printed(c.error);
  return c.program;
}

std::string text_of(const bytes& b) { return {b.begin(), b.end()}; }

// A standard header block of the given type: name, length, two parameters.
bytes header(unsigned char type, std::string_view name, std::size_t length, std::size_t p1, std::size_t p2) {
  bytes h{type};
  for (std::size_t i = 0; i < 10; ++i) h.push_back(i < name.size() ? name[i] : ' ');
  for (std::size_t v : {length, p1, p2})
    h.insert(h.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)});
  return h;
}

TEST(Tapes, AProgramImageStartsAtItsFirstLine) {
  runtest::program_file p(text_of(program_of("20 PRINT \"image\"\n30 PRINT 2\n")), "prog.bin");
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {p.path});
    EXPECT_EQ(r.err, "0 OK, 30:1\n") << rom.kind;
  }
}

TEST(Tapes, ATapeWithoutAutoStartLoadsAndWaitsForRun) {
  runtest::program_file p(text_of(quorvane::write_tape(program_of("10 PRINT 1\n"), quorvane::output_form::tap, "plain",
                                                       quorvane::no_autostart)),
                          "plain.tap");
  for (const auto& rom : runtest::roms()) {
    EXPECT_EQ(runtest::run_on(rom, {p.path}).err, "0 OK, 0:1\n") << rom.kind;
    EXPECT_EQ(runtest::run_on(rom, {"-k", "run\\n", p.path}).err, "0 OK, 10:1\n") << rom.kind;
  }
}

TEST(Tapes, AListingOnStandardInput) {
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {"--text", "-"}, "10 PRINT \"piped\"\n");
    EXPECT_EQ(runtest::row_of(r.out, 2), "piped") << rom.kind;
    EXPECT_EQ(r.err, "0 OK, 10:1\n");
  }
}

// A turbo block (TZX ID 0x11) is not a standard block and is played as
// edges: a BASIC loader loads a few bytes of machine code that calls the
// ROM's LD-BYTES on the turbo block, which reads the edges as they come.
bytes turbo_tape() {
  bytes tape;
  quorvane::tape::append_tzx_preamble(tape);
  bytes basic = program_of("10 LOAD \"\" CODE: RANDOMIZE USR 32768: PRINT PEEK 40000;\" \";PEEK 40001\n");
  quorvane::tape::append_tzx_block(tape, 0x00, header(0, "loader", basic.size(), 10, basic.size()), 100);
  quorvane::tape::append_tzx_block(tape, 0xFF, basic, 100);
  // LD IX,40000  LD DE,2  LD A,255  SCF  CALL LD-BYTES  RET
  bytes code{0xDD, 0x21, 0x40, 0x9C, 0x11, 0x02, 0x00, 0x3E, 0xFF, 0x37, 0xCD, 0x56, 0x05, 0xC9};
  quorvane::tape::append_tzx_block(tape, 0x00, header(3, "edges", code.size(), 32768, 32768), 100);
  quorvane::tape::append_tzx_block(tape, 0xFF, code, 100);
  // The turbo block: a shorter pilot than the ROM's and the ROM's bit
  // timings, flag 255, the bytes 42 and 199 and their checksum.
  bytes data{0xFF, 42, 199, static_cast<unsigned char>(0xFF ^ 42 ^ 199)};
  tape.insert(tape.end(), {0x11, 0x78, 0x08, 0x9B, 0x02, 0xDF, 0x02, 0x57, 0x03, 0xAE, 0x06, 0x97, 0x0C, 8, 0xE8, 0x03,
                           static_cast<unsigned char>(data.size()), 0, 0});
  tape.insert(tape.end(), data.begin(), data.end());
  return tape;
}

TEST(Tapes, ATurboBlockLoadsAsEdges) {
  runtest::program_file p(text_of(turbo_tape()), "turbo.tzx");
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    test::result r = runtest::run_on(rom, {"--text", p.path});
    EXPECT_EQ(r.err, "0 OK, 10:3\n");
    EXPECT_NE(r.out.find("42 199"), std::string::npos) << r.out;
    // Its pilot tone alone lasts two seconds: the edges take their time.
    EXPECT_EQ(runtest::run_on(rom, {"--frames", "60", p.path}).err,
              "still running at frame 60, line 10, the tape still playing block 4 of blocks 0 to 4\n");
  }
}

// --real-tape plays the standard blocks as edges too, and so takes the
// seconds a tape recorder takes.
TEST(Tapes, RealTapePlaysEveryBlock) {
  runtest::program_file p(
      text_of(quorvane::write_tape(program_of("10 PRINT \"slow\"\n"), quorvane::output_form::tzx, "slow", 10)),
      "slow.tzx");
  const auto& rom = runtest::roms().front();
  test::result fast = runtest::run_on(rom, {p.path});
  EXPECT_EQ(fast.err, "0 OK, 10:1\n");
  test::result real = runtest::run_on(rom, {"--real-tape", "--frames", "200", p.path});
  EXPECT_EQ(real.err.substr(0, 23), "still running at frame ") << real.err;
  test::result done = runtest::run_on(rom, {"--real-tape", "--seconds", "30", p.path});
  EXPECT_EQ(done.err, "0 OK, 10:1\n");
}

// A CSW recording (made by Fuse's tapeconv from a TZX) holds no blocks,
// only the signal: every bit of it goes in as edges.
TEST(Tapes, ACswRecordingLoadsAsEdges) {
  if (std::string(TAPECONV).empty()) QUORVANE_TOOL_MISSING("tapeconv (fuse-emulator-utils) is missing");
  test::temp_dir dir;
  test::write_file(dir / "p.tzx", text_of(quorvane::write_tape(program_of("10 PRINT \"recorded\"\n"),
                                                               quorvane::output_form::tzx, "csw", 10)));
  test::result conv = test::run_program(TAPECONV, {(dir / "p.tzx").string(), (dir / "p.csw").string()});
  ASSERT_EQ(conv.status, 0) << conv.err;
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {"--text", (dir / "p.csw").string()});
    EXPECT_EQ(r.err, "0 OK, 10:1\n") << rom.kind;
    EXPECT_EQ(runtest::row_of(r.out, 2), "recorded") << rom.kind;
  }
}

// A recording that ends on the last pulse of its last block, with no pause
// behind it: the edge that closes the pulse is played too, as a WAV or a
// TZX direct recording of the same signal would have it.
TEST(Tapes, ACswEndingOnItsLastPulseLoads) {
  if (std::string(TAPECONV).empty()) QUORVANE_TOOL_MISSING("tapeconv (fuse-emulator-utils) is missing");
  test::temp_dir dir;
  bytes basic = program_of("10 PRINT \"to the last edge\"\n");
  bytes tzx;
  quorvane::tape::append_tzx_preamble(tzx);
  quorvane::tape::append_tzx_block(tzx, 0x00, header(0, "edge", basic.size(), 10, basic.size()), 1000);
  quorvane::tape::append_tzx_block(tzx, 0xFF, basic, 0);
  test::write_file(dir / "p.tzx", text_of(tzx));
  test::result conv = test::run_program(TAPECONV, {(dir / "p.tzx").string(), (dir / "p.csw").string()});
  ASSERT_EQ(conv.status, 0) << conv.err;
  for (const auto& rom : runtest::roms()) {
    test::result r = runtest::run_on(rom, {(dir / "p.csw").string()});
    EXPECT_EQ(r.err, "0 OK, 10:1\n") << rom.kind;
    EXPECT_EQ(r.status, 0);
  }
}

// The same two recordings made by libspectrum's own CSW writer, where no
// tapeconv is needed: the signal of every block, and of a last block with
// no pause behind it, loads as edges.
TEST(Tapes, CswRecordingsThatLibspectrumWritesLoadAsEdges) {
  bytes whole = quorvane::write_tape(program_of("10 PRINT \"recorded\"\n"), quorvane::output_form::tzx, "csw", 10);
  bytes basic = program_of("10 PRINT \"to the last edge\"\n");
  bytes bare;
  quorvane::tape::append_tzx_preamble(bare);
  quorvane::tape::append_tzx_block(bare, 0x00, header(0, "edge", basic.size(), 10, basic.size()), 1000);
  quorvane::tape::append_tzx_block(bare, 0xFF, basic, 0);
  const std::pair<const bytes*, const char*> tapes[] = {{&whole, "recorded"}, {&bare, "to the last edge"}};
  for (const auto& [tzx, row] : tapes) {
    libspectrum_tape* t = libspectrum_tape_alloc();
    ASSERT_EQ(libspectrum_tape_read(t, tzx->data(), tzx->size(), LIBSPECTRUM_ID_TAPE_TZX, nullptr),
              LIBSPECTRUM_ERROR_NONE);
    libspectrum_byte* csw = nullptr;
    std::size_t length = 0;
    ASSERT_EQ(libspectrum_tape_write(&csw, &length, t, LIBSPECTRUM_ID_TAPE_CSW), LIBSPECTRUM_ERROR_NONE);
    libspectrum_tape_free(t);
    runtest::program_file p(std::string(reinterpret_cast<const char*>(csw), length), "p.csw");
    libspectrum_free(csw);
    for (const auto& rom : runtest::roms()) {
      test::result r = runtest::run_on(rom, {"--text", p.path});
      EXPECT_EQ(r.err, "0 OK, 10:1\n") << rom.kind << " " << row;
      EXPECT_EQ(runtest::row_of(r.out, 2), row) << rom.kind;
    }
  }
}

struct bad_tape_case {
  const char* what;
  std::size_t cut;     // bytes of the good tape kept, 0 for all
  long flip;           // the byte whose bit 0 is flipped, from the end when negative; 0 for none
  const char* err;     // behind "quorvane-run: FILE: "
  const char* report;  // the report line before it, "" for none
};

const bad_tape_case bad_tapes[] = {
    {"cut_in_the_data_block", 30, 0, "truncated TAP file: block 1 needs 15 bytes, 7 are left\n", ""},
    {"cut_after_the_header", 21, 0, "the tape ended after block 0 with the ROM still loading\n",
     "still loading at frame F, the tape at its end\n"},
    {"bad_data_checksum", 0, -1, "block 1 did not load: bad checksum\n", "R Tape loading error, 0:1\n"},
    {"bad_header_checksum", 0, 20, "the tape ended after block 1 with the ROM still loading (block 0: bad checksum)\n",
     "still loading at frame F, the tape at its end\n"},
};

void PrintTo(const bad_tape_case& c, std::ostream* os) { *os << c.what; }

class BadTapes : public testing::TestWithParam<bad_tape_case> {};

TEST_P(BadTapes, SayWhichBlockAndWhy) {
  const bad_tape_case& c = GetParam();
  bytes good = quorvane::write_tape(program_of("10 PRINT 1\n"), quorvane::output_form::tap, "bad", 10);
  ASSERT_EQ(good.size(), 38u);
  if (c.cut) good.resize(c.cut);
  if (c.flip) good[c.flip < 0 ? good.size() + c.flip : c.flip] ^= 1;
  runtest::program_file p(text_of(good), "bad.tap");
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    test::result r = runtest::run_on(rom, {p.path});
    std::string err = r.err;
    // The frame at which the ROM is found waiting is the ROM's own.
    if (auto at = err.find("frame "); at != std::string::npos && err.compare(0, 14, "still loading ") == 0)
      err.replace(at + 6, err.find(',', at) - at - 6, "F");
    EXPECT_EQ(err, std::string(c.report) + "quorvane-run: " + p.path + ": " + c.err);
    EXPECT_EQ(r.status, 1);  // a tape that does not load is the input's fault
  }
}

INSTANTIATE_TEST_SUITE_P(Run, BadTapes, testing::ValuesIn(bad_tapes), test::case_name);

}  // namespace
