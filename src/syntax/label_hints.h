// What quorvane's label errors leave out, found in the source: which label
// a line names that no line defines, and where the first definition of a
// label defined twice is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/message.h"

namespace quorvane::check {

/// A label error told again: its text and the offset in the line it is about.
struct label_fault {
  std::size_t offset = 0;
  std::string text;
};

/// For quorvane's error of code (undefined_label, label_redefined,
/// label_too_long) about the physical line number (from 1) of lines, the
/// error with the label named, its reason when the text shows one (only
/// case tells two labels apart, a definition too long, a keyword inside the
/// name) and where it stands; none for any other code, or a line where
/// nothing shows it.
std::optional<label_fault> explain_label_error(message_code code, const std::vector<std::string_view>& lines, int line);

}  // namespace quorvane::check
