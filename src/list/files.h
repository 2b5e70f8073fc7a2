// The files of quorvane-list: the input read whole, the output written so
// that a failed run never leaves a partial file behind.  The mechanisms
// below the messages serve quorvane-tape too.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::list {

/// What became of a write: error 0, or the errno of the first failure;
/// opened false when the failure came before the file could be made.
struct write_result {
  int error = 0;
  bool opened = true;
};

/// Appends the rest of f to bytes; 0, or the errno of a failed read.
int read_all(std::FILE* f, std::vector<unsigned char>& bytes);

/// Writes bytes to standard output and flushes it; it stays open.
write_result write_standard_output(std::string_view bytes);

/// Replaces the file with bytes, never leaving a part of them: they go to
/// a temporary file beside it (with its mode), renamed over it when every
/// write and the close have succeeded.  A link is followed, so that the
/// file it names is replaced; a device or a pipe is written in place.
write_result replace_file(const std::string& name, std::string_view bytes);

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
