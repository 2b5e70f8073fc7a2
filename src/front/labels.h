// Labels mode: lines named by "@name:" at the start of their text and
// referred to as "@name" anywhere else.
#pragma once

#include <array>
#include <cstddef>

#include "front/settings.h"

namespace quorvane {

inline constexpr int max_labels = 1999;

extern std::array<std::array<unsigned char, max_label + 1>, max_labels + 1> labels;
extern std::array<int, max_labels + 1> label_lines;
extern int labelend;  // entries in use

/// Empties the label table.
void reset_labels();

/// Reads the definition at buf[text] (an '@'); in pass 1 stores it with the
/// line number.  Returns the position behind its ':' and the white space.
std::size_t define_label(std::size_t text, int line_number, int pass, int line_counter);

/// Replaces every reference in front of the REM position (the whole line
/// when there is none) by its line number; returns the moved REM position.
std::size_t substitute_labels(std::size_t text, std::size_t rem, int line_counter);

/// Sets startline from startlabel.
void resolve_start_label();

}  // namespace quorvane
