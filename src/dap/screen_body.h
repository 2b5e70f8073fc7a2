// The Spectrum's screen for the client: a PNG (in base64, as JSON carries
// bytes) and the 24 lines of text that quorvane-run --text prints.
#pragma once

#include <string>
#include <string_view>

#include "dap/protocol.h"
#include "spectrum/machine.h"

namespace quorvane::dap {

std::string base64(std::string_view bytes);

/// {"png": BASE64, "text": "24 lines"}.
json screen_body(const spectrum::machine& m);

}  // namespace quorvane::dap
