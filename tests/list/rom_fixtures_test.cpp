// Programs typed on an emulated Spectrum with the Sinclair ROM and saved
// from its memory (fixtures/make-rom-fixtures.sh): the ROM's own decimal
// rounding, variables named like keywords, and saved variables.  Each is
// listed as its .bas beside it, and whatever exit 0 claims must rebuild.
#include <gtest/gtest.h>

#include "list_support.h"

namespace {

const std::string fixtures = QUORVANE_SOURCE_DIR "/tests/list/fixtures/";

struct fixture_case {
  const char* tape;
  std::vector<std::string> options;
  const char* listing;
  const char* err;
  int status;
};

const fixture_case cases[] = {
    {"rom-typed.tap", {}, "rom-typed.bas",
     "note: 9 numbers keep the ROM's own rounding of their digits through escapes; -R lists them as digits alone\n",
     0},
    {"rom-typed.tap", {"-R"}, "rom-typed-readable.bas",
     "note: 9 numbers are listed as digits alone; quorvane will store them with its exact rounding instead of the "
     "ROM's\n",
     2},
    {"rom-game.tap", {}, "rom-game.bas",
     "note: 3 numbers keep the ROM's own rounding of their digits through escapes; -R lists them as digits alone\n",
     0},
    {"rom-game.tap", {"-R"}, "rom-game-readable.bas",
     "note: 3 numbers are listed as digits alone; quorvane will store them with its exact rounding instead of the "
     "ROM's\n",
     2},
    {"rom-run.tap", {}, "rom-run.bas",
     "note: 9 numbers keep the ROM's own rounding of their digits through escapes; -R lists them as digits alone\n"
     "warning: the saved variables (167 bytes) are listed as comments; quorvane does not rebuild them\n",
     2},
};

TEST(RomFixtures, ListedAsExpected) {
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(fixtures + c.tape);
    test::result r = listtest::run_list(args);
    EXPECT_EQ(r.out, test::read_file(fixtures + c.listing)) << c.listing;
    EXPECT_EQ(r.err, c.err) << c.listing;
    EXPECT_EQ(r.status, c.status) << c.listing;
  }
}

TEST(RomFixtures, AnExactListingRebuildsTheTape) {
  for (const char* name : {"rom-typed.tap", "rom-game.tap"}) {
    std::string tape = test::read_file(fixtures + name);
    test::result listed;
    EXPECT_EQ(test::to_hex(listtest::round_trip(tape, &listed)), test::to_hex(tape)) << name;
    EXPECT_EQ(listed.status, 0) << name;
  }
}

// Without its variables, the program saved after RUN is the same program.
TEST(RomFixtures, TheProgramBesideTheVariablesRebuilds) {
  std::string tape = test::read_file(fixtures + "rom-run.tap");
  std::string rebuilt = listtest::round_trip(tape);
  auto word = [](const std::string& s, std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
  };
  std::size_t program_length = word(tape, 2 + 16);  // the header's parameter 2
  std::string program = tape.substr(2 + 19 + 3, program_length);
  ASSERT_GT(rebuilt.size(), 24u);
  EXPECT_EQ(test::to_hex(rebuilt.substr(24, word(rebuilt, 21) - 2)), test::to_hex(program));
}

}  // namespace
