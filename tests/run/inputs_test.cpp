// PROGRAM known by its content: what is none of a listing, a tape, a
// snapshot or a program image is refused, saying what it is not, and so
// is a ROM that is no ROM; every read is bounded.  A snapshot is run on
// from where it stood, with more keys typed into it.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_support.h"

namespace {

struct bad_input_case {
  const char* what;
  std::string bytes;  // the program file's
  const char* name;   // its name, or a device when it begins with /
  const char* err;    // behind "quorvane-run: NAME: "
  int status;         // 1 the input is at fault; 2 it could not be read
};

const bad_input_case bad_inputs[] = {
    {"an_empty_tap", "", "empty.tap", "an empty file, not a listing, a tape, a snapshot or a program image\n", 1},
    {"an_empty_tzx", std::string("ZXTape!\x1a\x01\x14", 10), "empty.tzx", "a tape with no blocks on it\n", 1},
    {"dev_null", "", "/dev/null", "an empty file, not a listing, a tape, a snapshot or a program image\n", 1},
    {"a_png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "picture.png",
     "not a listing, a tape, a snapshot or a program image\n", 1},
    // libspectrum would open it to look inside, and never come back.
    {"gzip", std::string("\x1f\x8b\x08\0", 4), "game.tap.gz", "not a listing, a tape, a snapshot or a program image\n",
     1},
    {"dev_zero", "", "/dev/zero", "more than 67108864 bytes\n", 2},
};

void PrintTo(const bad_input_case& c, std::ostream* os) { *os << c.what; }

class BadInputs : public testing::TestWithParam<bad_input_case> {};

TEST_P(BadInputs, AreRefusedSayingWhatTheyAreNot) {
  const bad_input_case& c = GetParam();
  std::string path = c.name;
  std::optional<runtest::program_file> p;
  if (path[0] != '/') {
    p.emplace(c.bytes, c.name);
    path = p->path;
  }
  test::result r = runtest::run_on(runtest::roms().front(), {path});
  EXPECT_EQ(r.err, "quorvane-run: " + path + ": " + c.err);
  EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Run, BadInputs, testing::ValuesIn(bad_inputs), test::case_name);

TEST(Inputs, ARomThatIsNoRom) {
  runtest::program_file p("10 PRINT 1\n");
  test::result r = runtest::run({"--rom", "/dev/zero", p.path});
  EXPECT_EQ(r.err, "quorvane-run: ROM /dev/zero: more than 16384 bytes\n");
  EXPECT_EQ(r.status, 2);
  runtest::program_file zeros(std::string(16384, '\0'), "zeros.rom");
  r = runtest::run({"--rom", zeros.path, p.path});
  EXPECT_EQ(r.err,
            "quorvane-run: ROM " + zeros.path + ": the ROM did not start: it reached no editor in six seconds\n");
  EXPECT_EQ(r.status, 2);
}

// Run to an INPUT, saved; the snapshot run on from there with the answer,
// in every form, and on the ROM it was made on (an .szx of OpenSE holds it).
TEST(Inputs, ASnapshotRunsOnWithMoreKeys) {
  runtest::program_file p("10 INPUT a$\n20 PRINT \"first \";a$\n30 INPUT b$\n40 PRINT \"then \";b$\n");
  for (const auto& rom : runtest::roms()) {
    for (const char* form : {"z80", "sna", "szx"}) {
      SCOPED_TRACE(rom.kind + " " + form);
      std::string snap = (p.dir / (std::string("s.") + form)).string();
      test::result r = runtest::run_on(rom, {"-k", "one\\n", "--snapshot", snap, p.path});
      EXPECT_EQ(r.status, 4);
      test::result on = runtest::run_on(rom, {"-k", "two\\n", "--text", snap});
      EXPECT_EQ(on.err, "0 OK, 40:1\n");
      EXPECT_EQ(runtest::row_of(on.out, 2), "first one");
      EXPECT_EQ(runtest::row_of(on.out, 3), "then two");
    }
  }
  // The .szx of OpenSE BASIC holds its ROM, and runs on it even with the
  // genuine ROM named.
  if (runtest::roms().size() > 1) {
    std::string snap = (p.dir / "opense.szx").string();
    runtest::run_on(runtest::roms().front(), {"-q", "-k", "one\\n", "--snapshot", snap, p.path});
    test::result on = runtest::run_on(runtest::roms().back(), {"-k", "two\\n", "--text", snap});
    EXPECT_EQ(on.err, "0 OK, 40:1\n");
    EXPECT_EQ(runtest::row_of(on.out, 3), "then two");
  }
}

}  // namespace
