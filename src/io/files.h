// The file layer: every program reads and writes its files through here.
// A file is read whole; a file is written so that a failed run never
// leaves a part of it behind.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::io {

/// What became of a write: error 0, or the errno of the first failure;
/// opened false when the failure came before the file could be made.
struct write_result {
  int error = 0;
  bool opened = true;
};

/// Appends the rest of f to bytes; 0, or the errno of a failed read.  With
/// a limit, no more than that many bytes are appended and EFBIG says that
/// there were more (a device that never ends, /dev/zero, is read no
/// further).
int read_all(std::FILE* f, std::vector<unsigned char>& bytes, std::size_t limit = SIZE_MAX);

/// Writes bytes to an open stream (standard output) and flushes it; it
/// stays open.
write_result write_stream(std::FILE* f, std::string_view bytes);

/// Replaces the file with bytes, never leaving a part of them: they go to
/// a temporary file beside it (with its mode), renamed over it when every
/// write and the close have succeeded; the file as it was survives any
/// failure, and a failed new file leaves nothing behind.  A link is
/// followed, so that the file it names is replaced; a device or a pipe is
/// written in place.  A file that exists but may not be written is
/// refused (opened false), as opening it would be.
write_result replace_file(const std::string& name, std::string_view bytes);

/// Opens the file to be read as a stream; "-" is standard_input itself.
/// nullptr, with errno set, when it cannot be opened.
std::FILE* open_read(const std::string& name, std::FILE* standard_input);

/// Closes a stream that open_read opened; standard input stays open.
void close_read(std::FILE* f, std::FILE* standard_input);

/// All of in copied into a temporary file, rewound, for a reader that goes
/// over its input twice (standard input cannot be sought back); nullptr
/// when the copy fails.
std::FILE* seekable_copy(std::FILE* in);

/// Whether the open stream is a directory: fopen opens one for reading,
/// and only the reads fail.
bool is_directory(std::FILE* f);

/// A file by device and inode: the same whatever name or link reaches it.
struct file_id {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const file_id&) const = default;
};

/// The file a name stands for, links followed; none when there is none.
std::optional<file_id> id_of(const std::string& name);
/// The file an open stream reads; none for a stream in memory.
std::optional<file_id> id_of(std::FILE* f);

/// The files a run has read, by device and inode, so that no output of the
/// run goes over one of them under whatever name.  program_io owns one per
/// run; nothing of it is global.
class read_files {
 public:
  void add(const file_id& id);
  /// The file of that name (links followed), when it is a file: a device
  /// or a pipe is no file to keep.
  void add(const std::string& name);
  /// The file the open stream reads, when it is a file (standard input
  /// redirected from one); nothing for a stream in memory.
  void add(std::FILE* f);
  /// Whether writing the file of that name would write over one of them.
  bool holds(const std::string& name) const;
  bool holds(const file_id& id) const;

 private:
  std::vector<file_id> ids_;
};

/// Whether the two names are one file (device and inode, links followed).
bool same_file(const std::string& a, const std::string& b);
/// Whether the open stream (standard input) is the file of that name.
bool same_file(std::FILE* f, const std::string& name);

}  // namespace quorvane::io
