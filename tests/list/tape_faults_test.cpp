// quorvane-list on the files users really give it: outputs that cannot be
// written, data blocks longer than their header says, files that are no
// tape at all, and the command lines and tapes they trip on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "list_support.h"

namespace {

namespace fs = std::filesystem;
using listtest::record;
using listtest::run_list;
using listtest::tap_of;
using listtest::tzx_of;
using test::hex;

// The record is 9 bytes long: line number 10 and the body length in four bytes, then the five body
// bytes. That 9 comes back in the messages about header and data length further down, so a change
// to the body means a change to those texts.
const std::string hello = record(10, hex("F5 22 41 22 0D"));  // 10 PRINT "A"
// The name and start line come from tap_of(hello, "hello", 10), and -t 1 marks a TAP input. A TZX
// tape gives a first line without -t, and a raw image one with -t 0.
const std::string hello_listing = "# quorvane -n hello -a 10 -t 1\n10 PRINT \"A\"\n";

// The files in a directory, to see that nothing was left behind.
std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted; the lists the tests compare
  // with must be in sorted order too.
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the lister through sh, for what only a shell sets up: redirections,
// ignored signals, file size limits.  The lister is "$0" to the script.
test::result run_in_shell(const std::string& script) {
  // The first operand behind a -c script becomes its $0, so the lister's path reaches the script
  // as an argument and needs no quoting inside the text.
  return test::run_program("/bin/sh", {"-c", script, QUORVANE_LIST_BIN});
}

// The outputs fail at different moments: /dev/full can be opened and fails only when bytes are
// written, while the others give no file to write to at all. Each must end in the system's own
// error text, status 2 and nothing on standard output.
TEST(ListWrites, FailedWritesAreReportedAndLeaveNoFile) {
  test::temp_dir dir;
  test::write_file(dir / "in.tap", tap_of(hello, "hello", 10));
  const std::string in = (dir / "in.tap").string();
  fs::create_directory(dir / "sub");
  test::write_file(dir / "plain", "a file, not a directory");
  struct write_case {
    std::string output;
    std::string message;
  };
  std::vector<write_case> cases = {
      {"/dev/full", "quorvane-list: /dev/full: No space left on device\n"},
      {"", "quorvane-list: : No such file or directory\n"},
      {dir.path.string(), "quorvane-list: " + dir.path.string() + ": Is a directory\n"},
      {(dir / "missing/out.bas").string(),
       "quorvane-list: " + (dir / "missing/out.bas").string() + ": No such file or directory\n"},
      {(dir / "plain/out.bas").string(), "quorvane-list: " + (dir / "plain/out.bas").string() + ": Not a directory\n"},
  };
  // The superuser writes into any directory, whatever its mode says.
  if (geteuid() != 0) {
    // Read and search permission stay, write permission goes: the lister can reach sub but can
    // create no file in it, neither the output nor a temporary one.
    fs::permissions(dir / "sub", fs::perms::owner_read | fs::perms::owner_exec);
    cases.push_back(
        {(dir / "sub/out.bas").string(), "quorvane-list: " + (dir / "sub/out.bas").string() + ": Permission denied\n"});
  }
  for (const write_case& c : cases) {
    test::result r = run_list({"-o", c.output, in});
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "");
  }
  // Had a run left a file in sub, deleting it would need the write permission taken away above.
  fs::permissions(dir / "sub", fs::perms::owner_all);
  // The whole list of names is compared, so a leftover under any name shows up here, not just one
  // called out.bas.
  EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"in.tap", "plain", "sub"}));
  EXPECT_TRUE(fs::is_empty(dir / "sub"));

  // The shell opens /dev/full before the lister starts, so the lister knows no path and names
  // <stdout> instead. With exec the lister takes the shell's place, and its exit status is the one
  // seen here.
  test::result full = run_in_shell("exec \"$0\" '" + in + "' >/dev/full");
  EXPECT_EQ(full.err, "quorvane-list: <stdout>: No space left on device\n");
  EXPECT_EQ(full.status, 2);
}

