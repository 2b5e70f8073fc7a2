// Programs typed on an emulated Spectrum with the Sinclair ROM and saved
// from its memory (fixtures/make-rom-fixtures.sh): the ROM's own decimal
// rounding, variables named like keywords, and saved variables.  Each is
// listed as its .bas beside it, and whatever exit 0 claims must rebuild.
#include <gtest/gtest.h>

#include <cmath>

#include "unparse/list_line.h"
#include "list_support.h"
#include "translate/numbers.h"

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
    {"rom-typed.tap",
     {},
     "rom-typed.bas",
     "quorvane-list: <stdin>: note: 9 numbers keep the ROM's own rounding of their digits through escapes; -R lists "
     "them as digits alone\n",
     0},
    {"rom-typed.tap",
     {"-R"},
     "rom-typed-readable.bas",
     "quorvane-list: <stdin>: note: 9 numbers are listed as digits alone; quorvane will store them with its exact "
     "rounding instead of the "
     "ROM's\n",
     0},
    {"rom-game.tap",
     {},
     "rom-game.bas",
     "quorvane-list: <stdin>: note: 3 numbers keep the ROM's own rounding of their digits through escapes; -R lists "
     "them as digits alone\n",
     0},
    {"rom-game.tap",
     {"-R"},
     "rom-game-readable.bas",
     "quorvane-list: <stdin>: note: 3 numbers are listed as digits alone; quorvane will store them with its exact "
     "rounding instead of the "
     "ROM's\n",
     0},
    {"rom-run.tap",
     {},
     "rom-run.bas",
     "quorvane-list: <stdin>: note: 9 numbers keep the ROM's own rounding of their digits through escapes; -R lists "
     "them as digits alone\n"
     "quorvane-list: <stdin>: warning: the saved variables (167 bytes) are listed as comments; quorvane does not "
     "rebuild them\n",
     0},
};

TEST(RomFixtures, ListedAsExpected) {
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back("-");
    test::result r = listtest::run_list(args, test::read_file(fixtures + c.tape));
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

// Numbers whose forms the ROM stored behind spaces and colour codes
// (tests/check/fixtures): listed exactly, and rebuilt.
TEST(RomFixtures, FormsBehindSpacesAndColourCodesAreKept) {
  const std::string check_fixtures = QUORVANE_SOURCE_DIR "/tests/check/fixtures/";
  std::string tape = test::read_file(check_fixtures + "rom-spaced-numbers.tap");
  test::result listed;
  EXPECT_EQ(test::to_hex(listtest::round_trip(tape, &listed)), test::to_hex(tape));
  EXPECT_EQ(listed.out, test::read_file(check_fixtures + "rom-spaced-numbers.bas"));
  EXPECT_EQ(listed.status, 0);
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

// A readable listing loses only the ROM's rounding: rebuilt, the program
// differs from the tape in the forms of those numbers alone, each holding
// all but the same value (the ROM's 7 from .7e1 is a floating form,
// quorvane's the small-integer one).
std::span<const unsigned char> form_at(const std::string& s, std::size_t at) {
  return {reinterpret_cast<const unsigned char*>(s.data()) + at, 5};
}

TEST(RomFixtures, AReadableListingChangesOnlyTheRoundedForms) {
  std::string tape = test::read_file(fixtures + "rom-typed.tap");
  test::temp_dir dir;
  test::write_file(dir / "in.tap", tape);
  test::result listed = listtest::run_list({"-R", (dir / "in.tap").string()});
  test::write_file(dir / "r.bas", listed.out);
  std::vector<std::string> args = listtest::options_of(listed.out);
  args.insert(args.end(), {"-o", (dir / "r.tap").string(), (dir / "r.bas").string()});
  ASSERT_EQ(test::run_quorvane(args).status, 0);
  std::string rebuilt = test::read_file(dir / "r.tap");
  ASSERT_EQ(rebuilt.size(), tape.size());
  int changed_forms = 0;
  for (std::size_t k = 24; k + 6 < tape.size(); ++k) {  // the data block's program bytes
    if (tape[k] != 0x0E || tape.compare(k, 6, rebuilt, k, 6) == 0) continue;
    ++changed_forms;
    double was = quorvane::form_value(form_at(tape, k + 1)), now = quorvane::form_value(form_at(rebuilt, k + 1));
    EXPECT_NEAR(now, was, 1e-8 * std::fabs(was)) << "the form at " << k;
    tape.replace(k + 1, 5, rebuilt, k + 1, 5);
  }
  EXPECT_EQ(changed_forms, 9);
  // Apart from those bytes (and the checksum of the block) nothing differs.
  EXPECT_EQ(test::to_hex(tape.substr(0, tape.size() - 1)), test::to_hex(rebuilt.substr(0, rebuilt.size() - 1)));
}

}  // namespace
