#include "list/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/diag.h"
#include "io/files.h"

namespace quorvane::list {
namespace {

[[noreturn]] void fail_open(const std::string& name, int error) {
  fatal("Couldn't open output file \"%s\": %s.\n", name.c_str(), std::strerror(error));
}

[[noreturn]] void write_failed(const std::string& name, int error) {
  if (name == "-") fatal("Couldn't write the listing to standard output: %s.\n", std::strerror(error));
  fatal("Couldn't write output file \"%s\": %s.\n", name.c_str(), std::strerror(error));
}

}  // namespace

std::vector<unsigned char> read_input(const std::string& name, io::program_io& io) {
  std::FILE* f = io.open(name);
  if (!f) fatal("Couldn't open \"%s\" input file.\n", name.c_str());
  std::vector<unsigned char> bytes;
  bool failed = io::read_all(f, bytes) != 0;
  io::close_read(f, io.in);
  if (failed) fatal("Couldn't read \"%s\".\n", name.c_str());
  return bytes;
}

void write_output(const std::string& name, std::string_view text, const io::program_io& io) {
  io.refuse_over_input(name);
  io::write_result r = name == "-" ? io::write_stream(io.out, text) : io::replace_file(name, text);
  if (!r.opened) fail_open(name, r.error);
  if (r.error) write_failed(name, r.error);
}

}  // namespace quorvane::list
