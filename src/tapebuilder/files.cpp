#include "tapebuilder/files.h"

#include <string_view>

#include "io/program_io.h"

namespace quorvane::tapebuilder {

// The parts are read, and -x writes its files, deep inside a run: through
// the file layer on the process's own streams.
std::vector<unsigned char> read_file(const std::string& path) { return io::program_io{}.read(path); }

void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  io::program_io{}.write(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace quorvane::tapebuilder
