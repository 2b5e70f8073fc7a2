// The warnings beyond the syntax by name: quorvane-check's -W NAME and
// -W no-NAME, and the language server's settings, read the same table.
#pragma once

#include <span>
#include <string_view>

#include "quorvane/check.h"

namespace quorvane::check {

struct warning_switch {
  std::string_view name;
  bool check_settings::*flag;
};

/// Every warning that can be turned on or off, in the order of the usage.
std::span<const warning_switch> warning_switches();

/// The switch called name, or nullptr.
const warning_switch* warning_named(std::string_view name);

/// Every warning of the table on (-W all).
void all_warnings_on(check_settings& how);

}  // namespace quorvane::check
