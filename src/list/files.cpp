/*
 * Forwards to program_io, letting its fatal_error pass through uncaught.
 */
#include "list/files.h"

namespace quorvane::list {
std::vector<unsigned char> read_input(const std::string& name, io::program_io& io) { return io.read(name); }

// Refused when this io has already read that file.
void write_output(const std::string& name, std::string_view text, const io::program_io& io) { io.write(name, text); }

}  // namespace quorvane::list
