#include "io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace quorvane::io {
namespace {

// Writes all of bytes to f and flushes it; returns 0 or the errno of the
// first failure.
int write_all(std::FILE* f, std::string_view bytes) {
  errno = 0;
  // An empty file is no write at all (and its bytes may have no address).
  bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (!written || std::fflush(f) != 0) return errno ? errno : EIO;
  return 0;
}

int write_and_close(std::FILE* f, std::string_view bytes) {
  int error = write_all(f, bytes);
  if (std::fclose(f) != 0 && !error) error = errno ? errno : EIO;
  return error;
}

// A new file beside target, made with the target's mode when it has one
// (else the usual 0666 less the umask).  Returns its descriptor, -1 with
// errno set on failure.
int create_beside(const std::string& target, const struct stat* existing, std::string& temp) {
  // ".NAME.PID.N" in the target's directory: hidden, and unique to the run;
  // NAME cut short so that a name of the longest length still has one.
  std::filesystem::path t(target);
  std::string hidden = std::string(".").append(t.filename().string().substr(0, 200));
  hidden.append(".").append(std::to_string(getpid()));
  std::string stem = (t.parent_path() / hidden).string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = stem;
    temp.append(".").append(std::to_string(attempt));
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (existing) {
        // The file keeps its mode, and its owner where we may give it (root
        // replacing a user's file).
        if (fchown(fd, existing->st_uid, existing->st_gid) != 0) errno = 0;
        fchmod(fd, existing->st_mode & 07777);
      }
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

write_result write_in_place(const std::string& name, std::string_view bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return {errno, false};
  return {write_and_close(f, bytes)};
}

// The file a name stands for, its links followed, even to a file not yet
// there: writing through a link writes the file it names.
std::string followed(const std::string& name) {
  std::filesystem::path p(name);
  std::error_code ec;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(p, ec); ++hops) {
    std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p.string();
}

}  // namespace

int read_all(std::FILE* f, std::vector<unsigned char>& bytes, std::size_t limit) {
  // Read straight into the vector, a file in one go: its size and one byte
  // more, where a short read says the end has come.  One byte past the
  // limit is read, to tell a file of the limit from a longer one.
  std::size_t want = 65536;
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    want = static_cast<std::size_t>(st.st_size) + 1;
  std::size_t start = bytes.size();
  std::size_t most = limit == SIZE_MAX ? SIZE_MAX : limit + 1;
  errno = 0;
  for (std::size_t size = bytes.size();; want = size) {
    want = std::min(want, most - (size - start));
    bytes.resize(size + want);
    std::size_t n = std::fread(bytes.data() + size, 1, want, f);
    size += n;
    if (n < want || size - start == most) {
      bytes.resize(size);
      break;
    }
  }
  if (std::ferror(f)) return errno ? errno : EIO;
  if (bytes.size() - start > limit) {
    bytes.resize(start + limit);
    return EFBIG;
  }
  return 0;
}

write_result write_stream(std::FILE* f, std::string_view bytes) { return {write_all(f, bytes)}; }

write_result replace_file(const std::string& name, std::string_view bytes) {
  if (name.empty()) return {ENOENT, false};
  struct stat st;
  bool exists = stat(name.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return write_in_place(name, bytes);
  // A link is followed, so that the file it names is replaced, not the link.
  std::string target = followed(name);
  if (exists) {
    // A link of /proc (/dev/stdout, /proc/self/fd/N) names an open file,
    // which may have no name of its own: it is written in place.
    struct stat at;
    if (stat(target.c_str(), &at) != 0 || at.st_dev != st.st_dev || at.st_ino != st.st_ino)
      return write_in_place(name, bytes);
    // A file that may not be written is not replaced either, though its
    // directory would allow the rename.
    int probe = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) return {errno, false};
    close(probe);
  }
  std::string temp;
  int fd = create_beside(target, exists ? &st : nullptr, temp);
  if (fd < 0) return {errno, false};
  std::FILE* f = fdopen(fd, "wb");
  int error = f ? write_and_close(f, bytes) : errno;
  if (!f) close(fd);
  if (!error && std::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error) unlink(temp.c_str());
  return {error};
}

std::optional<file_id> id_of(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return std::nullopt;
  return file_id{st.st_dev, st.st_ino};
}

std::optional<file_id> id_of(std::FILE* f) {
  struct stat st;
  int fd = fileno(f);  // -1 for a stream in memory
  if (fd < 0 || fstat(fd, &st) != 0) return std::nullopt;
  return file_id{st.st_dev, st.st_ino};
}

void read_files::add(const file_id& id) {
  if (!holds(id)) ids_.push_back(id);
}

// Only a file holds what was read: a device or a pipe (standard input
// from a terminal, /dev/null) may well be an output too.
void read_files::add(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) add(file_id{st.st_dev, st.st_ino});
}

void read_files::add(std::FILE* f) {
  struct stat st;
  int fd = fileno(f);  // -1 for a stream in memory
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) add(file_id{st.st_dev, st.st_ino});
}

bool read_files::holds(const file_id& id) const {
  for (const file_id& read : ids_)
    if (read == id) return true;
  return false;
}

bool read_files::holds(const std::string& name) const {
  std::optional<file_id> id = id_of(name);
  return id && holds(*id);
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool same_file(std::FILE* f, const std::string& name) {
  struct stat sf, sn;
  int fd = fileno(f);  // -1 for a stream in memory
  return fd >= 0 && fstat(fd, &sf) == 0 && stat(name.c_str(), &sn) == 0 && sf.st_dev == sn.st_dev &&
         sf.st_ino == sn.st_ino;
}

std::FILE* open_read(const std::string& name, std::FILE* standard_input) {
  return name == "-" ? standard_input : std::fopen(name.c_str(), "rb");
}

void close_read(std::FILE* f, std::FILE* standard_input) {
  if (f && f != standard_input) std::fclose(f);
}

std::FILE* seekable_copy(std::FILE* in) {
  std::FILE* copy = std::tmpfile();
  if (!copy) return nullptr;
  char chunk[65536];
  bool ok = true;
  for (std::size_t n; ok && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) ok = std::fwrite(chunk, 1, n, copy) == n;
  if (!ok || std::ferror(in)) {
    std::fclose(copy);
    return nullptr;
  }
  std::rewind(copy);
  return copy;
}

bool is_directory(std::FILE* f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace quorvane::io
