// The file layer: a file replaced whole or not at all, links followed,
// the same file told by device and inode, and the messages of a failure.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/diag.h"
#include "io/files.h"
#include "io/program_io.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::temp_dir;
using test::write_file;

// These tests drive replace_file, same_file and program_io against real files, each test in a
// temp_dir of its own where it needs named files. After a replacement they look at the bytes and
// often at the list of names in the directory as well, since a temporary file left behind would
// show only there. This text stands for the old content and tape for the new, so a comparison
// tells at once which of the two a file holds.
const std::string earlier = "an earlier file, which must survive\n";
// Its 200 bytes are more than the limit of 64 used below, so the write is stopped after it has
// begun to fit.
const std::string tape(200, 'T');

// Directory iteration has no fixed order, so the names are sorted before they are compared. Links
// and subdirectories are listed too.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// replace_file in a child whose files may grow to no more than limit
// bytes, with the signal of the limit ignored, as `prlimit --fsize` and
// `trap '' XFSZ` make it; returns the child's write_result.error.
int replace_under_size_limit(const fs::path& name, rlim_t limit) {
  // The limit and the ignored signal belong to the process, and an unprivileged process cannot
  // raise a hard limit again, so both are set in a child and the test runner keeps its own.
  pid_t child = fork();
  if (child == 0) {
    // By default SIGXFSZ ends the process; ignored, the write returns EFBIG instead, and
    // replace_file has an error to handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    // _exit skips the exit handlers and stream buffers copied from the parent, which could
    // otherwise print its pending output twice. The error travels as the exit status, which keeps
    // just the low eight bits; EFBIG fits.
    _exit(quorvane::io::replace_file(name.string(), tape).error);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which equals no errno value.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReplaceFile, AWriteCutShortLeavesTheEarlierFileAndNoTemporaryFile) {
  temp_dir dir;
  write_file(dir / "earlier.tap", earlier);
  EXPECT_EQ(replace_under_size_limit(dir / "earlier.tap", 64), EFBIG);
  EXPECT_EQ(read_file(dir / "earlier.tap"), earlier);
  // Here there was no earlier file, so the failure must leave neither new.tap nor a temporary
  // file; the list of names below checks both runs.
  EXPECT_EQ(replace_under_size_limit(dir / "new.tap", 64), EFBIG);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"earlier.tap"});
}

TEST(ReplaceFile, ReplacesTheFileWholeAndKeepsItsMode) {
  temp_dir dir;
  write_file(dir / "out.tap", earlier);
  // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so a mode that was
  // not carried over would show.
  fs::permissions(dir / "out.tap", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  quorvane::io::write_result r = quorvane::io::replace_file((dir / "out.tap").string(), tape);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(read_file(dir / "out.tap"), tape);
  EXPECT_EQ(fs::status(dir / "out.tap").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"out.tap"});
}

// Every bit of the mode survives the replacement: the execute bits of a
// script (quorvane-tape -x writes rebuild.sh), set-user-ID, set-group-ID.
TEST(ReplaceFile, KeepsEveryBitOfTheMode) {
  for (mode_t mode : {0600, 0755, 0711, 04750, 02755}) {
    SCOPED_TRACE(mode);
    temp_dir dir;
    std::string name = (dir / "out").string();
    write_file(name, earlier);
    // Set after the file is written, because a write can clear the set-user-ID and set-group-ID
    // bits.
    ASSERT_EQ(chmod(name.c_str(), mode), 0);
    EXPECT_EQ(quorvane::io::replace_file(name, tape).error, 0);
    struct stat st {};
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    // st_mode also holds the file type; the mask keeps the permission and set-ID bits.
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(read_file(name), tape);
  }
}

