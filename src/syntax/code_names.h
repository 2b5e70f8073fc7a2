// The name of each message code, as the language server gives it with a
// diagnostic, so that an editor can tell findings apart without their words.
#pragma once

#include <string_view>

#include "quorvane/message.h"

namespace quorvane::check {

/// "colour_out_of_range", "undefined_label", ...; "" for a code of no name.
std::string_view code_name(message_code code);

}  // namespace quorvane::check
