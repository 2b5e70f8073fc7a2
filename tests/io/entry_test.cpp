// The one entry of every program: -h, --help and --version answered on
// standard output with status 0 by the companions, the converter's own
// command line as it always was, and a usage error never with the status
// of a success.  In process through the run that main calls, and once
// through each binary for what main_of adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/run.h"
#include "front/run.h"
#include "io/program_io.h"
#include "list/run.h"
#include "renumber/run.h"
#include "support/in_process.h"
#include "support/process.h"
#include "tapebuilder/run.h"

namespace {

// The table entry_cases pairs a program's run function with a command line, and the parameterised
// test hands each row to run_in_process and compares the status and the start of both streams. A
// second table calls answer_standard_options directly with made-up program words, and the last
// test starts built binaries, so that main_of is covered as well. The strings here are
// namespace-scope objects built at start-up in order of definition, so they must stay above
// entry_cases, which copies them into its rows.
const std::string version = QUORVANE_VERSION;

// Ties the word a program is called by to the function that runs it; the test puts name in front
// of the arguments, where argv[0] would be.
struct program {
  const char* name;
  quorvane::io::entry run;
};

const program converter{"quorvane", quorvane::run};
const program lister{"quorvane-list", quorvane::list::run};
const program checker{"quorvane-check", quorvane::check::run};
const program tapebuilder{"quorvane-tape", quorvane::tapebuilder::run};
const program renumberer{"quorvane-renumber", quorvane::renumber::run};

struct entry_case {
  const char* what;
  program prog;
  std::vector<std::string> args;
  int status;
  // An empty string here, as in err_start, does not mean "anything goes": the test then demands
  // that the stream is empty.
  std::string out_start;   // what standard output begins with
  std::string err_start;   // what standard error begins with
  // The default lets a row leave the input out; the rows that read "-" give it.
  std::string input = {};  // standard input
};

// Just the opening words of each usage text, so its later lines can change without touching the
// table. A row that expects a message and then the usage joins the two, which also pins that
// nothing stands between them.
const std::string list_usage = "quorvane-list: lists a ZX Spectrum BASIC program";
const std::string check_usage = "usage: quorvane-check [-l]";
const std::string tape_usage = "quorvane-tape: builds a ZX Spectrum tape";
const std::string renumber_usage = "usage: quorvane-renumber";

// The -o and -s rows show that an option's argument is not taken for a request for help: in "-o
// -h" the -h is the file name, so the run fails for lack of an input. In
// check_reads_standard_input the expected column counts from 1: "10 IF a " takes columns 1 to 8,
// so the PRINT that stands where THEN belongs is reported at 9.
const entry_case entry_cases[] = {
    // The converter's command line stays as it was: -h is usage and status 1.
    {"converter_h", converter, {"-h"}, 1, "quorvane: converts a text listing", ""},
    {"converter_help_is_no_option", converter, {"--help"}, 1, "", "Option `-' not recognised.\n"},
    {"converter_version_is_no_option", converter, {"--version"}, 1, "", "Option `-' not recognised.\n"},
    {"list_h", lister, {"-h"}, 0, list_usage, ""},
    {"list_help", lister, {"--help"}, 0, list_usage, ""},
    {"list_version", lister, {"--version"}, 0, "quorvane-list " + version + "\n", ""},
    {"list_help_after_the_file", lister, {"t.tap", "--help"}, 0, list_usage, ""},
    {"list_h_as_the_argument_of_o", lister, {"-o", "-h"}, 2, "", list_usage},
    {"list_h_in_a_group", lister, {"-rh"}, 0, list_usage, ""},
    {"list_help_after_dashes_is_a_file",
     lister,
     {"--", "--help"},
     2,
     "",
     "quorvane-list: --help: No such file or directory\n"},
    {"list_usage_error", lister, {}, 2, "", list_usage},
    {"list_reads_standard_input",
     lister,
     {"-r", "-"},
     0,
     "# quorvane -t 0\n10 PRINT\n",
     "",
     test::hex("00 0A 02 00 F5 0D")},
    {"check_h", checker, {"-h"}, 0, check_usage, ""},
    {"check_help", checker, {"--help"}, 0, check_usage, ""},
    {"check_version", checker, {"--version"}, 0, "quorvane-check " + version + "\n", ""},
    {"check_h_as_the_argument_of_s",
     checker,
     {"-s", "-h", "t.bas"},
     2,
     "",
     "quorvane-check: option -s needs a number, not \"-h\"\n" + check_usage},
    {"check_usage_error", checker, {}, 2, "", "quorvane-check: no input file\n" + check_usage},
    {"check_reads_standard_input", checker, {"-"}, 1, "", "<stdin>:1:9: error: ", "10 IF a PRINT a\n"},
    {"tape_h", tapebuilder, {"-h"}, 0, tape_usage, ""},
    {"tape_help", tapebuilder, {"--help"}, 0, tape_usage, ""},
    {"tape_version", tapebuilder, {"--version"}, 0, "quorvane-tape " + version + "\n", ""},
    {"tape_h_as_the_argument_of_o", tapebuilder, {"-o", "-h"}, 2, "", tape_usage},
    {"tape_usage_error",
     tapebuilder,
     {"-q"},
     2,
     "",
     "quorvane-tape: unknown option -q; quorvane-tape --help shows the usage\n"},
    {"renumber_help", renumberer, {"--help"}, 0, renumber_usage, ""},
    {"renumber_version", renumberer, {"--version"}, 0, "quorvane-renumber " + version + "\n", ""},
    {"renumber_h_as_the_argument_of_o",
     renumberer,
     {"-o", "-h"},
     2,
     "",
     "quorvane-renumber: no listing given\n" + renumber_usage},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// entry_case; without it a failing row would be shown as raw bytes.
void PrintTo(const entry_case& c, std::ostream* os) { *os << c.what; }

// Its instances are registered as Programs/Entry, so the plain TESTs named Entry below form a
// suite of their own and the different fixtures do not clash.
class Entry : public testing::TestWithParam<entry_case> {};

TEST_P(Entry, AnswersOnTheRightStreamWithItsStatus) {
  const entry_case& c = GetParam();
  std::vector<std::string> words{c.prog.name};
  words.insert(words.end(), c.args.begin(), c.args.end());
  test::result r = test::run_in_process(c.prog.run, words, c.input);
  EXPECT_EQ(r.status, c.status);
  // substr cuts at the end of a shorter output instead of throwing, so too little output fails the
  // comparison; the whole stream is printed on a mismatch.
  EXPECT_EQ(r.out.substr(0, c.out_start.size()), c.out_start) << r.out;
  EXPECT_EQ(r.err.substr(0, c.err_start.size()), c.err_start) << r.err;
  // Every text starts with the empty string, so the prefix comparison alone would let unexpected
  // output through.
  if (c.out_start.empty()) {
    EXPECT_EQ(r.out, "");
  }
  if (c.err_start.empty()) {
    EXPECT_EQ(r.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, Entry, testing::ValuesIn(entry_cases), test::case_name);

TEST(Entry, AnswerStandardOptionsSkipsTheArgumentsOfOptions) {
  struct answer_case {
    std::vector<std::string_view> args;
    std::string out;
  };
  // The rows run with -o and --title declared as options that take an argument. In "-o -h
  // --version" the -h is skipped as the argument of -o and the scan goes on to --version; after
  // "--", or inside the group -hx, nothing is answered.
  const answer_case cases[] = {
      {{"quorvane-x", "-h"}, "usage\n"},
      {{"quorvane-x", "file", "--help"}, "usage\n"},
      {{"quorvane-x", "--version"}, "quorvane-x " + version + "\n"},
      {{"quorvane-x", "-o", "-h"}, ""},
      {{"quorvane-x", "-o", "-h", "--version"}, "quorvane-x " + version + "\n"},
      {{"quorvane-x", "--title", "--help"}, ""},
      {{"quorvane-x", "--", "-h"}, ""},
      {{"quorvane-x", "-hx"}, ""},
      {{"quorvane-x"}, ""},
  };
  for (const answer_case& c : cases) {
    test::result r = test::run_in_process(
        [](quorvane::io::program_args args, quorvane::io::program_io& io) {
          // Turns the bool into a status: 0 for answered, 9 for left to the program, a number that
          // cannot be mistaken for the answered case.
          return quorvane::io::answer_standard_options(args, "quorvane-x", "usage\n", io, {"-o", "--title"}) ? 0 : 9;
        },
        std::vector<std::string>(c.args.begin(), c.args.end()));
    // back() needs a non-empty list, which holds because each row has at least the program's name.
    EXPECT_EQ(r.out, c.out) << c.args.back();
    EXPECT_EQ(r.status, c.out.empty() ? 9 : 0) << c.args.back();
  }
}

// main_of: the process's own streams and status, each binary once.
TEST(Entry, EveryBinaryAnswersThroughMain) {
  const std::pair<const char*, const char*> binaries[] = {{"quorvane-list", QUORVANE_LIST_BIN},
                                                          {"quorvane-check", QUORVANE_CHECK_BIN},
                                                          {"quorvane-tape", QUORVANE_TAPE_BIN}};
  for (const auto& [name, bin] : binaries) {
    test::result r = test::run_program(bin, {"--version"});
    EXPECT_EQ(r.status, 0) << name;
    // The whole output is compared here, not its start, so anything printed after the version line
    // fails.
    EXPECT_EQ(r.out, std::string(name) + " " + version + "\n");
    EXPECT_EQ(r.err, "");
  }
  // The converter does not know --version, so it is asked for -h; its status 1 also shows that a
  // status other than 0 gets through main.
  test::result r = test::run_quorvane({"-h"});
  EXPECT_EQ(r.status, 1);
  // rfind with position 0 can match only at the start, so this is a "starts with" test.
  EXPECT_EQ(r.out.rfind("quorvane: converts a text listing", 0), 0u);
}

}  // namespace
