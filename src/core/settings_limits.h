// The ranges of the settings.  The command lines check each option as
// they read it; a conversion called from a program checks the same before
// it reads anything.  Both refuse with the codes autostart_out_of_range,
// label_step_out_of_range, label_start_out_of_range and
// autostart_label_too_long (core/message_forms.cpp words them).
#pragma once

namespace quorvane {

constexpr bool autostart_in_range(long long v) { return v >= 0 && v <= 9999; }
constexpr bool label_step_in_range(long long v) { return v >= 1 && v <= 1000; }
constexpr bool label_start_in_range(long long v) { return v >= 0 && v <= 9999; }

}  // namespace quorvane