TEST(ListWrites, AFileSystemThatFillsUpLeavesTheOldFileAsItWas) {
  // Longer than the 1 KB that the size limit lets through.
  std::string image;
  // Each body is 62 bytes, a REM token, 60 letters and the end of line, so 40 lines list to well
  // over 2400 characters. A listing below the limit would be written without any error and the
  // test would check nothing.
  for (int line = 1; line <= 40; ++line) image += record(line, "\xEA" + std::string(60, 'x') + "\r");
  test::temp_dir dir;
  test::write_file(dir / "in.tap", tap_of(image));
  test::write_file(dir / "out.bas", "the old listing\n");
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG, as a
  // write to a full disk fails with ENOSPC.
  test::result r = run_in_shell("trap '' XFSZ; ulimit -f 1; exec \"$0\" -o '" + (dir / "out.bas").string() + "' '" +
                                (dir / "in.tap").string() + "'");
  // An ignored signal and a file size limit both pass through exec, so they hold inside the
  // lister. Without the trap SIGXFSZ would kill it before it could report anything.
  EXPECT_EQ(r.err, "quorvane-list: " + (dir / "out.bas").string() + ": File too large\n");
  EXPECT_EQ(r.status, 2);
  // The old text can only survive if out.bas is not truncated before the new listing is completely
  // written. The next check sees to it that the unfinished new text is not left under another name
  // either.
  EXPECT_EQ(test::read_file(dir / "out.bas"), "the old listing\n");
  EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"in.tap", "out.bas"}));
}

