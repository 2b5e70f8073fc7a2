// quorvane-list as a user meets it: which program of a tape it lists, what
// it says about damaged tapes and inexpressible images, and its exit status.
#include <gtest/gtest.h>

#include <cstring>

#include "list_support.h"

namespace {

using listtest::record;
using listtest::run_list;
using listtest::tap_of;
using listtest::tzx_of;
using test::hex;

const std::string hello = record(10, hex("F5 22 41 22 0D"));  // 10 PRINT "A"

// A TAP header block of another type (3, Bytes) and its data.
std::string bytes_tap() {
  std::string tap = tap_of("\x01\x02\x03", "code");
  tap[3] = 3;                                // the type byte of the header
  tap[20] = static_cast<char>(tap[20] ^ 3);  // keep its checksum right
  return tap;
}

struct failing_case {
  std::string input;
  std::vector<std::string> options;
  std::string message;
  int status;
};

TEST(ListCli, DamagedAndUnfitTapes) {
  std::string good = tap_of(hello, "hello", 10);
  std::string bad_sum = good;
  bad_sum.back() = static_cast<char>(bad_sum.back() ^ 1);
  std::string no_data = good.substr(0, 21);
  const failing_case cases[] = {
      {bytes_tap(), {}, "no BASIC program on the tape", 1},
      {good.substr(0, 30), {}, "truncated TAP file: block 1 needs 11 bytes, 7 are left", 1},
      {bad_sum, {}, "block 1: bad checksum (0x48 in the file, 0x49 computed)", 1},
      {no_data, {}, "block 0: program \"hello\" has no data block behind its header", 1},
      {tzx_of(good).substr(0, 40), {}, "truncated TZX file: block 1 (ID 0x10) runs past the end", 1},
      {tzx_of(bytes_tap()), {}, "no BASIC program on the tape", 1},
      {good, {"-p", "2"}, "no program 2 on the tape, which holds 1", 1},
      {good, {"-n", "other"}, "no program named \"other\" on the tape, which holds \"hello\"", 1},
      // A name given or held with a control byte stays on the message's one line.
      {tap_of(hello, "x\ty"),
       {"-n", "two\nlines"},
       "no program named \"two\\{10}lines\" on the tape, which holds \"x\\{9}y\"",
       1},
  };
  for (const auto& c : cases) {
    test::temp_dir dir;
    test::write_file(dir / "in", c.input);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-o", (dir / "out").string(), (dir / "in").string()});
    test::result r = run_list(args);
    EXPECT_EQ(r.err, "quorvane-list: " + (dir / "in").string() + ": " + c.message + "\n");
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "an error leaves no output: " << c.message;
  }
}

TEST(ListCli, ChoosesAProgramByNumberOrName) {
  std::string tape = bytes_tap() + tap_of(hello, "first", 10) + tap_of(record(5, hex("FB 0D")), "second");
  test::temp_dir dir;
  test::write_file(dir / "t.tap", tape);
  std::string path = (dir / "t.tap").string();
  test::result first = run_list({path});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, "# quorvane -n first -a 10 -t 1\n10 PRINT \"A\"\n");
  EXPECT_EQ(first.err, "quorvane-list: " + path + ": note: the tape holds 2 programs; listing number 1\n");
  EXPECT_EQ(run_list({"-p", "2", path}).out, "# quorvane -n second -t 1\n5 CLS\n");
  EXPECT_EQ(run_list({"-n", "second", path}).out, "# quorvane -n second -t 1\n5 CLS\n");
  test::result to_file = run_list({"-p", "2", "-o", (dir / "out.bas").string(), path});
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(test::read_file(dir / "out.bas"), "# quorvane -n second -t 1\n5 CLS\n");
}

TEST(ListCli, ADamagedProgramStopsOnlyItsOwnListing) {
  std::string damaged = tap_of(record(5, hex("FB 0D")), "second");
  damaged.back() = static_cast<char>(damaged.back() ^ 0x40);
  std::string tape = tap_of(hello, "first") + damaged;
  EXPECT_EQ(run_list({"-p", "1", "-"}, tape).status, 0);
  test::result second = run_list({"-p", "2", "-"}, tape);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err,
            "quorvane-list: <stdin>: note: the tape holds 2 programs; listing number 2\n"
            "quorvane-list: <stdin>: block 3: bad checksum (0x4E in the file, 0x0E computed)\n");
}

