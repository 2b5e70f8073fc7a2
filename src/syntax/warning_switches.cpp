/*
 * Keeps the warnings as one constant table that pairs each name with a pointer to a bool member of
 * check_settings. Listing, lookup and turning all on walk that table, so a new row reaches all
 * three.
 */
#include "syntax/warning_switches.h"

#include <array>

namespace quorvane::check {

namespace {

constexpr std::array switches = {
    warning_switch{"jumps", &check_settings::warn_jumps},
    warning_switch{"typed", &check_settings::warn_typed},
    warning_switch{"colour", &check_settings::warn_colours},
    warning_switch{"subscripts", &check_settings::warn_subscripts},
    warning_switch{"next", &check_settings::warn_next},
    warning_switch{"for", &check_settings::warn_for},
    warning_switch{"return", &check_settings::warn_return},
    warning_switch{"unassigned", &check_settings::warn_unassigned},
    warning_switch{"memory", &check_settings::warn_memory},
    warning_switch{"joined", &check_settings::warn_joined},
};

}  // namespace

std::span<const warning_switch> warning_switches() { return switches; }

// The match is exact and case-sensitive; the pointer refers to the static table, so it stays
// valid.
const warning_switch* warning_named(std::string_view name) {
  for (const warning_switch& w : switches)
    if (w.name == name) return &w;
  return nullptr;
}

void all_warnings_on(check_settings& how) {
  for (const warning_switch& w : switches) how.*w.flag = true;
}

}  // namespace quorvane::check
