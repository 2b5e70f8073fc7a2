// Faults of the environment and of the input, through the real binary.
// Every one must end the run with its own message and status 1, and must
// leave no output behind: no file where there was none, and an earlier
// file of the same name exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/convert.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using test::feed;
using test::read_file;
using test::result;
using test::run_program;
using test::run_quorvane;
using test::temp_dir;
using test::write_file;

const std::string earlier = "an earlier tape, which must survive\n";

void expect_no_output(const fs::path& out, bool existed) {
  if (existed)
    EXPECT_EQ(read_file(out), earlier) << out << " was changed";
  else
    EXPECT_FALSE(fs::exists(out)) << out << " was created";
}

// Runs with the options, then "-o out" and the input word, twice: with no
// file at out and with an earlier one there.  Both runs must be refused
// with the message and leave out as it was.
void expect_refused(const std::vector<std::string>& options, const std::string& input_word, const std::string& message,
                    const std::string& stdin_data = {}, feed how = feed::file) {
  temp_dir dir;
  for (bool existed : {false, true}) {
    fs::path out = dir / (existed ? "earlier.tap" : "new.tap");
    if (existed) write_file(out, earlier);
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-o", out.string(), input_word});
    result r = run_quorvane(args, stdin_data, how);
    EXPECT_EQ(r.status, 1) << (existed ? "earlier file" : "no file");
    EXPECT_EQ(r.err, message) << (existed ? "earlier file" : "no file");
    EXPECT_EQ(r.out, "");
    expect_no_output(out, existed);
  }
}

using test::listing_of_image_size;

struct input_fault {
  const char* name;
  std::string listing;
  std::vector<std::string> options;
  std::string message;
};

class InputFault : public testing::TestWithParam<input_fault> {};

