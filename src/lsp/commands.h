// workspace/executeCommand: the commands the server runs for the client.
#pragma once

#include <functional>

#include "lsp/documents.h"
#include "lsp/protocol.h"

namespace quorvane::lsp {

/// How many frames "Run" lets a program run: five emulated seconds, so a
/// program that never ends is reported as still running, soon.
inline constexpr unsigned long run_frames = 250;

/// Runs the command of params ("quorvane.run" [uri]); its result, and its
/// messages to the user through notify (window/showMessage).
json execute_command(const json& params, document_store& docs, const std::function<void(const json&)>& notify);

}  // namespace quorvane::lsp
