// The files of quorvane-list: the input read whole, the output written so
// that a failed run never leaves a partial file behind: the lister's
// messages over the file layer.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "io/program_io.h"

namespace quorvane::list {

/// The bytes of the file ("-": io.in), recorded among the run's inputs.
std::vector<unsigned char> read_input(const std::string& name, io::program_io& io);

/// Writes text to the file ("-": io.out).  A file is written
/// under a temporary name beside it and renamed over it only when every
/// write and the close have succeeded; a device or a pipe is written in
/// place.  Any failure is fatal, with the file's name and the reason.
void write_output(const std::string& name, std::string_view text, const io::program_io& io);

}  // namespace quorvane::list
