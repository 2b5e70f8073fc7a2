// The ranges of the settings and the messages that refuse them.  The
// command lines check each option as they read it; a conversion called
// from a program checks the same before it reads anything.
#pragma once

namespace quorvane {

inline constexpr const char* autostart_range_message = "Auto-start line must be in the range 0 to 9999.\n";
inline constexpr const char* label_step_range_message = "Label line incr. must be in the range 1 to 1000.\n";
inline constexpr const char* label_start_range_message = "Label start line must be in the range 0 to 9999.\n";
inline constexpr const char* autostart_label_length_message = "Auto-start label too long\n";

constexpr bool autostart_in_range(long long v) { return v >= 0 && v <= 9999; }
constexpr bool label_step_in_range(long long v) { return v >= 1 && v <= 1000; }
constexpr bool label_start_in_range(long long v) { return v >= 0 && v <= 9999; }

}  // namespace quorvane
