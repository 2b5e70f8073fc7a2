// The conversion driver: the passes over the listing, the line level of the
// input format, line numbering and the program image.
#pragma once

#include <cstddef>
#include <cstdio>

namespace quorvane {

/// Reads the whole listing from in (twice in labels mode), translates every
/// line into filebuf and resolves an auto-start label.  Returns the length
/// of the program image.
std::size_t translate_input(std::FILE* in);

/// Appends one line record, the body taken from outbuf, to the image.
void append_line_record(int line_number, std::size_t body_length);

}  // namespace quorvane
