// The "Run" command: a listing run on the headless Spectrum inside the
// server, as quorvane-run runs it, for a bounded time.
#pragma once

#include <string>
#include <string_view>

#include "lsp/protocol.h"

namespace quorvane::lsp {

/// How a run ended, in quorvane-run's words and exit status.
struct run_outcome {
  std::string ending;  // "0 OK, 30:1", "still running at frame 250, line 20", or why it could not run
  int status = 0;
};

/// The commands the server runs for workspace/executeCommand: "quorvane.run"
/// where the server has the Spectrum, none where it was built without.
json run_commands();

/// Runs the listing (its options line honoured) from LOAD "" for at most
/// frames frames, on the ROM that QUORVANE_ROM names or the default one.
/// name is the listing's name in messages.
run_outcome run_listing(std::string_view text, const std::string& name, unsigned long frames);

}  // namespace quorvane::lsp
