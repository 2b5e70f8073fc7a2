// Writing the program image as a raw file, a TAP or a TZX tape image.
#pragma once

#include <array>
#include <cstddef>

namespace quorvane {

/// The Spectrum's 17-byte tape header of the program.
extern std::array<unsigned char, 17> headerbuf;

/// Writes the image to outfile in the chosen form and reports completion.
void write_program(const unsigned char* image, std::size_t len);

}  // namespace quorvane
