// The files of quorvane-list: the input read whole, the output written so
// that a failed run never leaves a partial file behind: the lister's
// messages over the file layer.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::list {

/// The bytes of the file ("-": standard input).
std::vector<unsigned char> read_input(const std::string& name);

/// Writes text to the file ("-": standard output).  A file is written
/// under a temporary name beside it and renamed over it only when every
/// write and the close have succeeded; a device or a pipe is written in
/// place.  Any failure is fatal, with the file's name and the reason.
void write_output(const std::string& name, std::string_view text);

/// Refuses an output file that is the input file: the listing would
/// overwrite the tape it comes from.
void refuse_input_as_output(const std::string& input, const std::string& output);

}  // namespace quorvane::list