TEST(ListCli, TzxBlocksOfOtherKindsAreSkippedWithANote) {
  std::string pause = std::string("\x20\xE8\x03", 3);  // a 1000 ms pause block
  std::string tzx = tzx_of(tap_of(hello, "hi"), pause);
  test::result r = run_list({"-"}, tzx);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "quorvane-list: <stdin>: note: skipping TZX block 0 (ID 0x20, pause)\n");
  EXPECT_EQ(r.out, "# quorvane -n hi\n10 PRINT \"A\"\n");
  // Not quorvane's own TZX, so only the program and its header come back.
  test::temp_dir dir;
  test::write_file(dir / "l.bas", r.out);
  std::vector<std::string> args = listtest::options_of(r.out);
  args.insert(args.end(), {"-t", "1", "-o", (dir / "t.tap").string(), (dir / "l.bas").string()});
  ASSERT_EQ(test::run_quorvane(args).status, 0);
  EXPECT_EQ(test::to_hex(test::read_file(dir / "t.tap")), test::to_hex(tap_of(hello, "hi")));
}

// What the listing form cannot hold: each is warned about, naming the line,
// listed as readable text in a comment so that nothing is hidden, and gives
// exit status 2.
TEST(ListCli, WarnsAboutWhatCannotBeExpressed) {
  struct warn_case {
    std::string image;
    const char* listing;
    const char* warnings;
  };
  const warn_case cases[] = {
      {hello + record(10000, hex("F5 22 78 22 3A EC 31 30 0E 00 00 0A 00 00 0D")),
       "10 PRINT \"A\"\n# 10000 PRINT \"x\": GO TO 10\n",
       "quorvane-list: <stdin>: warning: line 10000: line number above 9999; listed as a comment\n"},
      {hello + record(5, hex("FB 0D")), "10 PRINT \"A\"\n# 5 CLS\n",
       "quorvane-list: <stdin>: warning: line 5: not greater than the line before it (10); listed as a comment\n"},
      {hello + record(20, hex("FB")), "10 PRINT \"A\"\n# 20 CLS\n",
       "quorvane-list: <stdin>: warning: line 20: does not end with ENTER (0x0D); listed as a comment\n"},
      {hello + record(20, hex("FB 0D")).substr(0, 5), "10 PRINT \"A\"\n# 20 CLS\n",
       "quorvane-list: <stdin>: warning: line 20: its record runs 1 byte past the end of the program; listed as a "
       "comment\n"},
      {hello + hex("61 00 00 0C 00 00"),
       "10 PRINT \"A\"\n#\n# The saved variables, which quorvane does not rebuild:\n# a = 12\n",
       "quorvane-list: <stdin>: warning: the saved variables (6 bytes) are listed as comments; quorvane does not "
       "rebuild them\n"},
      {hello + hex("00 01"), "10 PRINT \"A\"\n",
       "quorvane-list: <stdin>: warning: 2 bytes after the last line are not a line record; they are not listed\n"},
      {hello + hex("00"), "10 PRINT \"A\"\n",
       "quorvane-list: <stdin>: warning: 1 byte after the last line is not a line record; it is not listed\n"},
  };
  for (const auto& c : cases) {
    test::result r = run_list({"-r", "-"}, c.image);
    EXPECT_EQ(r.out, std::string("# quorvane -t 0\n") + c.listing);
    EXPECT_EQ(r.err, c.warnings);
    EXPECT_EQ(r.status, 0) << c.warnings;
  }
}

TEST(ListCli, WarnsAboutHeadersThatCannotBeRebuilt) {
  test::result vars = run_list({"-"}, tap_of(hello + hex("81 00 00"), "v", 32768, hello.size()));
  EXPECT_EQ(vars.err,
            "quorvane-list: <stdin>: warning: the saved variables (3 bytes) are listed as comments; quorvane does not "
            "rebuild them\n");
  EXPECT_EQ(vars.out,
            "# quorvane -n v -t 1\n10 PRINT \"A\"\n#\n# The saved variables, which quorvane does not rebuild:\n"
            "# (the array at byte 0 of the variables runs past their end)\n");
  EXPECT_EQ(vars.status, 0);
  test::result start = run_list({"-"}, tap_of(hello, "s", 20000));
  EXPECT_EQ(start.out, "# quorvane -n s -t 1\n10 PRINT \"A\"\n");
  EXPECT_EQ(
      start.err,
      "quorvane-list: <stdin>: warning: the auto-start value 20000 is none that -a can give (0 to 9999, or none)\n");
  EXPECT_EQ(start.status, 0);
}

