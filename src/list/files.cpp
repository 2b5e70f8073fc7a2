#include "list/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

std::vector<unsigned char> read_input(const std::string& name) {
  std::FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!f) fatal("Couldn't open \"%s\" input file.\n", name.c_str());
  std::vector<unsigned char> bytes;
  bool failed = io::read_all(f, bytes) != 0;
  if (f != stdin) std::fclose(f);
  if (failed) fatal("Couldn't read \"%s\".\n", name.c_str());
  return bytes;
}

void write_output(const std::string& name, std::string_view text) {
  io::write_result r = name == "-" ? io::write_stream(stdout, text) : io::replace_file(name, text);
  if (!r.opened) fail_open(name, r.error);
  if (r.error) write_failed(name, r.error);
}

void refuse_input_as_output(const std::string& input, const std::string& output) {
  if (input == "-" || output == "-") return;
  std::error_code ec;
  if (std::filesystem::equivalent(input, output, ec))
    fatal("The output file \"%s\" is the input file; it is left as it is.\n", output.c_str());
}

}  // namespace quorvane::list