TEST_P(InputFault, IsRefusedWithoutOutput) {
  const input_fault& f = GetParam();
  temp_dir dir;
  fs::path in = dir / "in.bas";
  write_file(in, f.listing);
  expect_refused(f.options, in.string(), f.message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InputFault,
    testing::Values(
        input_fault{
            "nul_byte", std::string("10 PRINT 1\n20 PRINT \"a\0b\"\n30 STOP\n", 31), {}, "line 2: NUL byte in line\n"},
        input_fault{"nul_byte_labels_mode", std::string("PRINT 1\n\0\n", 10), {"-l"}, "line 2: NUL byte in line\n"},
        input_fault{"ends_inside_continuation",
                    "10 PRINT 1\n20 PRINT \\\n",
                    {},
                    "line 2: input ends inside a continued line\n"},
        input_fault{"ends_inside_second_continuation",
                    "10 PRINT \\\n1;\\\n",
                    {},
                    "line 2: input ends inside a continued line\n"},
        input_fault{"ends_inside_continuation_labels_mode",
                    "@a: PRINT \\\n",
                    {"-l"},
                    "line 1: input ends inside a continued line\n"},
        input_fault{"program_one_byte_too_big", listing_of_image_size(1), {"-t", "0"}, "program too big!\n"},
        input_fault{"program_one_byte_too_big_tap", listing_of_image_size(1), {"-t", "1"}, "program too big!\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Faults, HundredMegabyteLine) {
  temp_dir dir;
  fs::path in = dir / "in.bas";
  write_file(in, "10 PRINT \"" + std::string(100u << 20, 'x') + "\"\n20 STOP\n");
  expect_refused({}, in.string(), "line 1: line too big for input buffer\n");
}

TEST(Faults, HundredMegabyteLineAfterOthers) {
  // The line counter still counts the lines before the huge one.
  temp_dir dir;
  fs::path in = dir / "in.bas";
  write_file(in, "# comment\n10 PRINT\n\n" + std::string(100u << 20, '2') + "\n");
  expect_refused({}, in.string(), "line 4: line too big for input buffer\n");
}

TEST(Faults, LabelsModeOnAPipe) {
  // The whole first pass succeeds; only going back for the second fails.
  const std::string listing = "@top: PRINT 1\nGO TO @top\n";
  expect_refused({"-l"}, "-", "Need seekable input for label support\n", listing, feed::pipe);
  // An error of the first pass comes before the pipe is found out.
  expect_refused({"-l"}, "-", "line 1: incomplete token definition\n", "@x PRINT\n", feed::pipe);
  // The same listing from a file on standard input, which seeks, converts:
  // 10 PRINT 1, 12 GO TO 10.
  result r = run_quorvane({"-l", "-t", "0", "-o", "-", "-"}, listing, feed::file);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::to_hex(r.out), "00 0A 09 00 F5 31 0E 00 00 01 00 00 0D 00 0C 0A 00 EC 31 30 0E 00 00 0A 00 00 0D");
  EXPECT_EQ(r.err, "\"-\" : Compiled.\n");
}

TEST(Faults, InputThatIsADirectory) {
  temp_dir dir;
  fs::create_directory(dir / "listing.bas");
  std::string name = (dir / "listing.bas").string();
  expect_refused({}, name, "[Aborted] Couldn't read \"" + name + "\" input file.\n");
  expect_refused({"-l"}, name, "[Aborted] Couldn't read \"" + name + "\" input file.\n");
}

// Output that cannot be written: no "Compiled" message, status 1, and no
// file left behind.
struct output_fault {
  const char* name;
  std::string command;  // a shell command; OUT is the test's directory
  std::string message;
};

class OutputFault : public testing::TestWithParam<output_fault> {};

TEST_P(OutputFault, IsAnErrorNotACompiledTape) {
  temp_dir dir;
  std::string command = GetParam().command;
  for (std::size_t at; (at = command.find("OUT")) != std::string::npos;) command.replace(at, 3, dir.path.string());
  result r = run_program("/bin/sh", {"-c", std::string(QUORVANE_BIN) + " " + command}, "10 PRINT 1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, GetParam().message);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(fs::is_empty(dir.path)) << "something was left in the directory";
}

INSTANTIATE_TEST_SUITE_P(Faults, OutputFault,
                         testing::Values(output_fault{"full_device", "-o /dev/full -", "Couldn't write output file.\n"},
                                         output_fault{"standard_output_on_a_full_device", "-o - - >/dev/full",
                                                      "Couldn't write output file.\n"},
                                         output_fault{"missing_directory", "-o OUT/missing/out.tap -",
                                                      "Couldn't open output file.\n"},
                                         output_fault{"empty_name", "-o '' -", "Couldn't open output file.\n"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A write cut short (here by the file size limit, as by a full disk)
// leaves an earlier file of the name as it was, and neither a part of the
// new file nor the temporary file behind it.  The limit lets the message
// through but not the tape.
TEST(Faults, AWriteCutShortKeepsTheEarlierFile) {
  temp_dir dir;
  std::string listing;
  for (int n = 10; n <= 100; n += 10) listing += std::to_string(n) + " PRINT \"a line of the program\"\n";
  for (bool existed : {false, true}) {
    fs::path out = dir / (existed ? "earlier.tap" : "new.tap");
    if (existed) write_file(out, earlier);
    result r = run_program(
        "/bin/sh", {"-c", "trap '' XFSZ; exec prlimit --fsize=100 \"$0\" -o \"$1\" -", QUORVANE_BIN, out.string()},
        listing);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Couldn't write output file.\n");
    EXPECT_EQ(r.out, "");
    expect_no_output(out, existed);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, existed ? std::vector<std::string>{"earlier.tap"} : std::vector<std::string>{});
  }
}

// An output file that is the input file would replace the listing with its
// tape: refused, by device and inode, whatever name leads to it.
TEST(Faults, AnOutputFileThatIsTheInputIsRefused) {
  temp_dir dir;
  const std::string listing = "10 PRINT \"keep me\"\n";
  write_file(dir / "prog.bas", listing);
  fs::create_symlink("prog.bas", dir / "soft.bas");
  fs::create_hard_link(dir / "prog.bas", dir / "hard.bas");
  const std::pair<std::string, std::string> cases[] = {
      {"-o prog.bas prog.bas", "prog.bas"},
      {"-o soft.bas prog.bas", "soft.bas"},
      {"-o prog.bas soft.bas", "prog.bas"},
      {"-o hard.bas prog.bas", "hard.bas"},
      {"-o ./prog.bas prog.bas", "./prog.bas"},
      {"-l -o prog.bas - <prog.bas", "prog.bas"},
      {"-r -n x -o soft.bas - <hard.bas", "soft.bas"},
  };
  for (const auto& [command, name] : cases) {
    result r = run_program("/bin/sh",
                           {"-c", "cd \"$0\" && exec " + std::string(QUORVANE_BIN) + " " + command, dir.path.string()});
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_EQ(r.err, "The output file \"" + name + "\" is the input file; it is left as it is.\n") << command;
    EXPECT_EQ(r.out, "") << command;
    EXPECT_EQ(read_file(dir / "prog.bas"), listing) << command;
    EXPECT_TRUE(fs::is_symlink(dir / "soft.bas")) << command;
    EXPECT_EQ(fs::hard_link_count(dir / "prog.bas"), 2u) << command;
  }
  // Another file of the same text is no reason to refuse.
  write_file(dir / "copy.bas", listing);
  result r = run_program(
      "/bin/sh", {"-c", "cd \"$0\" && exec " + std::string(QUORVANE_BIN) + " -o copy.bas prog.bas", dir.path.string()});
  EXPECT_EQ(r.status, 0) << r.err;
}

// Permission faults need a user whom the permissions stop.  As root the
// binary runs as nobody, from a copy that nobody may execute.
class PermissionFault : public testing::Test {
 protected:
  temp_dir dir;
  fs::path bin;
  std::vector<std::string> prefix;  // the command that drops root, if any

  void SetUp() override {
    fs::permissions(dir.path, fs::perms::all);  // nobody creates files here
    if (geteuid() != 0) {
      bin = QUORVANE_BIN;
      return;
    }
    if (fs::exists("/usr/bin/setpriv"))
      prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    else if (fs::exists("/usr/sbin/runuser"))
      prefix = {"/usr/sbin/runuser", "-u", "nobody", "--"};
    else
      GTEST_SKIP() << "running as root without setpriv or runuser: permission faults not tested";
    bin = dir / "quorvane";
    fs::copy_file(QUORVANE_BIN, bin);
    fs::permissions(bin, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
  }

  result run(const std::vector<std::string>& args, const std::string& input = {}) {
    if (prefix.empty()) return run_program(bin.string(), args, input);
    std::vector<std::string> all(prefix.begin() + 1, prefix.end());
    all.push_back(bin.string());
    all.insert(all.end(), args.begin(), args.end());
    return run_program(prefix[0], all, input);
  }
};

TEST_F(PermissionFault, OutputIntoADirectoryWithoutWritePermission) {
  fs::path ro = dir / "ro";
  fs::create_directory(ro);
  write_file(ro / "earlier.tap", earlier);
  fs::permissions(ro / "earlier.tap", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec);
  for (bool existed : {false, true}) {
    fs::path out = ro / (existed ? "earlier.tap" : "new.tap");
    result r = run({"-o", out.string(), "-"}, "10 PRINT 1\n");
    EXPECT_EQ(r.status, 1) << out;
    EXPECT_EQ(r.err, "Couldn't open output file.\n") << out;
    EXPECT_EQ(r.out, "");
    expect_no_output(out, existed);
  }
  fs::permissions(ro, fs::perms::owner_all, fs::perm_options::add);  // so that it can be removed
}

// A file the user may not write is not replaced, though the directory
// would allow a new file in its place.
TEST_F(PermissionFault, AReadOnlyOutputFileInAWritableDirectory) {
  fs::path rw = dir / "rw";
  fs::create_directory(rw);
  fs::permissions(rw, fs::perms::all);
  write_file(rw / "earlier.tap", earlier);
  fs::permissions(rw / "earlier.tap", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  result r = run({"-o", (rw / "earlier.tap").string(), "-"}, "10 PRINT 1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Couldn't open output file.\n");
  expect_no_output(rw / "earlier.tap", true);
  EXPECT_EQ(std::distance(fs::directory_iterator(rw), fs::directory_iterator()), 1);
}

TEST_F(PermissionFault, UnreadableInput) {
  fs::path in = dir / "secret.bas";
  write_file(in, "10 PRINT 1\n");
  fs::permissions(in, fs::perms::none);
  if (geteuid() == 0) fs::permissions(in, fs::perms::owner_read);  // root's, not nobody's
  write_file(dir / "earlier.tap", earlier);
  fs::permissions(dir / "earlier.tap", fs::perms::all);
  for (bool existed : {false, true}) {
    fs::path out = dir / (existed ? "earlier.tap" : "new.tap");
    result r = run({"-o", out.string(), in.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "[Aborted] Couldn't open \"" + in.string() + "\" input file.\n");
    EXPECT_EQ(r.out, "");
    expect_no_output(out, existed);
  }
}

TEST_F(PermissionFault, TheUserCanConvertAtAll) {
  // Without this, the faults above could pass for the wrong reason.
  fs::path out = dir / "ok.tap";
  result r = run({"-o", out.string(), "-"}, "10 PRINT 1\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(out));
}

}  // namespace
