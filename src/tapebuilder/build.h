// Building a whole tape: every part converted, the checks across parts,
// then the file in one piece.
#pragma once

#include <vector>

#include "quorvane/quorvane.h"
#include "tapebuilder/options.h"

namespace quorvane::tapebuilder {

/// The tape's bytes, in the form output_form_of(o) gives; fails on the
/// first part that cannot be read, converted or loaded.
std::vector<unsigned char> build_tape(const options& o, const warning_sink& warn);

}  // namespace quorvane::tapebuilder
