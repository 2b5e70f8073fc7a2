// The command line: the option scanner, the settings it fills and its
// messages.
#include <gtest/gtest.h>

#include "e2e/convert.h"
#include "front/options.h"

using namespace test;

namespace {

// A case named by its command line.
std::string words_name(std::size_t index, const std::vector<std::string>& words) {
  // Joins the words into one line, so that a failing case can be traced to the command line it
  // ran. The index goes along because gtest needs a different name for each case of a suite.
  std::string line;
  for (const auto& w : words) line += w + ' ';
  return text_name(index, line);
}

// Parses words in-process (argv[0] and the input name "in" are added).
quorvane::command_line parse(std::vector<std::string> words) {
  // The input name comes last, so an option that lacks its argument would take "in" for it. Such
  // cases belong to OptionMessages, which runs the program with exactly the words given.
  words.insert(words.begin(), "quorvane");
  words.push_back("in");
  // Built only after both insertions, since these may move the strings that the views point to.
  // The views hold good until words goes away at the return.
  std::vector<std::string_view> args(words.begin(), words.end());
  return quorvane::parse_options(args, stdout);
}

// output_tap is the numeric value of the output form, with the numbers that -t takes: 0 raw, 1
// TAP, 2 TZX.
struct form_case {
  std::vector<std::string> options;
  int output_tap;
};

class OutputForm : public ::testing::TestWithParam<form_case> {};

TEST_P(OutputForm, LastOfRTAndOWinsUnlessTFixedIt) {
  EXPECT_EQ(static_cast<int>(parse(GetParam().options).how.form), GetParam().output_tap);
}

// A name ending in .tap, in either case, picks TAP and other names pick TZX, "-" included. A -t of
// 0, 1 or 2 is kept against a later -o, but not against a later -r. Other numbers give TAP and
// leave the choice open, so "-t 7 -o prog.tzx" ends as TZX. Text without digits counts as 0.
// -4294967294 would become 2 if cut to 32 bits, so the expected 1 shows that it is not.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputForm,
    ::testing::Values(form_case{{}, 2}, form_case{{"-o", "prog.tap"}, 1}, form_case{{"-o", "prog.TaP"}, 1},
                      form_case{{"-o", "prog.tzx"}, 2}, form_case{{"-o", "prog.bin"}, 2}, form_case{{"-o", "tap"}, 2},
                      form_case{{"-o", "-"}, 2}, form_case{{"-r"}, 0}, form_case{{"-r", "-o", "prog.bin"}, 2},
                      form_case{{"-o", "prog.bin", "-r"}, 0}, form_case{{"-r", "-o", "prog.tap"}, 1},
                      form_case{{"-t", "1", "-o", "prog.tzx"}, 1}, form_case{{"-o", "prog.tzx", "-t", "1"}, 1},
                      form_case{{"-t", "0", "-o", "prog.tap"}, 0}, form_case{{"-t", "2", "-r"}, 0},
                      form_case{{"-t", "7"}, 1}, form_case{{"-t", "7", "-o", "prog.tzx"}, 2},
                      form_case{{"-o", "prog.tzx", "-t", "7"}, 1}, form_case{{"-t", "tap"}, 0},
                      form_case{{"-t", "99999999999999999999"}, 1}, form_case{{"-t", "-4294967294"}, 1}),
    [](const auto& test) { return words_name(test.index, test.param.options); });

TEST(Options, SettingsFromArguments) {
  // Also covers letters sharing one dash, a number read up to its first non-digit (5x gives 5),
  // the lowest start and the highest step allowed, and a Spectrum name cut to its first ten
  // characters.
  auto cl = parse({"-lr", "-a", "5x", "-s", "0", "-i", "1000", "-n", "abcdefghijklmn"});
  EXPECT_TRUE(cl.how.labels);
  EXPECT_EQ(cl.how.form, quorvane::output_form::raw);
  EXPECT_EQ(cl.how.autostart, 5);
  EXPECT_EQ(cl.how.label_start, 0);
  EXPECT_EQ(cl.how.label_step, 1000);
  EXPECT_EQ(cl.how.name, "abcdefghij");
  EXPECT_EQ(cl.infile, "in");

  cl = parse({"-a", "100", "-a", "@start", "-n", ""});
  EXPECT_EQ(cl.how.autostart_label, "start");
  EXPECT_EQ(cl.how.autostart, 100);  // the label decides later
  EXPECT_EQ(cl.how.name, "");

  // The shortest and the longest label: a bare @ is accepted with an empty name, and 16 characters
  // are the most that fit. OptionMessages has the 17 that do not.
  EXPECT_EQ(parse({"-a", "@"}).how.autostart_label, "");
  EXPECT_EQ(parse({"-a", "@0123456789abcdef"}).how.autostart_label, "0123456789abcdef");
  // The last letter of a group may take an argument, which is then the next word.
  cl = parse({"-la", "9999"});
  EXPECT_EQ(cl.how.autostart, 9999);
  EXPECT_TRUE(cl.how.labels);
  cl = parse({"-al", "100"});  // letters behind one that takes an argument are lost
  EXPECT_EQ(cl.how.autostart, 100);
  EXPECT_FALSE(cl.how.labels);
  cl = parse({"-o", "-l"});  // the next word is always the argument
  EXPECT_EQ(cl.outfile, "-l");
  EXPECT_FALSE(cl.how.labels);
}

TEST(Options, LongFileNamesAreKeptWhole) {
  std::string name(5000, 'x');
  EXPECT_EQ(parse({"-o", name}).outfile, name);
}

