// One table of exit statuses and one message form over every companion:
// a file that is not there, a directory, a file the layer cannot open (a
// link to nothing: the superuser the tests run as in CI reads any file, so
// a mode of 000 would not do), a bad option and an output that cannot be
// written.  Each says "PROGRAM: FILE: reason" (or "PROGRAM: TEXT") and ends
// with status 2: the job was not tried.  Below them, the input's faults
// (status 1) and the job done (0).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/run.h"
#include "headless_entry.h"
#include "io/program_io.h"
#include "list/run.h"
#include "lsp/run.h"
#include "renumber/run.h"
#include "support/in_process.h"
#include "support/process.h"
#include "tapebuilder/run.h"

namespace {

namespace fs = std::filesystem;

struct place {
  test::temp_dir dir;
  fs::path before = fs::current_path();
  place() {
    fs::current_path(dir.path);
    test::write_file("p.bas", "10 PRINT 1\n");
    test::write_file("t.tap", test::run_in_process({"-t", "1", "-o", "-", "p.bas"}, {}).out);
    fs::create_directory("d");
    fs::create_symlink("nowhere", "dangling");
#ifdef QUORVANE_HAS_RUN
    fs::copy_file(OPENSE_ROM, "rom.rom");
#endif
  }
  ~place() { fs::current_path(before); }
};

struct status_case {
  const char* what;
  quorvane::io::entry run;
  std::vector<std::string> args;  // args[0] the program's name
  std::string err;
  int status = 2;
};
void PrintTo(const status_case& c, std::ostream* os) { *os << c.what; }

const std::string missing = ": No such file or directory\n";
const std::string directory = ": Is a directory\n";

std::string unknown(const std::string& program, const std::string& option) {
  return program + ": unknown option " + option + "; " + program + " --help shows the usage\n";
}

std::vector<status_case> cases() {
  // quorvane-check and quorvane-lsp say the usage behind a bad command line.
  std::string check_usage = test::run_in_process(quorvane::check::run, {"quorvane-check", "-h"}).out;
  std::string lsp_usage = test::run_in_process(quorvane::lsp::run, {"quorvane-lsp", "-h"}).out;
  std::vector<status_case> all = {
      {"list_missing", quorvane::list::run, {"quorvane-list", "none.tap"}, "quorvane-list: none.tap" + missing},
      {"list_directory", quorvane::list::run, {"quorvane-list", "d"}, "quorvane-list: d" + directory},
      {"list_dangling", quorvane::list::run, {"quorvane-list", "dangling"}, "quorvane-list: dangling" + missing},
      {"list_bad_option", quorvane::list::run, {"quorvane-list", "-Z", "p.bas"}, unknown("quorvane-list", "-Z")},
      {"list_bad_long_option",
       quorvane::list::run,
       {"quorvane-list", "--zap", "p.bas"},
       unknown("quorvane-list", "--zap")},
      {"list_unwritable",
       quorvane::list::run,
       {"quorvane-list", "-o", "d/no/out.bas", "t.tap"},
       "quorvane-list: d/no/out.bas" + missing},
      {"list_output_a_directory",
       quorvane::list::run,
       {"quorvane-list", "--output", "d", "t.tap"},
       "quorvane-list: d" + directory},
      {"check_missing", quorvane::check::run, {"quorvane-check", "none.bas"}, "quorvane-check: none.bas" + missing},
      {"check_directory", quorvane::check::run, {"quorvane-check", "d"}, "quorvane-check: d" + directory},
      {"check_dangling", quorvane::check::run, {"quorvane-check", "dangling"}, "quorvane-check: dangling" + missing},
      {"tape_missing", quorvane::tapebuilder::run, {"quorvane-tape", "none.bas"}, "quorvane-tape: none.bas" + missing},
      {"tape_directory", quorvane::tapebuilder::run, {"quorvane-tape", "basic:d"}, "quorvane-tape: d" + directory},
      {"tape_dangling",
       quorvane::tapebuilder::run,
       {"quorvane-tape", "basic:dangling"},
       "quorvane-tape: dangling" + missing},
      {"tape_bad_option", quorvane::tapebuilder::run, {"quorvane-tape", "-Z", "p.bas"}, unknown("quorvane-tape", "-Z")},
      {"tape_flag_given_a_value",
       quorvane::tapebuilder::run,
       {"quorvane-tape", "--force=1", "-x", "t.tap", "e"},
       "quorvane-tape: option --force takes no argument\n"},
      {"tape_extract_of_a_tape_named_like_an_option",
       quorvane::tapebuilder::run,
       {"quorvane-tape", "-x", "-h", "e"},
       "quorvane-tape: -h" + missing},
      {"tape_unwritable",
       quorvane::tapebuilder::run,
       {"quorvane-tape", "--output", "d/no/p.tzx", "p.bas"},
       "quorvane-tape: d/no/p.tzx" + missing},
      {"tape_output_a_directory",
       quorvane::tapebuilder::run,
       {"quorvane-tape", "-o", "d", "p.bas"},
       "quorvane-tape: d" + directory},
      {"renumber_missing",
       quorvane::renumber::run,
       {"quorvane-renumber", "none.bas"},
       "quorvane-renumber: none.bas" + missing},
      {"renumber_directory", quorvane::renumber::run, {"quorvane-renumber", "d"}, "quorvane-renumber: d" + directory},
      {"renumber_dangling",
       quorvane::renumber::run,
       {"quorvane-renumber", "dangling"},
       "quorvane-renumber: dangling" + missing},
      // A control byte in a file's name is shown as \{n}: the message stays
      // one line.
      {"renumber_name_holding_a_line_feed",
       quorvane::renumber::run,
       {"quorvane-renumber", "no\nne.bas"},
       "quorvane-renumber: no\\{10}ne.bas" + missing},
      {"check_name_holding_an_escape",
       quorvane::check::run,
       {"quorvane-check", "no\x1bne.bas"},
       "quorvane-check: no\\{27}ne.bas" + missing},
      {"renumber_bad_option",
       quorvane::renumber::run,
       {"quorvane-renumber", "-Z", "p.bas"},
       unknown("quorvane-renumber", "-Z")},
      {"renumber_unwritable",
       quorvane::renumber::run,
       {"quorvane-renumber", "--output", "d/no/p.bas", "p.bas"},
       "quorvane-renumber: d/no/p.bas" + missing},
      {"lsp_bad_option", quorvane::lsp::run, {"quorvane-lsp", "-Z"}, unknown("quorvane-lsp", "-Z") + lsp_usage},
      {"lsp_a_file", quorvane::lsp::run, {"quorvane-lsp", "p.bas"}, "quorvane-lsp: takes no file: p.bas\n" + lsp_usage},
      {"check_bad_option",
       quorvane::check::run,
       {"quorvane-check", "-Z", "p.bas"},
       unknown("quorvane-check", "-Z") + check_usage},
  };
#ifdef QUORVANE_HAS_RUN
  const std::vector<status_case> headless = {
      {"run_missing",
       test::run_headless,
       {"quorvane-run", "--rom", "rom.rom", "none.bas"},
       "quorvane-run: none.bas" + missing},
      {"run_directory", test::run_headless, {"quorvane-run", "--rom", "rom.rom", "d"}, "quorvane-run: d" + directory},
      {"run_dangling",
       test::run_headless,
       {"quorvane-run", "--rom", "rom.rom", "dangling"},
       "quorvane-run: dangling" + missing},
      {"run_missing_rom",
       test::run_headless,
       {"quorvane-run", "--rom", "none.rom", "p.bas"},
       "quorvane-run: ROM none.rom" + missing},
      {"run_bad_option",
       test::run_headless,
       {"quorvane-run", "-Z", "p.bas"},
       "quorvane-run: unknown option '-Z'\n" + test::headless_usage()},
      {"run_unwritable",
       test::run_headless,
       {"quorvane-run", "-q", "--rom", "rom.rom", "--scr", "d/no/p.scr", "p.bas"},
       "quorvane-run: d/no/p.scr" + missing},
  };
  all.insert(all.end(), headless.begin(), headless.end());
#endif
  return all;
}

class Statuses : public testing::TestWithParam<status_case> {};

TEST_P(Statuses, OneFormOneStatus) {
  const status_case& c = GetParam();
  place p;
  test::result r = test::run_in_process(c.run, c.args);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(EveryCompanion, Statuses, testing::ValuesIn(cases()), test::case_name);

// The other two rows of the table: 1 when the input is at fault (errors
// found, a file that is no tape, a program that is not on it, a listing
// that does not convert), 0 when the job was done.
std::vector<status_case> input_cases() {
  std::vector<status_case> all = {
      {"list_done", quorvane::list::run, {"quorvane-list", "-o", "l.bas", "t.tap"}, "", 0},
      {"list_no_tape",
       quorvane::list::run,
       {"quorvane-list", "p.bas"},
       "quorvane-list: p.bas: is neither a TAP or TZX tape nor a BASIC program image (-r reads it as a program image "
       "anyway)\n",
       1},
      {"list_no_such_program",
       quorvane::list::run,
       {"quorvane-list", "-p", "3", "t.tap"},
       "quorvane-list: t.tap: no program 3 on the tape, which holds 1\n",
       1},
      {"list_tape_cut_short",
       quorvane::list::run,
       {"quorvane-list", "cut.tap"},
       "quorvane-list: cut.tap: truncated TAP file: block 1 needs 15 bytes, 7 are left\n",
       1},
      {"check_done", quorvane::check::run, {"quorvane-check", "p.bas"}, "", 0},
      {"check_errors_found",
       quorvane::check::run,
       {"quorvane-check", "e.bas"},
       "e.bas:1:11: error: expected a value, found the end of the line\n10 PRINT (\n          ^\n",
       1},
      // The place's file name keeps its UTF-8 letters and shows the line
      // feed as \{10}.
      {"check_errors_found_in_a_name_holding_a_line_feed",
       quorvane::check::run,
       {"quorvane-check", "\xc3\xa9\n.bas"},
       "\xc3\xa9\\{10}.bas:1:11: error: expected a value, found the end of the line\n10 PRINT (\n          ^\n",
       1},
      {"tape_done", quorvane::tapebuilder::run, {"quorvane-tape", "-o", "o.tzx", "p.bas"}, "", 0},
      {"tape_listing_does_not_convert",
       quorvane::tapebuilder::run,
       {"quorvane-tape", "-o", "o.tzx", "n.bas"},
       "n.bas:1:1: error: missing line number\n",
       1},
      {"renumber_done", quorvane::renumber::run, {"quorvane-renumber", "-o", "r.bas", "p.bas"}, "", 0},
      {"renumber_listing_it_cannot_renumber",
       quorvane::renumber::run,
       {"quorvane-renumber", "n.bas"},
       "quorvane-renumber: n.bas: a labels-mode listing has no line numbers to renumber; --to-numbers gives it "
       "numbers\n",
       1},
  };
#ifdef QUORVANE_HAS_RUN
  // quorvane-run gives 2 for a listing that does not convert and for a tape
  // the ROM does not load, where the table says 1; its own endings lie
  // above 2.  Here the rows it follows.
  const std::vector<status_case> headless = {
      {"run_done", test::run_headless, {"quorvane-run", "-q", "--rom", "rom.rom", "p.bas"}, "", 0},
      {"run_ending_in_an_error_report", test::run_headless, {"quorvane-run", "-q", "--rom", "rom.rom", "r.bas"}, "", 1},
  };
  all.insert(all.end(), headless.begin(), headless.end());
#endif
  return all;
}

class InputStatuses : public testing::TestWithParam<status_case> {};

TEST_P(InputStatuses, OneFormOneStatus) {
  const status_case& c = GetParam();
  place p;
  test::write_file("e.bas", "10 PRINT (\n");
  test::write_file("\xc3\xa9\n.bas", "10 PRINT (\n");
  test::write_file("n.bas", "PRINT 1\n");
  test::write_file("r.bas", "10 PRINT 1/0\n");
  test::write_file("cut.tap", test::read_file("t.tap").substr(0, 30));
  test::result r = test::run_in_process(c.run, c.args);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(EveryCompanion, InputStatuses, testing::ValuesIn(input_cases()), test::case_name);

// Every letter option has a long name that means the same.
TEST(Statuses, LongNamesMeanTheirLetters) {
  place p;
  const std::vector<std::string> pairs[][2] = {
      {{"quorvane-renumber", "-s", "5", "-i", "5", "p.bas"},
       {"quorvane-renumber", "--start", "5", "--step=5", "p.bas"}},
      {{"quorvane-tape", "-t", "1", "-o", "-", "p.bas"}, {"quorvane-tape", "--form", "1", "--output", "-", "p.bas"}},
      {{"quorvane-tape", "-t", "1", "-o", "-", "p.bas"}, {"quorvane-tape", "--form=1", "--output=-", "p.bas"}},
  };
  quorvane::io::entry runs[] = {quorvane::renumber::run, quorvane::tapebuilder::run, quorvane::tapebuilder::run};
  for (std::size_t k = 0; k < std::size(pairs); ++k) {
    test::result letters = test::run_in_process(runs[k], pairs[k][0]);
    test::result names = test::run_in_process(runs[k], pairs[k][1]);
    EXPECT_EQ(letters.status, 0) << letters.err;
    EXPECT_EQ(names.out, letters.out);
    EXPECT_EQ(names.status, letters.status);
  }
#ifdef QUORVANE_HAS_RUN
  test::result letters = test::run_in_process(test::run_headless,
                                              {"quorvane-run", "-q", "--rom", "rom.rom", "-k", "x", "--text", "p.bas"});
  test::result names = test::run_in_process(
      test::run_headless, {"quorvane-run", "--quiet", "--rom=rom.rom", "--keys=x", "--text", "--", "p.bas"});
  // The x typed after the program ended waits in the editor for more.
  EXPECT_EQ(letters.status, 4) << letters.err;
  EXPECT_EQ(names.status, letters.status);
  EXPECT_EQ(names.out, letters.out);
  EXPECT_EQ(names.err, letters.err);
#endif
}

}  // namespace
