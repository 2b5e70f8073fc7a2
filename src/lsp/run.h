// quorvane-lsp as a whole: the command line, then the conversation with
// the editor on standard input and output until it says exit.
#pragma once

#include <span>
#include <string_view>

#include "io/program_io.h"

namespace quorvane::lsp {

/// Serves one client on io.in and io.out; returns 0 after shutdown and
/// exit, 1 when the input ends or exit comes without a shutdown.
int run(std::span<const std::string_view> args, io::program_io& io);

}  // namespace quorvane::lsp
