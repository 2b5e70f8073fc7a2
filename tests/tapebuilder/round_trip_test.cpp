// The round-trip set: every tape that quorvane makes of the project's
// listings, the tapes kept in the tree, quorvane-tape's own tapes of every
// part kind, loaders made here that no listing gives back, and tapeconv's
// conversions of all of them, TAP to TZX and back.  -x of each must give
// every header with its data block behind it as a named part, and a
// rebuild byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tape/read_tape.h"
#include "tape_support.h"

namespace {

using namespace tapetest;
namespace fs = std::filesystem;
using quorvane::tapebuilder::part_kind;

// A false result does not skip the test here: it goes on with the tapes that need no conversion.
// On CI the failure recorded still makes the test fail.
bool have_tapeconv() {
  if (fs::exists("/usr/bin/tapeconv")) return true;
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") ADD_FAILURE() << "CI must convert the tapes with tapeconv (fuse-emulator-utils)";
  return false;
}

// A header that LOAD takes, and the block of the length it gives behind it.
int header_data_pairs(const std::string& file) {
  std::string bytes = test::read_file(file);
  std::span<const unsigned char> s(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  auto image = quorvane::tape::read_tape(s, *quorvane::tape::form_of(s));
  int pairs = 0;
  // Stops one short of the end, because a header needs a block behind it. That block is two bytes
  // longer than the header says, for flag and checksum: length 6 asks for 8 bytes. The second ++i
  // steps over a counted data block, so that it is not tried as a header itself.
  for (std::size_t i = 0; i + 1 < image.blocks.size(); ++i) {
    const auto& b = image.blocks[i];
    auto h = quorvane::tape::header_of(b);
    const auto& next = image.blocks[i + 1];
    if (b.id == quorvane::tape::tzx_standard && h && quorvane::tape::checksum_ok(b.data) &&
        next.id == quorvane::tape::tzx_standard && next.data.size() == std::size_t(h->length) + 2)
      ++pairs, ++i;
  }
  return pairs;
}

// The kinds that stand for a header with its data block. A headerless part is left out, so the
// count can be held against header_data_pairs.
bool named(part_kind k) {
  return k == part_kind::basic || k == part_kind::code || k == part_kind::screen || k == part_kind::data;
}

std::string record(unsigned line, const std::string& body) {
  return std::string{static_cast<char>(line >> 8), static_cast<char>(line & 0xFF)} +
         word(static_cast<unsigned>(body.size())) + body;
}

// program holds the lines and any saved variables behind them; vars is the offset at which the
// variables start, equal to the whole length when there are none.
std::string program_tape(const std::string& name, unsigned autostart, const std::string& program, unsigned vars) {
  auto length = static_cast<unsigned>(program.size());
  return tap({block(0, header(0, name, length, autostart, vars)), block(0xFF, program)});
}

// The tapes of the set but tapeconv's, written into d.
std::vector<std::string> made_tapes(const test::temp_dir& d) {
  std::vector<std::string> tapes;
  int n = 0;
  for (const std::string& listing : listing_files())
    for (const char* form : {"1", "2"}) {
      std::string out = (d / ("listing-" + std::to_string(n++) + (form[0] == '1' ? ".tap" : ".tzx"))).string();
      std::vector<std::string> args = options_for(listing);
      args.insert(args.end(), {"-t", form, "-o", out, listing});
      test::result q = test::run_quorvane(args);
      EXPECT_EQ(q.status, 0) << listing << ": " << q.err;
      tapes.push_back(out);
    }
  for (const std::string& kept : tape_files()) tapes.push_back(kept);

  test::write_file(d / "loader.bas", "10 LOAD \"\" SCREEN$: LOAD \"\" CODE: RANDOMIZE USR 32768\n");
  test::write_file(d / "code.bin", test::hex("3E 02 D3 FE C9"));
  test::write_file(d / "v.txt", "1 -2.5 70000\n");
  test::write_file(d / "s.txt", "AB\nCD\n");
  std::vector<std::string> parts{(d / "loader.bas").string() + ",name=game,autostart=10",
                                 "screen:" + fixture("screen.png") + ",name=title",
                                 "code:" + (d / "code.bin").string() + ",at=32768,name=code",
                                 "data:" + (d / "v.txt").string() + ",name=numbers,var=n(3)",
                                 "data:" + (d / "s.txt").string() + ",name=text,var=t$()",
                                 "headerless:" + (d / "code.bin").string() + ",flag=0x80"};
  // The path must stay the second word, as args[1] is noted as the tape. The first list names its
  // type because the loop deduces the element type from it; bare braces alone would give none.
  for (std::vector<std::string> args : {std::vector<std::string>{"-o", (d / "kinds.tap").string()},
                                        {"-o", (d / "kinds.tzx").string(), "-d", "Every kind", "--title", "Kinds"}}) {
    args.insert(args.end(), parts.begin(), parts.end());
    test::result r = run_tape(args);
    EXPECT_EQ(r.status, 0) << r.err;
    tapes.push_back(args[1]);
  }

  // Programs that no listing gives back, and auto-start words past 9999.
  std::string zeros = record(0, test::hex("EA 3E 02 D3 FE C9 0D")) +
                      record(0, test::hex("F9 C0 30 0E 00 00 D0 5C 00 0D"));  // USR 0 hiding 23760
  std::string stop = record(10, test::hex("E2 0D"));
  std::string vars = test::hex("61 00 00 05 00 00");
  // high-line.tap is 12 bytes of program data, a line of 6 and then the variable a = 5 in 6 more,
  // so its variables start at 6. past-9999.tap saves none, so there 6 is also the length. An
  // auto-start word of 32768 or more means no auto-start, and 32768 and 0x8020 are two such words.
  const std::pair<const char*, std::string> odd[] = {
      {"zeros.tap", program_tape("zeros", 0, zeros, static_cast<unsigned>(zeros.size()))},
      {"high-line.tap", program_tape("high", 32768, record(10000, test::hex("E2 0D")) + vars, 6)},
      {"past-9999.tap", program_tape("late", 10000, stop, 6)},
      {"no-line.tap", program_tape("left", 0x8020, stop + vars, 6)},
  };
  for (const auto& [file, bytes] : odd) {
    test::write_file(d / file, bytes);
    tapes.push_back((d / file).string());
  }
  return tapes;
}

TEST(RoundTripSet, EveryPairANamedPartEveryRebuildExact) {
  test::temp_dir d;
  std::vector<std::string> tapes = made_tapes(d);
  if (have_tapeconv()) {
    // Taken before the loop, because push_back makes tapes grow; with tapes.size() as the bound,
    // the conversions would be converted in turn without end.
    std::size_t made = tapes.size();
    for (std::size_t k = 0; k < made; ++k) {
      bool tzx = fs::path(tapes[k]).extension() == ".tzx";
      std::string out = (d / ("converted-" + std::to_string(k) + (tzx ? ".tap" : ".tzx"))).string();
      test::result c = test::run_program("/usr/bin/tapeconv", {tapes[k], out});
      ASSERT_EQ(c.status, 0) << tapes[k] << ": " << c.err;
      tapes.push_back(out);
    }
  }
  int pairs = 0, parts = 0, exact = 0;
  for (std::size_t k = 0; k < tapes.size(); ++k) {
    taken_apart t = take_apart(tapes[k], d / ("parts-" + std::to_string(k)));
    // Two separate counts, one from the tape's blocks and one from the extracted parts, so a pair
    // left unnamed and a part too many both show.
    int here = header_data_pairs(tapes[k]), named_here = 0;
    for (const auto& p : t.x.rebuild.parts) named_here += named(p.kind);
    EXPECT_EQ(named_here, here) << tapes[k] << "\n" << t.warnings;
    EXPECT_TRUE(t.x.exact) << tapes[k] << "\n" << t.warnings;
    // Compared into a bool so that a failure prints the file's name and not the bytes of the tape.
    bool same = t.rebuilt == test::read_file(tapes[k]);
    EXPECT_TRUE(same) << tapes[k];
    pairs += here, parts += named_here, exact += same && t.x.exact;
  }
  std::cout << tapes.size() << " tapes, " << pairs << " header and data pairs, " << parts << " named parts, " << exact
            << " rebuilt byte for byte\n";
}

}  // namespace