TEST(ListWrites, AnOutputIsReplacedWholeKeepingItsModeAndLinks) {
  test::temp_dir dir;
  test::write_file(dir / "in.tap", tap_of(hello, "hello", 10));
  test::write_file(dir / "real.bas", "old");
  fs::permissions(dir / "real.bas", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A relative link target is resolved from the directory of the link, not from the working
  // directory, so this one leads to the real.bas beside it.
  fs::create_symlink("real.bas", dir / "link.bas");
  test::result r = run_list({"-o", (dir / "link.bas").string(), (dir / "in.tap").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Renaming a finished file onto link.bas itself would put a plain file in place of the link and
  // leave real.bas old. The link has to be followed first, and the file it leads to replaced.
  EXPECT_TRUE(fs::is_symlink(dir / "link.bas"));
  EXPECT_EQ(test::read_file(dir / "real.bas"), hello_listing);
  // The mask keeps only the read, write and execute bits. A replacement is a new file with a mode
  // of its own unless the old one is carried over, which is what 0640 is there to show.
  EXPECT_EQ(fs::status(dir / "real.bas").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"in.tap", "link.bas", "real.bas"}));
}

TEST(ListWrites, TheInputIsNeverTheOutput) {
  test::temp_dir dir;
  const std::string tape = tap_of(hello, "hello", 10);
  test::write_file(dir / "in.tap", tape);
  fs::create_hard_link(dir / "in.tap", dir / "same.tap");
  // Three ways to name one file: the same path, another spelling of it, and a hard link. Comparing
  // path strings would catch only the first; the hard link shares no name with the input, so the
  // files themselves must be compared.
  for (const fs::path& out : {dir / "in.tap", dir / "." / "in.tap", dir / "same.tap"}) {
    test::result r = run_list({"-o", out.string(), (dir / "in.tap").string()});
    EXPECT_EQ(r.err,
              "quorvane-list: The output file \"" + out.string() + "\" is the input file; it is left as it is.\n");
    EXPECT_EQ(r.status, 2);
    // Checked after every run, because an overwritten tape would also spoil the input of the next
    // one.
    EXPECT_EQ(test::read_file(dir / "in.tap"), tape);
  }
  // Standard input that is the file, too.
  std::string in = (dir / "in.tap").string();
  // Here $0 is the tape, not the lister as in run_in_shell. The input arrives as an open
  // descriptor without a name, so the check cannot rest on the input's path.
  test::result r = test::run_program("/bin/sh", {"-c", std::string(QUORVANE_LIST_BIN) + " -o \"$0\" - <\"$0\"", in});
  EXPECT_EQ(r.err, "quorvane-list: The output file \"" + in + "\" is the input file; it is left as it is.\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(test::read_file(dir / "in.tap"), tape);
}

// The Spectrum's loader reads as many bytes as the header gives and the
// checksum behind them; bytes after that on the tape are never loaded.
TEST(ListTapes, DataBlocksLongerThanTheirHeaderSays) {
  // The tape is 34 bytes: 21 for the header block with its length word, 2 for the length word of
  // the data block, and 11 for flag, 9 image bytes and checksum. The cuts at 21 and 23 leave out
  // the second length word, so that each case can put its own there.
  const std::string exact = tap_of(hello, "hello", 10);
  const std::string header = exact.substr(0, 21);
  const std::string data = exact.substr(23);  // flag, image, checksum
  struct long_case {
    std::string tape;
    const char* err;
    int status;
  };
  // The exact length word would be 0B 00, for 11 bytes; 0C and 0E count one and three extra. In
  // the third case the loader finds 00 where the checksum belongs, although 0x49 follows it. In
  // the last, FF 00 FF has a correct checksum, since FF xor 00 is FF, so the complaint must be
  // about the length.
  const long_case cases[] = {
      {header + hex("0C 00") + data + hex("00"),
       "quorvane-list: <stdin>: note: block 1: the data block of \"hello\" holds 1 byte more than its header says; "
       "the Spectrum loads the first 9, which are listed\n",
       0},
      {header + hex("0E 00") + data + hex("01 02 03"),
       "quorvane-list: <stdin>: note: block 1: the data block of \"hello\" holds 3 bytes more than its header says; "
       "the Spectrum loads the first 9, which are listed\n",
       0},
      // A checksum made over every byte of the block is not where the
      // loader looks for it, and the loader fails.
      {header + hex("0C 00") + data.substr(0, 10) + hex("00 49"),
       "quorvane-list: <stdin>: block 1: bad checksum (0x00 in the file, 0x49 computed)\n", 1},
      {header + hex("03 00 FF 00 FF"),
       "quorvane-list: <stdin>: block 1: program \"hello\" holds 1 byte, its header says 9\n", 1},
  };
  for (const long_case& c : cases) {
    test::result r = run_list({"-"}, c.tape);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status) << c.err;
    if (c.status != 0) continue;
    EXPECT_EQ(r.out, hello_listing);
    // The result is compared with the exact tape, not with c.tape: the extra bytes are not part of
    // the listing, so the rebuilt tape comes without them.
    std::string rebuilt = listtest::round_trip(c.tape);
    EXPECT_EQ(test::to_hex(rebuilt), test::to_hex(exact)) << "what the Spectrum loads comes back exactly";
  }
}

TEST(ListTapes, FilesThatAreNoTapeAndNoProgram) {
  struct input_case {
    std::string bytes;
    const char* err;  // what is said of the file, behind its name
  };
  const char* neither =
      "is neither a TAP or TZX tape nor a BASIC program image (-r reads it as a program image anyway)";
  const std::string tap = tap_of(hello, "hello", 10);
  // The short inputs sit on the border. 13 alone is half of the length word 13 00 and counts as no
  // tape, while both bytes make a TAP file whose block 0 lacks its 19 bytes. With 22 bytes the
  // header block is whole and one byte of the next length word is left.
  const input_case cases[] = {
      {"10 PRINT \"hello\"\n20 GO TO 10\n", neither},
      {hex("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 01 00"), neither},
      {hex("00 0A"), neither},
      {hex("13"), neither},
      {hello + "", nullptr},  // a raw program image is listed
      {"", "is empty: no tape and no program (-r lists it as an empty program image)"},
      {tap.substr(0, 2), "truncated TAP file: block 0 needs 19 bytes, 0 are left"},
      {tap.substr(0, 22), "truncated TAP file: block 1 has no complete length"},
  };
  test::temp_dir dir;
  const std::string in = (dir / "in").string();
  for (const input_case& c : cases) {
    test::write_file(in, c.bytes);
    test::result r = run_list({in});
    // A null err marks the input that must be listed; its first line then says -t 0, the raw form.
    if (!c.err) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, "# quorvane -t 0\n10 PRINT \"A\"\n");
      continue;
    }
    std::string want = "quorvane-list: " + in + ": " + c.err + "\n";
    EXPECT_EQ(r.err, want);
    EXPECT_EQ(r.status, 1) << want;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(run_list({"-"}, "").err,
            "quorvane-list: <stdin>: is empty: no tape and no program (-r lists it as an empty program image)\n");
  // -r takes any file for a program image.
  test::result empty = run_list({"-r", "-"}, "");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "# quorvane -t 0\n");
  test::result text = run_list({"-r", "-"}, "10 PRINT \"hello\"\n");
  EXPECT_EQ(text.status, 0);
  // Only the options line, 16 characters with its line end, is compared. What text turns into when
  // read as program lines is left open.
  EXPECT_EQ(text.out.substr(0, 16), "# quorvane -t 0\n");
}

