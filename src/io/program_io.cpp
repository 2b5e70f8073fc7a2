#include "io/program_io.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "core/diag.h"
#include "io/files.h"

#ifndef QUORVANE_VERSION
#error "QUORVANE_VERSION is set by the build"
#endif

namespace quorvane::io {
namespace {

[[noreturn]] void fail_on(const std::string& name, int error) {
  throw fatal_error(name + ": " + std::strerror(error) + "\n");
}

}  // namespace

std::vector<unsigned char> program_io::read(const std::string& name) const {
  std::FILE* f = name == "-" ? in : std::fopen(name.c_str(), "rb");
  if (!f) fail_on(name, errno);
  std::vector<unsigned char> bytes;
  int error = read_all(f, bytes);
  if (f != in) std::fclose(f);
  if (error) fail_on(name, error);
  return bytes;
}

void program_io::write(const std::string& name, std::string_view bytes) const {
  write_result r = name == "-" ? write_stream(out, bytes) : replace_file(name, bytes);
  if (r.error) fail_on(name == "-" ? "standard output" : name, r.error);
}

int main_of(int argc, char** argv, entry run) {
  std::vector<std::string_view> args(argv, argv + argc);
  program_io io;
  try {
    return run(args, io);
  } catch (const fatal_error& e) {
    // A program catches its own errors; this is the last net.
    std::fputs(e.what(), io.err);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(io.err, "%s: %s\n", argv[0], e.what());
    return 1;
  }
}

std::string_view version() { return QUORVANE_VERSION; }

bool answer_standard_options(program_args args, std::string_view name, std::string_view usage, program_io& io) {
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == "-h" || args[i] == "--help") {
      std::fwrite(usage.data(), 1, usage.size(), io.out);
      return true;
    }
    if (args[i] == "--version") {
      std::fprintf(io.out, "%.*s %.*s\n", int(name.size()), name.data(), int(version().size()), version().data());
      return true;
    }
  }
  return false;
}

}  // namespace quorvane::io
