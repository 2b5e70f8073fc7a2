// Where a body offset of the line being checked stands in the text: its
// physical line and column, for the rules that warn once every line is in.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace quorvane::check {

using place_in_text = std::pair<int, std::size_t>;
using placer = std::function<place_in_text(std::size_t body_offset)>;

}  // namespace quorvane::check
