// Reading and writing whole files, every failure a message that names the
// file and the reason the system gives.
#pragma once

#include <string>
#include <vector>

namespace quorvane::tapebuilder {

/// The file's bytes; "-" is standard input.
std::vector<unsigned char> read_file(const std::string& path);

/// Writes the bytes to path so that path holds either its old contents or
/// all of the new ones, never a part: they go to a temporary file beside it,
/// which is renamed over it at the end (a link is followed; a device or a
/// pipe is written in place).  "-" is standard output.
void write_file(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace quorvane::tapebuilder
