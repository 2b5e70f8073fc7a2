// What only the command line does, through the binary: the standard
// options, the ROM it finds, and the messages of what cannot be run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "run_support.h"

namespace {

// Adds nothing to the arguments: a test that depends on a certain ROM has to name it.
test::result run_binary(const std::vector<std::string>& args) { return test::run_program(QUORVANE_RUN_BIN, args); }

TEST(Cli, VersionAndHelp) {
  test::result v = run_binary({"--version"});
  EXPECT_EQ(v.status, 0);
  // Only the first 13 characters are compared, so a new version number does not break the test.
  EXPECT_EQ(v.out.substr(0, 13), "quorvane-run ");
  test::result h = run_binary({"-h"});
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out.substr(0, 20), "usage: quorvane-run ");
}

// -h as the argument of an option is that argument, not a call for help.
TEST(Cli, AnOptionsArgumentIsNoCallForHelp) {
  runtest::program_file p("10 PRINT 1\n");
  test::result r = runtest::run({"-k", "-h", p.path});
  EXPECT_EQ(r.out, "");
  // The -h was typed as keys once the program had ended, and with no ENTER behind it the editor
  // goes on waiting. That ending has an exit status of its own, 4.
  EXPECT_EQ(r.err, "waiting for a key in the editor, the line typed so far: -h\n");
  EXPECT_EQ(r.status, 4);
}

// A write that fails names the program and the file.
TEST(Cli, AWriteThatFails) {
  runtest::program_file p("10 PRINT 1\n");
  // /dev/full can be opened, but writes to it fail for want of space, so this reaches the write
  // error and not the one for opening.
  test::result r = runtest::run_on(runtest::roms().front(), {"-q", "--scr", "/dev/full", p.path});
  EXPECT_EQ(r.err, "quorvane-run: /dev/full: No space left on device\n");
  EXPECT_EQ(r.status, 2);
}

// Letters without an argument grouped, as the synopsis shows them.
TEST(Cli, GroupedLetters) {
  runtest::program_file p("10 PRINT 1\n");
  const auto& rom = runtest::roms().front();
  test::result r = runtest::run({"--rom", rom.path, "-qv", p.path});
  // Shows that both letters of -qv took effect: v gives the ROM line, and q drops the report line
  // that -v alone is followed by in the next test.
  EXPECT_EQ(r.err, "quorvane-run: ROM " + rom.path + "\n");
  EXPECT_EQ(r.status, 0);
}

TEST(Cli, VerboseNamesTheRom) {
  runtest::program_file p("10 PRINT 1\n");
  for (const auto& rom : runtest::roms()) {
    test::result r = run_binary({"-v", "--rom", rom.path, p.path});
    EXPECT_EQ(r.err, "quorvane-run: ROM " + rom.path + "\n0 OK, 10:1\n");
  }
}

// Without --rom or QUORVANE_ROM, OpenSE BASIC where Debian installs it.
TEST(Cli, OpenSeByDefault) {
  runtest::program_file p("10 PRINT 1\n");
  // env -u removes the variable for the child only, so a setting in the tester's own environment
  // cannot choose the ROM. The test needs the ROM file installed at the path below.
  test::result r = test::run_program("/usr/bin/env", {"-u", "QUORVANE_ROM", QUORVANE_RUN_BIN, "-v", p.path});
  EXPECT_EQ(r.err, "quorvane-run: ROM /usr/share/spectrum-roms/opense.rom\n0 OK, 10:1\n");
}

TEST(Cli, TheRomFromTheEnvironment) {
  runtest::program_file p("10 PRINT 1\n");
  const auto& rom = runtest::roms().back();
  // With no --rom given, the variable alone names the ROM; env sets it for this child and leaves
  // the test process as it was.
  test::result r = test::run_program("/usr/bin/env", {"QUORVANE_ROM=" + rom.path, QUORVANE_RUN_BIN, "-v", p.path});
  EXPECT_EQ(r.err, "quorvane-run: ROM " + rom.path + "\n0 OK, 10:1\n");
}

struct refusal_case {
  const char* what;
  std::vector<std::string> args;  // "@" stands for the program file's path, else it goes last
  const char* err;                // "@" stands for the program file's path
};

