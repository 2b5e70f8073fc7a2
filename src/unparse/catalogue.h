// The catalogue of a tape: one row for every block, with what it holds.
#pragma once

#include <string>

#include "tape/read_tape.h"

namespace quorvane::list {

/// A table of the tape's blocks, numbered from 0 as the usual tape tools
/// number them: type, name, length, auto-start line or load address, and
/// whether the loader would accept the checksum.  Other blocks (pauses,
/// texts, groups) show what they say.
std::string catalogue(const quorvane::tape::tape_image& t);

}  // namespace quorvane::list
