// A session that starts from another's boot runs as one that booted
// itself: the same ending, in the same frame, with the same screen and
// memory, on every ROM.  The fuzzers start every run so.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_support.h"
#include "spectrum/keys.h"
#include "spectrum/program_file.h"
#include "spectrum/session.h"

namespace {

namespace sp = quorvane::spectrum;

std::vector<unsigned char> bytes_of(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct outcome {
  sp::ending end;
  std::array<std::uint8_t, 65536> memory;
  std::uint64_t frames;
};

outcome run(sp::session& s) {
  sp::run_result r = s.run();
  return {r.end, s.state().memory(), s.state().frames()};
}

// Output, a key typed at INPUT, FLASH, a report, and a program that runs
// on past its frames.
const struct {
  const char* listing;
  const char* keys;
  unsigned long frames;
} programs[] = {
    {"10 PRINT FLASH 1;\"hello\"; INK 2; 1/3\n20 INPUT a$: PRINT a$\n30 PRINT 1/0\n", "ab\\n", 300},
    {"10 BORDER 2: LET n=0\n20 LET n=n+1: BEEP .01,n: GO TO 20\n", "", 40},
    {"10 INPUT x\n", "", 200},
};

TEST(Boot, ASessionStartedFromAnothersBootRunsTheSame) {
  for (const auto& rom : runtest::roms()) {
    std::vector<unsigned char> image = bytes_of(rom.path);
    for (const auto& p : programs) {
      SCOPED_TRACE(rom.kind + ": " + p.listing);
      std::string text = p.listing;
      std::vector<unsigned char> tape = sp::tape_of({text.begin(), text.end()}, "prog.bas", {}, {}).bytes;
      sp::run_settings how;
      how.keys = sp::parse_keys(p.keys);
      how.frames = p.frames;
      sp::session booting(image, tape, "prog.bas", how);
      outcome own = run(booting);
      ASSERT_TRUE(booting.booted());

      sp::session reusing(image, tape, "prog.bas", how);
      reusing.boot_from(*booting.booted());
      outcome reused = run(reusing);
      EXPECT_EQ(reused.end.kind, own.end.kind);
      EXPECT_EQ(reused.end.code, own.end.code);
      EXPECT_EQ(reused.end.line, own.end.line);
      EXPECT_EQ(reused.end.statement, own.end.statement);
      EXPECT_EQ(reused.end.frame, own.end.frame);
      EXPECT_EQ(reused.end.detail, own.end.detail);
      EXPECT_EQ(reused.frames, own.frames);
      EXPECT_TRUE(reused.memory == own.memory);
    }
  }
}

}  // namespace