TEST(ListTapes, ABlockOfAnotherKindBehindAProgramHeaderIsNamed) {
  std::string header = tap_of(hello, "hi").substr(0, 21);
  // The length field 0B 00 00 matches the 11 bytes of flag, image and checksum taken from the TAP
  // tape. The data itself is right, so the kind of block is the only reason to refuse it.
  std::string turbo = hex("11 78 08 9B 02 DF 02 57 03 AE 06 98 1F 08 E8 03 0B 00 00") + tap_of(hello, "hi").substr(23);
  std::string pure = hex("14 57 03 AE 06 08 E8 03 0B 00 00") + tap_of(hello, "hi").substr(23);
  test::result r = run_list({"-"}, tzx_of(header) + turbo);
  EXPECT_EQ(r.err,
            "quorvane-list: <stdin>: note: skipping TZX block 1 (ID 0x11, turbo speed data)\n"
            "quorvane-list: <stdin>: block 1: program \"hi\" is followed by a turbo speed data block (ID 0x11), not by "
            "a standard data block\n");
  EXPECT_EQ(r.status, 1);
  // Pauses and groups between header and data are stepped over; pure data is not.
  std::string between = hex("20 E8 03 21 01 67 22");
  EXPECT_EQ(run_list({"-"}, tzx_of(header) + between + pure).err,
            "quorvane-list: <stdin>: note: skipping 4 TZX blocks: 1 pause (ID 0x20), 1 group start (ID 0x21), 1 group "
            "end (ID 0x22), 1 pure data (ID 0x14)\n"
            "quorvane-list: <stdin>: block 4: program \"hi\" is followed by a pure data block (ID 0x14), not by a "
            "standard data block\n");
  // substr(21) keeps the data block with its length word, as tzx_of needs it, and substr(10) then
  // drops the second TZX preamble, which may stand only at the start of a file.
  test::result stepped = run_list({"-"}, tzx_of(header) + between + tzx_of(tap_of(hello, "hi").substr(21)).substr(10));
  EXPECT_EQ(stepped.status, 0) << stepped.err;
  EXPECT_EQ(stepped.out, "# quorvane -n hi\n10 PRINT \"A\"\n");
}

TEST(ListTapes, ManySkippedBlocksGiveOneNote) {
  std::string blocks;
  // Three blocks a round make 300. The note counts them by kind in the order in which the kinds
  // first appear, so group start comes before pause here.
  for (int k = 0; k < 100; ++k) blocks += hex("21 01 67") + hex("20 E8 03") + hex("22");
  test::result r = run_list({"-"}, tzx_of(tap_of(hello, "hi"), blocks));
  EXPECT_EQ(r.err,
            "quorvane-list: <stdin>: note: skipping 300 TZX blocks: 100 group start (ID 0x21), 100 pause (ID 0x20), "
            "100 group end (ID 0x22)\n");
  EXPECT_EQ(r.status, 0);
}

TEST(ListTapes, OptionsAfterTheFileAndNamesInTheMessage) {
  test::temp_dir dir;
  test::write_file(dir / "t.tap", tap_of(hello, "first", 10) + tap_of(record(5, hex("FB 0D")), "second\x08"));
  const std::string path = (dir / "t.tap").string();
  test::result second = run_list({path, "-p", "2"});
  EXPECT_EQ(second.status, 0) << second.err;
  // The text up to the first line end is the options line with the name in it; only the program
  // behind it is compared.
  EXPECT_EQ(second.out.substr(second.out.find('\n') + 1), "5 CLS\n");
  test::result none = run_list({"-n", "third", path});
  EXPECT_EQ(none.err, "quorvane-list: " + path +
                          ": no program named \"third\" on the tape, which holds \"first\", \"second\\{8}\"\n");
  EXPECT_EQ(none.status, 1);
  // Two short options in one argument, and no file: -h must be found behind -r, and the help goes
  // to standard output with status 0.
  test::result help = run_list({"-rh"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("quorvane-list: ", 0), 0u);
}

}  // namespace
