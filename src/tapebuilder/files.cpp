#include "tapebuilder/files.h"

#include <string_view>

#include "io/program_io.h"

namespace quorvane::tapebuilder {
namespace {

io::program_io files() {
  io::program_io io;
  io.program = "quorvane-tape";
  return io;
}

}  // namespace

// The parts are read, and -x writes its files, deep inside a run: through
// the file layer on the process's own streams.
std::vector<unsigned char> read_file(const std::string& path) { return files().read(path); }

void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  files().write(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace quorvane::tapebuilder