// Compared byte for byte with the program's output, down to the single space at the end with no
// line end behind it. A change to the help text in the program has to be made here too.
const std::string usage =
    "quorvane: converts a text listing into a ZX Spectrum BASIC program.\n"
    "\n"
    "usage: quorvane [-hlr] [-t 0|1|2] [-a line] [-i incr] [-n speccy_filename]\n"
    "                [-o output_file] [-s line] [input_file]\n"
    "\n"
    "        -a      set auto-start line of basic file (default none).\n"
    "        -h      give this usage help.\n"
    "        -i      in labels mode, set line number incr. (default 2).\n"
    "        -l      use labels rather than line numbers.\n"
    "        -n      set Spectrum filename (to be given in tape header).\n"
    "        -o      specify output file (default `out.tap').\n"
    "        -r      output raw headerless file (default is .tap file).\n"
    "        -s      in labels mode, set starting line number (default 10).\n"
    "        -t      Set the ouput file format Raw[0], TAP[1] or TZX[2]. ";

// Usage is expected on standard output with nothing on standard error, and option errors the other
// way round, so each case leaves one of the two empty.
struct message_case {
  std::vector<std::string> args;
  std::string out, err;
};

class OptionMessages : public ::testing::TestWithParam<message_case> {};

TEST_P(OptionMessages, ExactTextAndStatusOne) {
  temp_dir dir;
  // A copy, because the parameter is const. The table is set up before the temporary directory
  // exists, so OUT stands in it for a path that is filled in here.
  auto args = GetParam().args;
  for (auto& a : args)
    if (a == "OUT") a = (dir / "out.tap").string();
  // Standard input holds a valid program, so a failure can only come from the command line.
  result r = run_quorvane(args, "10 PRINT\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, GetParam().out);
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.tap"));
}

// Scanning stops at the input name: in "- -l" the -l counts as a second name, and two names give
// the usage, as none does. Errors are reported in the order of the words, so -x is named before -h
// gets its turn. The large numbers are 2 to the power of 32 plus 10 or plus 1; cut to 32 bits they
// would pass as a valid 10 and 1. "abc" reads as 0, which is too small for a step.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionMessages,
    ::testing::Values(message_case{{}, usage, ""}, message_case{{"-o", "OUT"}, usage, ""},
                      message_case{{"-o", "OUT", "a", "b"}, usage, ""},
                      message_case{{"-o", "OUT", "-", "-l"}, usage, ""},
                      message_case{{"-h", "-o", "OUT", "-"}, usage, ""},
                      message_case{{"-x", "-h", "-"}, "", "Option `x' not recognised.\n"},
                      message_case{{"--", "-"}, "", "Option `-' not recognised.\n"},
                      message_case{{"-:", "-"}, "", "Option `:' not recognised.\n"},
                      message_case{{"-o", "OUT", "-lx", "-"}, "", "Option `x' not recognised.\n"},
                      message_case{{"-a"}, "", "The `a' option takes a line number arg.\n"},
                      message_case{{"-la"}, "", "The `a' option takes a line number arg.\n"},
                      message_case{{"-i"}, "", "The `i' option takes a line incr. arg.\n"},
                      message_case{{"-n"}, "", "The `n' option takes a Spectrum filename arg.\n"},
                      message_case{{"-o"}, "", "The `o' option takes a filename arg.\n"},
                      message_case{{"-s"}, "", "The `s' option takes a line number arg.\n"},
                      message_case{{"-t"}, "", "The `t' force the RAW[0], TAP[1] or TZX[2] format.\n"},
                      message_case{{"-a", "10000", "-"}, "", "Auto-start line must be in the range 0 to 9999.\n"},
                      message_case{{"-a", "-1", "-"}, "", "Auto-start line must be in the range 0 to 9999.\n"},
                      message_case{{"-a", "4294967306", "-"}, "", "Auto-start line must be in the range 0 to 9999.\n"},
                      message_case{{"-a", "@0123456789abcdefg", "-"}, "", "Auto-start label too long\n"},
                      message_case{{"-i", "0", "-"}, "", "Label line incr. must be in the range 1 to 1000.\n"},
                      message_case{{"-i", "1001", "-"}, "", "Label line incr. must be in the range 1 to 1000.\n"},
                      message_case{{"-i", "abc", "-"}, "", "Label line incr. must be in the range 1 to 1000.\n"},
                      message_case{{"-i", "4294967297", "-"}, "", "Label line incr. must be in the range 1 to 1000.\n"},
                      message_case{{"-s", "-1", "-"}, "", "Label start line must be in the range 0 to 9999.\n"},
                      message_case{{"-s", "10000", "-"}, "", "Label start line must be in the range 0 to 9999.\n"}),
    [](const auto& test) { return words_name(test.index, test.param.args); });

// The output name is valid and comes first, yet no file may appear: the input has to be opened
// before the output is created.
TEST(Options, MissingInputFileIsReported) {
  temp_dir dir;
  result r = run_quorvane({"-o", (dir / "out.tap").string(), (dir / "nope.bas").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "[Aborted] Couldn't open \"" + (dir / "nope.bas").string() + "\" input file.\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.tap"));
}

TEST(Options, DefaultOutputIsTzxNamedOutTap) {
  temp_dir dir;
  // The shell changes into the temporary directory first, because without -o the file lands in the
  // current one. Standard input is empty, which still converts to an empty program with status 0.
  result r = run_program("/bin/sh", {"-c", "cd " + dir.path.string() + " && " + QUORVANE_BIN + " -"}, "");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "\"out.tap\" : Compiled.\n");
  // The ending of the default name does not choose the form. Only a name given with -o does, so
  // out.tap holds TZX here, while "-o out.tap" would give TAP.
  EXPECT_EQ(read_file(dir / "out.tap").substr(0, 8), "ZXTape!\x1A");
}

}  // namespace
