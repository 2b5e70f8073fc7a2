// Which statements ran: --trace, --coverage (an lcov tracefile that
// genhtml reads) and --profile; and the statement hook itself through the
// public emulator, stopped at a line, its memory read and changed, and run
// on to its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "quorvane/quorvane.h"
#include "quorvane/spectrum.h"
#include "run_support.h"

namespace {

const char* const program =
    "10 FOR i=1 TO 3: PRINT i: NEXT i\n"
    "20 IF 1 THEN PRINT \"x\"\n"
    "30 GO SUB 100\n"
    "40 STOP\n"
    "50 PRINT \"never\"\n"
    "100 PRINT \"sub\": RETURN\n";

// The trace without its frames, which differ from ROM to ROM.
std::string statements_of(const std::string& trace, std::vector<unsigned long>& frames) {
  std::string seq;
  std::regex line_re("(\\d+:\\d+) frame (\\d+)\n");
  for (std::sregex_iterator it(trace.begin(), trace.end(), line_re), end; it != end; ++it) {
    seq += (*it)[1].str() + " ";
    frames.push_back(std::stoul((*it)[2].str()));
  }
  return seq;
}

TEST(Statements, TraceShowsEachAsItStarts) {
  runtest::program_file p(program);
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    test::result r = runtest::run_on(rom, {"--trace", p.path});
    std::vector<unsigned long> frames;
    // LOAD "" is the command 0:1; a statement behind THEN is a statement
    // of its own, as the ROM counts them.
    EXPECT_EQ(statements_of(r.err, frames), "0:1 10:1 10:2 10:3 10:2 10:3 10:2 10:3 20:1 20:2 30:1 100:1 100:2 40:1 ");
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(r.err.substr(r.err.rfind("frame")),
              "frame " + std::to_string(frames.back()) + "\n9 STOP statement, 40:1\n");
  }
}

const char* const coverage_of_program =
    "FN:1,10:1\nFNDA:1,10:1\nFN:1,10:2\nFNDA:3,10:2\nFN:1,10:3\nFNDA:3,10:3\n"
    "FN:2,20:1\nFNDA:1,20:1\nFN:2,20:2\nFNDA:1,20:2\nFN:3,30:1\nFNDA:1,30:1\nFN:4,40:1\nFNDA:1,40:1\n"
    "FN:6,100:1\nFNDA:1,100:1\nFN:6,100:2\nFNDA:1,100:2\nFNF:9\nFNH:9\n"
    "DA:1,3\nDA:2,1\nDA:3,1\nDA:4,1\nDA:5,0\nDA:6,1\nLF:6\nLH:5\nend_of_record\n";

