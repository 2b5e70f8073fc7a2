// How a listing is read: numbered lines or labels mode (with its first
// line and step), and the 48K's BASIC or the 128K's.  The listing's own
// options line decides, as quorvane-list writes it ("# quorvane -l -s 100
// -i 10"); else the client's settings do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/listing_check.h"
#include "lsp/protocol.h"

namespace quorvane::lsp {

/// What the client's settings say; each may be left unsaid.
struct client_settings {
  std::optional<bool> labels;
  std::optional<int> start, step;
  std::optional<check::machine> basic;
  std::optional<bool> warn_jumps;  // jumps to lines the program lacks, as -W jumps
  // "warnings": {"for": true, "colour": false}: each warning by its -W name.
  std::vector<std::pair<std::string, bool>> warnings;
};

/// Reads the settings from initializationOptions, a workspace/configuration
/// answer or didChangeConfiguration's settings: {"labels": true, "start":
/// 100, "step": 10, "machine": 128, "warnJumps": true, "warnings": {"for":
/// true}}, or the same inside "quorvane".
/// Values of the wrong type or out of range are left out.
client_settings settings_from(const json& j);

/// What the options line says, when the first line of the text is one.
struct options_line {
  check::check_settings how;
  bool gives_machine = false;  // -m is there
};
std::optional<options_line> options_line_settings(std::string_view text);

/// The mode of a listing: its options line, else the client's settings,
/// else quorvane's defaults.
check::check_settings mode_of(std::string_view text, const client_settings& client);

/// The first line of a listing that selects labels mode with these settings.
std::string labels_options_line(const check::check_settings& how);

}  // namespace quorvane::lsp