TEST(ListCli, LongLinesFallBackToACommentInPieces) {
  // 700 spaces in the code part: each needs \{32}, far beyond one line.
  std::string image = record(10, std::string(700, ' ') + "\r");
  test::result r = run_list({"-r", "-"}, image);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "quorvane-list: <stdin>: warning: line 10: too long for the listing form (more than 2029 characters); "
            "listed as a comment\n");
  const std::string start = "# quorvane -t 0\n# 10 \\{32}";
  EXPECT_EQ(r.out.substr(0, start.size()), start);
  for (std::size_t p = 0, e; p < r.out.size(); p = e + 1) {
    e = r.out.find('\n', p);
    EXPECT_EQ(r.out[p], '#');
    EXPECT_LT(e - p, 1100u);
  }
}

TEST(ListCli, TheLongestLineThatFits) {
  // "10 ", the quote, the spaces and \{32} for the last one: 2029 characters
  // with 2021 spaces, one too many with 2022.
  std::string fits = listtest::tap_of(record(10, "\"" + std::string(2021, ' ') + "\r"));
  test::result ok;
  EXPECT_EQ(test::to_hex(listtest::round_trip(fits, &ok)), test::to_hex(fits));
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out.size(), std::string("# quorvane -t 1\n").size() + 2029 + 1);
  test::result over = run_list({"-"}, listtest::tap_of(record(10, "\"" + std::string(2022, ' ') + "\r")));
  EXPECT_EQ(over.status, 0);
  EXPECT_NE(over.err.find("quorvane-list: <stdin>: warning: line 10: too long"), std::string::npos) << over.err;
}

TEST(ListCli, ABodyTooBigForTheEncoderIsACommentToo) {
  std::string body;
  for (int k = 0; k < 600; ++k) body += hex("31 0E 00 00 01 00 00");  // "1 1 1 ...": short text, long body
  test::result r = run_list({"-r", "-"}, record(10, body + "\r"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "quorvane-list: <stdin>: warning: line 10: its 4201 bytes are more than quorvane encodes in one line; "
            "listed as a comment\n");
  EXPECT_EQ(r.out.substr(0, 26), "# quorvane -t 0\n# 10 1 1 1");
}

TEST(ListCli, CommandLine) {
  const failing_case cases[] = {
      {"", {"-x", "f"}, "quorvane-list: unknown option -x; quorvane-list --help shows the usage\n", 2},
      {"", {"-p", "0", "f"}, "quorvane-list: -p takes a program number, 1 for the first, not \"0\"\n", 2},
      {"", {"-o"}, "quorvane-list: option -o takes an argument\n", 2},
      {"", {"/nonexistent/file"}, "quorvane-list: /nonexistent/file: No such file or directory\n", 2},
  };
  for (const auto& c : cases) {
    test::result r = run_list(c.options, c.input);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.status, c.status);
  }
  test::result none = run_list({});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("usage: quorvane-list"), std::string::npos);
  test::result help = run_list({"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: quorvane-list"), std::string::npos);
}

