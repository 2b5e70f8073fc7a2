#include "tapebuilder/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tapebuilder/failure.h"

namespace quorvane::tapebuilder {
namespace {

[[noreturn]] void fail_on(const std::string& path, int err) { fail(path + ": " + std::strerror(err)); }

}  // namespace

std::vector<unsigned char> read_file(const std::string& path) {
  std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) fail_on(path, errno);
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  int err = std::ferror(f) ? errno : 0;
  if (f != stdin) std::fclose(f);
  if (err) fail_on(path, err);
  return bytes;
}

static void write_stdout(const std::vector<unsigned char>& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
    fail_on("standard output", errno);
}

// A file of our own beside path, created with the mode of the file it
// replaces, or else with what the umask gives an ordinary file; the name
// carries the process id, and a number when a file of that name is there.
static int create_beside(const std::string& path, const struct stat* existing, std::string& temp) {
  for (int k = 0;; ++k) {
    temp = path;
    temp.append(".").append(std::to_string(::getpid()));
    if (k) temp.append(".").append(std::to_string(k));
    temp.append(".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 && existing) ::fchmod(fd, existing->st_mode & 07777);
    if (fd >= 0 || errno != EEXIST || k == 100) return fd;
  }
}

static int write_all(int fd, const std::vector<unsigned char>& bytes) {
  const unsigned char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno != EINTR) return errno;
    if (n > 0) at += n, left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// A device or a pipe is written where it is: renaming a file over it would
// put a file in its place.
static void write_in_place(const std::string& path, const std::vector<unsigned char>& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) fail_on(path, errno);
  int err = write_all(fd, bytes);
  if (::close(fd) != 0 && !err) err = errno;
  if (err) fail_on(path, err);
}

void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  if (path == "-") return write_stdout(bytes);
  struct stat st;
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return write_in_place(path, bytes);
  std::string temp;
  int fd = create_beside(path, exists ? &st : nullptr, temp);
  if (fd < 0) fail_on(path, errno);
  int err = write_all(fd, bytes);
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    std::remove(temp.c_str());
    fail_on(path, err);
  }
}

}  // namespace quorvane::tapebuilder
