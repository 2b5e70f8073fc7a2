// The one door through which quorvane-tape converts a BASIC listing.  It
// has the form of the library's quorvane::convert, which it stands in for
// until that is built; then this becomes a call of it.
#pragma once

#include <cstdio>
#include <string_view>

#include "quorvane/quorvane.h"

namespace quorvane::tapebuilder {

/// Converts the listing read from in, as quorvane converts it.
conversion convert_listing(std::FILE* in, std::string_view input_name, const settings& how,
                           const warning_sink& warn);

}  // namespace quorvane::tapebuilder
