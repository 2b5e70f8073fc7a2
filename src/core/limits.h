// The fixed sizes of a conversion.  They are part of what quorvane does:
// a line or a program beyond them is refused with a message, never cut.
#pragma once

#include <cstddef>

namespace quorvane {

inline constexpr std::size_t line_size = 2048;    // a logical line and its lowercase copy
inline constexpr std::size_t body_size = 4096;    // an encoded line body
inline constexpr std::size_t image_size = 49152;  // the program image; at most 49151 used
inline constexpr std::size_t max_line = 2029;     // characters in one logical input line

inline constexpr int max_line_number = 9999;  // the editor takes no higher line
inline constexpr std::size_t max_name = 10;   // a tape header name
inline constexpr std::size_t max_label = 16;  // a label name
inline constexpr int max_labels = 1999;

}  // namespace quorvane
