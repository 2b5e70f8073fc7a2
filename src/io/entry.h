// The one way a companion ends on a fatal error: the message printed as it
// was made, and the status the table of statuses gives its kind.
#pragma once

#include <functional>
#include <string_view>

#include "io/program_io.h"

namespace quorvane::io {

/// Names the run after program, runs body and returns its status; a
/// fatal error that leaves it is printed on io.err and ends the run
/// not_tried where it is a cannot_try, input_at_fault otherwise.
int entered(program_io& io, std::string_view program, const std::function<int()>& body);

}  // namespace quorvane::io