TEST(ReplaceFile, ALinkStaysALinkAndTheFileItNamesIsWritten) {
  temp_dir dir;
  fs::create_directory(dir / "sub");
  write_file(dir / "sub" / "target.tap", earlier);
  // A relative target is resolved from the directory of the link, not from the current one. The
  // second link names a file that does not exist yet, and writing through it must create that file
  // in sub.
  fs::create_symlink("sub/target.tap", dir / "link.tap");
  fs::create_symlink("sub/missing.tap", dir / "dangling.tap");
  EXPECT_EQ(quorvane::io::replace_file((dir / "link.tap").string(), tape).error, 0);
  EXPECT_EQ(quorvane::io::replace_file((dir / "dangling.tap").string(), "new").error, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "link.tap"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.tap"));
  EXPECT_EQ(read_file(dir / "sub" / "target.tap"), tape);
  EXPECT_EQ(read_file(dir / "sub" / "missing.tap"), "new");
  EXPECT_EQ(names_in(dir / "sub"), (std::vector<std::string>{"missing.tap", "target.tap"}));
}

TEST(ReplaceFile, AnOpenFileNamedThroughProcIsWrittenInPlace) {
  // /proc/self/fd/N of a file without a name: there is nowhere to put a
  // temporary file, and the open file is what the name means.
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::string name = "/proc/self/fd/" + std::to_string(fileno(f));
  EXPECT_EQ(quorvane::io::replace_file(name, tape).error, 0);
  // On Linux, opening the /proc name again starts at offset 0, so the whole content is read
  // whatever the position of f.
  EXPECT_EQ(read_file(name), tape);
  std::fclose(f);
}

TEST(ReplaceFile, ANameOfTheLongestLengthHasItsTemporaryFileToo) {
  temp_dir dir;
  // 255 bytes is the usual limit of a file name on Linux, so a temporary name made by adding to
  // this one would be refused as too long.
  std::string longest(255, 'n');
  write_file(dir / longest, earlier);
  EXPECT_EQ(quorvane::io::replace_file((dir / longest).string(), tape).error, 0);
  EXPECT_EQ(read_file(dir / longest), tape);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{longest});
}

TEST(ReplaceFile, AFailureBeforeAnyWriteIsNotOpened) {
  temp_dir dir;
  quorvane::io::write_result r = quorvane::io::replace_file((dir / "missing" / "out.tap").string(), tape);
  EXPECT_EQ(r.error, ENOENT);
  // opened is false when the failure came before the output was opened. For the empty name just
  // this flag is checked, not the error.
  EXPECT_FALSE(r.opened);
  r = quorvane::io::replace_file("", tape);
  EXPECT_FALSE(r.opened);
}

TEST(SameFile, ByDeviceAndInodeThroughLinks) {
  temp_dir dir;
  write_file(dir / "in.bas", "10 PRINT 1\n");
  // The same bytes as in.bas, so a comparison by content would wrongly find them equal.
  write_file(dir / "other.bas", "10 PRINT 1\n");
  fs::create_symlink("in.bas", dir / "soft.bas");
  fs::create_hard_link(dir / "in.bas", dir / "hard.bas");
  std::string in = (dir / "in.bas").string();
  EXPECT_TRUE(quorvane::io::same_file(in, (dir / "soft.bas").string()));
  EXPECT_TRUE(quorvane::io::same_file(in, (dir / "hard.bas").string()));
  EXPECT_TRUE(quorvane::io::same_file(in, (dir.path / "." / "in.bas").string()));
  EXPECT_FALSE(quorvane::io::same_file(in, (dir / "other.bas").string()));
  // A name that cannot be looked up counts as a different file, not as an error.
  EXPECT_FALSE(quorvane::io::same_file(in, (dir / "missing.bas").string()));
  std::FILE* f = std::fopen(in.c_str(), "r");
  EXPECT_TRUE(quorvane::io::same_file(f, (dir / "soft.bas").string()));
  EXPECT_FALSE(quorvane::io::same_file(f, (dir / "other.bas").string()));
  std::fclose(f);
}

// What program_io says when a file fails: the name and the reason.
std::string failure_of(auto call) {
  try {
    call();
  } catch (const quorvane::fatal_error& e) {
    return e.what();
  }
  // Matches no expected message, so a call that should have failed and did not is caught by the
  // comparison.
  return "(no failure)";
}

TEST(ProgramIo, ReadsAndWritesOrSaysWhichFileFailedAndWhy) {
  temp_dir dir;
  quorvane::io::program_io io;
  std::string missing = (dir / "missing" / "x").string();
  EXPECT_EQ(failure_of([&] { io.read(missing); }), missing + ": No such file or directory\n");
  EXPECT_EQ(failure_of([&] { io.write(missing, "x"); }), missing + ": No such file or directory\n");
  // On Linux a directory can be opened for reading and the read then fails, so this covers an
  // error that comes after the open.
  EXPECT_EQ(failure_of([&] { io.read(dir.path.string()); }), dir.path.string() + ": Is a directory\n");
  // Writes to /dev/full fail with ENOSPC. A single byte may wait in the stream's buffer until a
  // flush, so the failure must be noticed there too.
  std::FILE* full = std::fopen("/dev/full", "w");
  quorvane::io::program_io to_full{stdin, full, stderr};
  EXPECT_EQ(failure_of([&] { to_full.write("-", "x"); }), "<stdout>: No space left on device\n");
  std::fclose(full);
  io.write((dir / "a").string(), "bytes");
  std::vector<unsigned char> bytes = io.read((dir / "a").string());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "bytes");
}

}  // namespace