TEST(Statements, CoverageOfAListingByItsTextLines) {
  runtest::program_file p(program);
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    std::string info = (p.dir / "p.info").string();
    test::result r = runtest::run_on(rom, {"-q", "--coverage", info, p.path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(test::read_file(info), "TN:\nSF:" + p.path + "\n" + coverage_of_program);
  }
}

// In labels mode a line is where its statements stand in the text (a
// label alone on its line names the line below); a continued line is
// the text line it starts on.
TEST(Statements, CoverageInLabelsMode) {
  runtest::program_file p(
      "# labels\nPRINT \"a\"\n@loop:\nPRINT \\\n  \"b\"\nGO TO @done\nPRINT \"never\"\n@done: STOP\n");
  std::string info = (p.dir / "l.info").string();
  test::result r = runtest::run_on(runtest::roms().front(), {"-q", "-l", "--coverage", info, p.path});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(test::read_file(info), "TN:\nSF:" + p.path +
                                       "\nFN:2,10:1\nFNDA:1,10:1\nFN:4,12:1\nFNDA:1,12:1\nFN:6,14:1\nFNDA:1,14:1\n"
                                       "FN:8,18:1\nFNDA:1,18:1\nFNF:4\nFNH:4\n"
                                       "DA:2,1\nDA:4,1\nDA:6,1\nDA:7,0\nDA:8,1\nLF:5\nLH:4\nend_of_record\n");
}

// A tape has no text: its lines are named by their numbers, every line of
// the program in memory counted.
TEST(Statements, CoverageOfATapeByLineNumbers) {
  quorvane::settings how;
  how.form = quorvane::output_form::tap;
  how.autostart = 10;
  quorvane::conversion c = quorvane::convert(std::string_view("10 PRINT 1\n20 STOP\n30 PRINT 3\n"), how);
  runtest::program_file p(std::string(c.output.begin(), c.output.end()), "p.tap");
  std::string info = (p.dir / "p.info").string();
  runtest::run_on(runtest::roms().front(), {"-q", "--coverage", info, p.path});
  EXPECT_EQ(test::read_file(info), "TN:\nSF:" + p.path +
                                       "\nFN:10,10:1\nFNDA:1,10:1\nFN:20,20:1\nFNDA:1,20:1\nFNF:2\nFNH:2\n"
                                       "DA:10,1\nDA:20,1\nDA:30,0\nLF:3\nLH:2\nend_of_record\n");
}

bool have_genhtml() {
  if (std::filesystem::exists("/usr/bin/genhtml")) return true;
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") ADD_FAILURE() << "CI must run genhtml (lcov)";
  return false;
}

TEST(Statements, GenhtmlReadsTheCoverage) {
  if (!have_genhtml()) GTEST_SKIP() << "genhtml (lcov) is not installed";
  runtest::program_file p(program);
  std::string info = (p.dir / "p.info").string();
  runtest::run_on(runtest::roms().front(), {"-q", "--coverage", info, p.path});
  test::result g = test::run_program("/usr/bin/genhtml", {"-q", "-o", (p.dir / "html").string(), info});
  EXPECT_EQ(g.status, 0) << g.err;
  EXPECT_TRUE(std::filesystem::exists(p.dir / "html" / "index.html"));
  test::result s = test::run_program("/usr/bin/lcov", {"--summary", info});
  EXPECT_NE((s.out + s.err).find("lines......: 83.3% (5 of 6 lines)"), std::string::npos) << s.out << s.err;
}

// The costliest statement first: the loop that runs a hundred times.
TEST(Statements, ProfileSortedByCost) {
  runtest::program_file p("10 LET s=0\n20 FOR i=1 TO 100: LET s=s+SQR i: NEXT i\n30 PRINT s\n");
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    std::string prof = (p.dir / "p.prof").string();
    test::result r = runtest::run_on(rom, {"-q", "--frames", "5000", "--profile", prof, p.path});
    ASSERT_EQ(r.status, 0);
    std::string text = test::read_file(prof);
    std::regex row(" +(\\d+) +([0-9.]+)% +(\\d+) +(\\d+)  (\\d+:\\d+) +(\\d+)\n");
    std::vector<std::string> order;
    std::vector<unsigned long> runs;
    unsigned long long previous = ~0ull;
    for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it) {
      unsigned long long cost = std::stoull((*it)[1].str());
      EXPECT_LE(cost, previous);
      previous = cost;
      order.push_back((*it)[5].str());
      runs.push_back(std::stoul((*it)[3].str()));
    }
    ASSERT_EQ(order.size(), 5u) << text;
    EXPECT_EQ(order[0], "20:2");
    EXPECT_EQ(runs[0], 100u);
    std::string head = "# " + p.path + ": 203 statements run in ";  // the command LOAD "" not among them
    EXPECT_EQ(text.substr(0, head.size()), head);
  }
}

// The hook as a debugger uses it: stop where a test on the next statement
// holds, look at memory and change it, and go on.
TEST(Statements, TheEmulatorStopsAtAStatementAndGoesOn) {
  quorvane::settings how;
  how.form = quorvane::output_form::tap;
  how.autostart = 10;
  quorvane::conversion c =
      quorvane::convert(std::string_view("10 POKE 40000,1\n20 PRINT PEEK 40000\n30 GO TO 20 + (PEEK 40000 = 7) * 20\n"
                                         "40 PRINT \"seven\"\n"),
                        how);
  for (const auto& rom : runtest::roms()) {
    SCOPED_TRACE(rom.kind);
    std::string bytes = test::read_file(rom.path);
    std::vector<unsigned char> image(bytes.begin(), bytes.end());
    quorvane::spectrum::emulator_settings s;
    s.frames = 200;
    quorvane::spectrum::emulator e(image, c.output, "t.tap", s);
    int seen = 0;
    e.observe([&](const quorvane::spectrum::statement_start&) { ++seen; });
    auto at_20 = [](const quorvane::spectrum::statement_start& st) { return st.line == 20; };
    ASSERT_FALSE(e.run_until(at_20));
    EXPECT_EQ(e.where()->line, 20u);
    EXPECT_EQ(e.where()->statement, 1u);
    EXPECT_EQ(e.peek(40000), 1);
    EXPECT_FALSE(e.ended());
    ASSERT_FALSE(e.run_until(at_20));  // round the loop once
    e.poke(40000, 7);
    std::optional<quorvane::spectrum::ending> end = e.run_until({});
    ASSERT_TRUE(end);
    EXPECT_EQ(quorvane::spectrum::describe(*end), "0 OK, 40:1");
    EXPECT_EQ(e.ended()->kind, quorvane::spectrum::ending::report);
    EXPECT_GE(seen, 7);
    EXPECT_NE(e.screen_text().find("seven"), std::string::npos);
  }
}

}  // namespace