// The exit status tells whether the listing rebuilds the program exactly:
// forms kept through escapes are only noted (0), readable numbers and
// saved variables are lost (2).
// --exact: a listing that does not rebuild the program exactly is the
// input's fault (status 1); without it, the warnings and notes say so and
// the status is 0.
TEST(ListCli, ExitStatusSaysWhetherTheRebuildIsExact) {
  const std::string rom_tenth =
      record(10, hex("F1 61 3D 2E 31 0E 7D 4C CC CC CC 0D"));                   // LET a=.1, as the ROM stores it
  const std::string hidden = record(10, hex("EC 31 30 0E 00 00 14 00 00 0D"));  // GO TO 10 that goes to 20
  // LET o=1234 computing with 4112, LET red=0 with 209, as old programs hid them
  const std::string values =
      record(10, hex("F1 6F 3D 31 32 33 34 0E 00 00 10 10 00 3A F1 72 65 64 3D 30 0E 00 00 D1 00 00 0D"));
  // PRINT BIN 1 hiding the most that BIN digits give, and one more
  const std::string bin_most = record(10, hex("F5 C4 31 0E 00 00 FF FF 00 0D"));
  const std::string bin_past = record(10, hex("F5 C4 31 0E 91 00 00 00 00 0D"));
  struct status_case {
    std::string tape;
    std::vector<std::string> options;
    const char* listing;  // behind the options line
    const char* err;
    int status;
  };
  const status_case cases[] = {
      {tap_of(rom_tenth, "r"),
       {},
       R"(10 LET a=.\{49}\{14}\{125}\{76}\{204}\{204}\{204})"
       "\n",
       "quorvane-list: <stdin>: note: 1 number keeps the ROM's own rounding of its digits through escapes; -R lists it "
       "as digits alone\n",
       0},
      {tap_of(rom_tenth, "r"),
       {"-R"},
       "10 LET a=.1\n",
       "quorvane-list: <stdin>: note: 1 number is listed as digits alone; quorvane will store it with its exact "
       "rounding instead of the "
       "ROM's\n",
       1},
      {tap_of(hidden, "h"),
       {},
       R"(10 GO TO \{49}\{48}\{14}\{0}\{0}\{20}\{0}\{0})"
       "\n",
       "quorvane-list: <stdin>: note: line 10: a hidden number differs from its text `10'; kept as escapes\n",
       0},
      {tap_of(hidden, "h"),
       {"-R"},
       "10 GO TO 20\n",
       "quorvane-list: <stdin>: note: 1 number is listed as the value its hidden form holds, not as the digits the "
       "program shows\n",
       1},
      {tap_of(values, "v"),
       {},
       R"(10 LET o=\{49}\{50}\{51}\{52}\{14}\{0}\{0}\{16}\{16}\{0}: LET red=\{48}\{14}\{0}\{0}\{209}\{0}\{0})"
       "\n",
       "quorvane-list: <stdin>: note: line 10: a hidden number differs from its text `1234'; kept as escapes\n",
       0},
      {tap_of(values, "v"),
       {"-R"},
       "10 LET o=4112: LET red=209\n",
       "quorvane-list: <stdin>: note: 2 numbers are listed as the values their hidden forms hold, not as the digits "
       "the program shows\n",
       1},
      {tap_of(bin_most, "b"),
       {"-R"},
       "10 PRINT BIN 1111111111111111\n",
       "quorvane-list: <stdin>: note: 1 number is listed as the value its hidden form holds, not as the digits the "
       "program shows\n",
       1},
      {tap_of(bin_past, "b"),
       {"-R"},
       R"(10 PRINT BIN \{49}\{14}\{145}\{0}\{0}\{0}\{0})"
       "\n",
       "quorvane-list: <stdin>: note: line 10: a hidden number differs from its text `1'; kept as escapes\n",
       0},
      {tap_of(hello + hex("C1 03 00 79 65 73"), "s", 32768, hello.size()),
       {},
       "10 PRINT \"A\"\n",
       "quorvane-list: <stdin>: warning: the saved variables (6 bytes) are listed as comments; quorvane does not "
       "rebuild them\n",
       1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back("-");
    EXPECT_EQ(run_list(args, c.tape).status, 0) << c.err;
    args.insert(args.begin(), "--exact");
    test::result r = run_list(args, c.tape);
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1, std::strlen(c.listing)), c.listing);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status) << c.err;
    if (c.status == 0) {
      EXPECT_EQ(test::to_hex(listtest::round_trip(c.tape)), test::to_hex(c.tape)) << c.err;
    }
  }
}

// The options line is read by /bin/sh, which on Debian is dash: names with
// control codes, quotes and the bytes of the Spectrum's own characters come
// back as they were, and so does the whole tape.
TEST(ListCli, TapeNamesComeBackThroughSh) {
  const std::string names[] = {
      "a\x08"
      "b",
      "it's",
      "50%\x7F",
      "back\\sl\x01",
      "\x90\xFF",
      "tab\there",
      "a$b`c\"d",
      "\x0A"
      "x",
      " lead",
      "-n"};
  for (const std::string& name : names) {
    std::string tape = tap_of(hello, name);
    test::result listed;
    EXPECT_EQ(test::to_hex(listtest::round_trip(tape, &listed)), test::to_hex(tape)) << listed.out;
    EXPECT_EQ(listed.status, 0) << listed.err;
  }
  // A line feed at the end is what command substitution cannot keep.
  test::result lf = run_list({"-"}, tap_of(hello, "ends\n"));
  EXPECT_EQ(
      lf.err,
      "quorvane-list: <stdin>: warning: the tape name ends in a line feed, which no shell word gives back to -n\n");
  EXPECT_EQ(lf.status, 0);
}

}  // namespace