// missing_argument puts the program first so that --frames comes last; with the path added behind
// it, the path would be its argument. rom_not_16k passes the program file as the ROM, and its 11
// bytes are the text "10 PRINT 1" and a line end, so a change to that listing changes the message.
const refusal_case refusals[] = {
    {"unknown_option", {"--fast"}, "quorvane-run: unknown option '--fast'\n"},
    {"missing_argument", {"@", "--frames"}, "quorvane-run: --frames wants an argument\n"},
    {"bad_number", {"--frames", "0"}, "quorvane-run: --frames wants a number from 1 to 100000000, not '0'\n"},
    {"bad_until", {"--until", "never"}, "quorvane-run: --until wants report, idle or frames, not 'never'\n"},
    {"bad_key_at", {"--key-at", "10"}, "quorvane-run: --key-at wants FRAME:KEYS, not '10'\n"},
    {"bad_autostart", {"-a", "10000"}, "quorvane-run: -a wants a number from 0 to 9999, not '10000'\n"},
    {"two_programs", {"@", "a.bas"}, "quorvane-run: one PROGRAM only: 'a.bas' is a second\n"},
    {"rom_missing", {"--rom", "/nonexistent.rom"}, "quorvane-run: ROM /nonexistent.rom: No such file or directory\n"},
    {"rom_not_16k", {"--rom", "@", "@"}, "quorvane-run: ROM @: 11 bytes, not the 16384 of a 16K ROM image\n"},
    {"frames_and_seconds",
     {"--frames", "10", "--seconds", "2"},
     "quorvane-run: --frames and --seconds both set the limit: give one of them\n"},
    {"no_seconds",
     {"--seconds", "0"},
     "quorvane-run: --seconds wants a number of seconds from 0.02 to 2000000, not '0'\n"},
    {"bad_key_hold", {"--key-hold", "0"}, "quorvane-run: --key-hold wants a number from 1 to 1000, not '0'\n"},
    {"bad_snapshot_name",
     {"--snapshot", "x.png"},
     "quorvane-run: x.png: a snapshot is written as .z80, .sna or .szx\n"},
};

// gtest finds this by the argument's type, so it must stay in the same namespace. Without it a
// failing case would be shown as raw bytes.
void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.what; }

class Refusals : public testing::TestWithParam<refusal_case> {};

TEST_P(Refusals, ExitTwoWithTheReason) {
  runtest::program_file p("10 PRINT 1\n");
  std::vector<std::string> args = GetParam().args;
  bool placed = false;
  for (auto& a : args)
    if (a == "@") a = p.path, placed = true;
  // Cases that do not place the program themselves get it last, behind their options.
  if (!placed) args.push_back(p.path);
  // A ROM in front keeps the cases independent of the environment. A case with its own --rom still
  // tests that one, as the later option wins.
  args.insert(args.begin(), {"--rom", runtest::roms().front().path});
  std::string err = GetParam().err;
  // The search begins again at the front after each replacement, so the loop ends only if the
  // program's path has no @ in it.
  for (std::size_t at; (at = err.find('@')) != std::string::npos;) err.replace(at, 1, p.path);
  test::result r = runtest::run(args);
  // If there is no line end at all, find gives npos, the length wraps to 0 and the comparison
  // fails as it should.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), err);  // a usage error goes on with the usage
  EXPECT_EQ(r.status, 2);
}

INSTANTIATE_TEST_SUITE_P(Run, Refusals, testing::ValuesIn(refusals), test::case_name);

// The refusal cases cut the output off after its first line; this one looks at what comes next.
TEST(Cli, UsageFollowsAUsageError) {
  test::result r = runtest::run({"--fast"});
  EXPECT_EQ(r.err.substr(r.err.find('\n') + 1, 20), "usage: quorvane-run ");
}

// A program that cannot be opened is status 2, unlike a listing that is read but does not convert,
// which is 1.
TEST(Cli, AMissingProgram) {
  test::result r = runtest::run({"--rom", runtest::roms().front().path, "/nonexistent.bas"});
  EXPECT_EQ(r.err, "quorvane-run: /nonexistent.bas: No such file or directory\n");
  EXPECT_EQ(r.status, 2);
}

// A listing that does not convert: quorvane's own message, exit 1.
TEST(Cli, AListingThatDoesNotConvert) {
  runtest::program_file p("20 PRINT 1\n10 PRINT 2\n");
  test::result r = runtest::run({"--rom", runtest::roms().front().path, p.path});
  EXPECT_EQ(r.err, p.path + ":2:1: error: line no. not greater than previous one\n");
  EXPECT_EQ(r.status, 1);
  runtest::program_file unnumbered("PRINT 1\n");
  r = runtest::run({"--rom", runtest::roms().front().path, unnumbered.path});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, unnumbered.path + ":1:1: error: missing line number\n");
  runtest::program_file labels("GO TO @nowhere\n");
  // The -l is what makes a listing without line numbers acceptable, so that the label is what
  // fails.
  r = runtest::run({"--rom", runtest::roms().front().path, "-l", labels.path});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, labels.path + ":1:1: error: undefined label\n");
}

// Labels mode: the options of the converter, the start at a label.
TEST(Cli, ALabelledListing) {
  runtest::program_file p("PRINT \"skipped\"\n@go:\nPRINT \"from the label\"\n");
  for (const auto& rom : runtest::roms()) {
    // From 100 in steps of 5 the two PRINT lines are 100 and 105. The line with @go: takes no
    // number of its own, so the label means 105, the line named in the report.
    test::result r = runtest::run_on(rom, {"-l", "-s", "100", "-i", "5", "-a", "@go", p.path});
    EXPECT_EQ(r.err, "0 OK, 105:1\n") << rom.kind;
  }
}

}  // namespace
