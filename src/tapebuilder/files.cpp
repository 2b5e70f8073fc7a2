#include "tapebuilder/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "io/files.h"
#include "tapebuilder/failure.h"

namespace quorvane::tapebuilder {
namespace {

[[noreturn]] void fail_on(const std::string& path, int err) { fail(path + ": " + std::strerror(err)); }

}  // namespace

std::vector<unsigned char> read_file(const std::string& path) {
  std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) fail_on(path, errno);
  std::vector<unsigned char> bytes;
  int err = io::read_all(f, bytes);
  if (f != stdin) std::fclose(f);
  if (err) fail_on(path, err);
  return bytes;
}

// A file is replaced whole through a temporary file
// beside it, a device or a pipe written in place.
void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (path == "-") {
    if (int err = io::write_stream(stdout, text).error) fail_on("standard output", err);
    return;
  }
  if (int err = io::replace_file(path, text).error) fail_on(path, err);
}

}  // namespace quorvane::tapebuilder
