// The command line: where the listing goes, what is printed, the exit
// status; in process through run(), and the binary for what only a
// process shows.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "renumber_support.h"

namespace {

using test::run_renumber;

// The input most tests here share. Its first jump can be followed and its second cannot, so a
// successful run shows both a rewritten target and a warning, and a warning must still leave the
// exit status 0.
const char* computed = "10 GO TO 20\n20 GO TO a\n";

TEST(cli, writes_to_standard_output_and_warns_with_file_line_column) {
  // Mixes an argument in a word of its own with one joined to its letter, "-s", "100" and "-i5".
  // The "-" stands for standard input, which the messages call <stdin>.
  test::result r = run_renumber({"-s", "100", "-i5", "-"}, computed);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "100 GO TO 105\n105 GO TO a\n");
  // The position is that of the listing read: `a' is at column 10 of "20 GO TO a", though the
  // longer number 105 puts it at column 11 of the output.
  EXPECT_EQ(r.err, "<stdin>:2:10: warning: the GO TO target `a' is not a line number in digits; it is left as it is\n");
}

TEST(cli, notes_alone_leave_status_0) {
  // No option is given, so the lines are numbered from 10 in steps of 10.
  test::result r = run_renumber({"-"}, "1 GO TO 2\n3 STOP\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "10 GO TO 20\n20 STOP\n");
  EXPECT_EQ(r.err, "<stdin>:1:9: note: there is no line 2: GO TO went on at the next line, 3; the target is now 20\n");
}

TEST(cli, output_file_and_in_place) {
  test::temp_dir dir;
  test::write_file(dir / "p.bas", computed);
  test::result r =
      run_renumber({(dir / "p.bas").string(), "-o", (dir / "out.bas").string(), "-f", "20", "-t", "20", "-s", "30"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(test::read_file(dir / "out.bas"), "10 GO TO 30\n30 GO TO a\n");
  // Six is the length of ":2:10:". Comparing just the front of the message shows that a file is
  // named by its path as given.
  EXPECT_EQ(r.err.substr(0, (dir / "p.bas").string().size() + 6), (dir / "p.bas").string() + ":2:10:");
  r = run_renumber({"--in-place", (dir / "p.bas").string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(test::read_file(dir / "p.bas"), "10 GO TO 20\n20 GO TO a\n");
}

TEST(cli, a_refusal_writes_nothing_and_leaves_the_output_as_it_was) {
  test::temp_dir dir;
  test::write_file(dir / "out.bas", "old\n");
  test::result r = run_renumber({"-s", "9999", "-o", (dir / "out.bas").string(), "-"}, computed);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "quorvane-renumber: <stdin>: line 20 would be numbered 10009, past 9999\n");
  EXPECT_EQ(test::read_file(dir / "out.bas"), "old\n");
  r = run_renumber({"-"}, "10 PRINT \\ x\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // A mistake inside the listing is reported with its position and no program name in front,
  // unlike the refusal above.
  EXPECT_EQ(r.err, "<stdin>:1:1: error: invalid block graphics escape\n");
}

struct usage_case {
  // Besides naming the case this picks the expected status: a name that begins with "labels mode"
  // expects 1, and other names expect 2. Renaming a row can therefore change what it tests.
  const char* what;
  std::vector<std::string> args;
  // Given to the program as standard input. Rows that name a file leave it empty; missing.bas must
  // not exist in the directory the tests run in.
  const char* input;
  const char* err;
};

// The command line's mistakes and the files that cannot be read: status 2,
// the job not tried; what a listing holds against the options: status 1.
const usage_case usage_cases[] = {
    {"labels mode with -s",
     {"-s", "10", "-"},
     "PRINT\n",
     "quorvane-renumber: a labels-mode listing is numbered by quorvane -l's -s and -i; --to-numbers writes those "
     "numbers\n"},
    {"labels mode without -s",
     {"-"},
     "PRINT\n",
     "quorvane-renumber: <stdin>: a labels-mode listing has no line numbers to renumber; --to-numbers gives it "
     "numbers\n"},
    {"labels mode --move with -s",
     {"--move", "10", "--to", "14", "-s", "1", "-"},
     "PRINT\nPRINT\nPRINT\n",
     "quorvane-renumber: <stdin>: in labels mode a line's number is its place in the listing; -s and -i do not apply "
     "to --move\n"},
    {"both modes",
     {"--to-labels", "--to-numbers", "-"},
     "",
     "quorvane-renumber: --to-labels and --to-numbers exclude each other\n"},
    {"a range with a mode",
     {"--to-labels", "-f", "10", "-"},
     "",
     "quorvane-renumber: -f and -t choose lines to renumber; --to-labels and --to-numbers take all\n"},
    {"-s with --to-labels",
     {"--to-labels", "-s", "10", "-"},
     "",
     "quorvane-renumber: --to-labels keeps the lines' numbers in quorvane -l's -s and -i; it takes no -s or -i\n"},
    {"in place on standard input",
     {"--in-place", "-"},
     "",
     "quorvane-renumber: --in-place needs a file, not standard input\n"},
    {"in place and -o",
     {"--in-place", "-o", "x", "p.bas"},
     "",
     "quorvane-renumber: --in-place and -o exclude each other\n"},
    {"a number out of range", {"-i", "0", "-"}, "", "quorvane-renumber: -i takes the step, 1 to 9999, not `0'\n"},
    {"no number", {"-s", "ten", "-"}, "", "quorvane-renumber: -s takes the first new number, 0 to 9999, not `ten'\n"},
    {"a missing argument", {"-", "-t"}, "", "quorvane-renumber: option -t takes an argument\n"},
    {"a long name's missing argument", {"-", "--last"}, "", "quorvane-renumber: option --last takes an argument\n"},
    {"two listings", {"a.bas", "b.bas"}, "", "quorvane-renumber: one listing at a time, not `b.bas' as well\n"},
    {"a missing listing", {"missing.bas"}, "", "quorvane-renumber: missing.bas: No such file or directory\n"},
    {"--move without --to",
     {"--move", "10-20", "-"},
     "",
     "quorvane-renumber: --move needs --to, the line to move the lines before\n"},
    {"--to without --move", {"--to", "10", "-"}, "", "quorvane-renumber: --to says where --move takes the lines\n"},
    {"--move with a mode",
     {"--to-labels", "--move", "10", "--to", "5", "-"},
     "",
     "quorvane-renumber: --move, --to-labels and --to-numbers exclude each other\n"},
    {"--move backwards",
     {"--move", "30-20", "--to", "5", "-"},
     "",
     "quorvane-renumber: --move 30-20 is no range of lines\n"},
    {"--move no number",
     {"--move", "10-x", "--to", "5", "-"},
     "",
     "quorvane-renumber: --move takes the lines to move, FROM-TO, 0 to 9999, not `x'\n"},
    {"a prefix without --to-labels",
     {"--prefix", "x", "-"},
     "",
     "quorvane-renumber: --prefix names the labels of --to-labels\n"},
};

class usage_errors : public testing::TestWithParam<usage_case> {};

TEST_P(usage_errors, end_with_their_status_and_one_message) {
  const usage_case& c = GetParam();
  test::result r = run_renumber(c.args, c.input);
  EXPECT_EQ(r.status, std::string(c.what).starts_with("labels mode") ? 1 : 2);
  // Whichever status it is, nothing may reach standard output, so a script that redirects it gets
  // no half-written listing.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(cli, usage_errors, testing::ValuesIn(usage_cases), test::case_name);

TEST(cli, unknown_option_points_to_the_usage) {
  test::result r = run_renumber({"-x", "-"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorvane-renumber: unknown option -x; quorvane-renumber --help shows the usage\n");
}

TEST(cli, an_unknown_option_last_is_unknown_not_short_of_an_argument) {
  // The counterpart of the row {"-", "-t"}: a known option at the end lacks its argument, but -x
  // must first be found unknown.
  test::result r = run_renumber({"-", "-x"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "quorvane-renumber: unknown option -x; quorvane-renumber --help shows the usage\n");
}

TEST(cli, every_letter_has_a_long_name) {
  // Covers both long forms, the argument as the next word and behind "=". The range 0 to 9999
  // takes in all line numbers, so the result is that of a run without a range.
  test::result r = run_renumber({"--start", "100", "--step=5", "--first", "0", "--last", "9999", "-"}, computed);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "100 GO TO 105\n105 GO TO a\n");
  // "--" ends the options, and the "-" behind it must still mean standard input.
  r = run_renumber({"-s100", "-i", "5", "--", "-"}, computed);
  EXPECT_EQ(r.out, "100 GO TO 105\n105 GO TO a\n");
}

TEST(cli, an_h_behind_an_option_that_takes_an_argument_is_that_argument) {
  for (const char* option : {"-s", "-i", "-f", "-t", "-o", "--prefix"}) {
    // The word "-h" is used up as the argument, so status 2 without the usage text shows that it
    // was not taken as a request for help.
    test::result r = run_renumber({option, "-h"});
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_EQ(r.out.find("usage:"), std::string::npos) << option;
  }
}

TEST(cli, help_and_version) {
  test::result r = run_renumber({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 26), "usage: quorvane-renumber [");
  r = run_renumber({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 18), "quorvane-renumber ");
}

TEST(cli, to_labels_and_back) {
  test::result l =
      run_renumber({"--to-labels", "--prefix", "lbl", "-"}, "# quorvane -a 10\n10 GO TO 20\n20 GO TO 10\n");
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(l.out, "# quorvane -l -s 10 -i 10 -a @lbl10\n@lbl10: GO TO @lbl20\n@lbl20: GO TO @lbl10\n");
  // Feeds the output of the first run back in. The -s 10 and -i 10 that it wrote into the options
  // line are what restores the old numbers, and -l, -s and -i then go from that line.
  test::result n = run_renumber({"--to-numbers", "-"}, l.out);
  EXPECT_EQ(n.status, 0);
  EXPECT_EQ(n.out, "# quorvane -a 10\n10 GO TO 20\n20 GO TO 10\n");
  // Numbers on the command line win over those in the options line, and the auto-start label
  // follows to 1.
  n = run_renumber({"--to-numbers", "-s", "1", "-i", "1", "-"}, l.out);
  EXPECT_EQ(n.out, "# quorvane -a 1\n1 GO TO 2\n2 GO TO 1\n");
  EXPECT_EQ(n.err, "");
}

TEST(cli, an_options_line_word_that_looks_like_an_option_is_an_argument) {
  // -l is the name of -o's file, no labels mode; -a 20 is the auto-start.
  test::result r = run_renumber({"-s", "100", "-i", "100", "-"}, "# quorvane -o -l -a 20\n10 STOP\n20 STOP\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "# quorvane -o -l -a 200\n100 STOP\n200 STOP\n");
  EXPECT_EQ(r.err, "");
  // And -n's name -l in a labels-mode listing that says so after it.
  r = run_renumber({"--to-numbers", "-"}, "# quorvane -n -l -l -a @go\n@go: GO TO @go\n");
  EXPECT_EQ(r.status, 0);
  // Just the second -l, the one that set the mode, is taken out; the first is the name and stays.
  EXPECT_EQ(r.out, "# quorvane -n -l -a 10\n10 GO TO 10\n");
  EXPECT_EQ(r.err, "");
}

// The binary: replacing the file keeps its mode, and a refusal leaves it.
TEST(binary, in_place_keeps_the_file_and_its_mode) {
  test::temp_dir dir;
  std::string p = (dir / "p.bas").string();
  test::write_file(p, computed);
  // A mode chosen here and not left to the umask, so that a replaced file with default permissions
  // would show.
  chmod(p.c_str(), 0640);
  test::result r = test::run_program(QUORVANE_RENUMBER_BIN, {"--in-place", "-s", "5", p});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(test::read_file(p), "5 GO TO 15\n15 GO TO a\n");
  struct stat st;
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  // st_mode holds the file type as well, so the permission bits are masked out before comparing.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  r = test::run_program(QUORVANE_RENUMBER_BIN, {"--in-place", "-s", "9999", p});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(test::read_file(p), "5 GO TO 15\n15 GO TO a\n");
  // The listing is the single entry left in the directory: neither the replacement nor the refusal
  // may leave a temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

TEST(binary, reads_standard_input_from_a_pipe) {
  // A pipe cannot be sought or measured beforehand, so the program has to read until the end of
  // its input.
  test::result r = test::run_program(QUORVANE_RENUMBER_BIN, {"-"}, "5 RUN 5\n", test::feed::pipe);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "10 RUN 10\n");
}

}  // namespace
