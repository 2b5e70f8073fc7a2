// Where things live in the memory of a 48K Spectrum, for deciding whether a
// block can load: the ROM at the bottom, then the screen, the printer
// buffer, the system variables, the channel table and the BASIC program,
// which grows upward towards RAMTOP.
#pragma once

#include <cstddef>

namespace quorvane::memory {

inline constexpr std::size_t ram_start = 16384;     // the ROM holds 0 to 16383
inline constexpr std::size_t screen_start = 16384;  // bitmap, then attributes
inline constexpr std::size_t screen_size = 6912;    // 6144 bitmap and 768 attribute bytes
inline constexpr std::size_t bitmap_size = 6144;
inline constexpr std::size_t sysvars_start = 23552;  // behind the printer buffer
// The first byte of the BASIC program on a 48K machine without microdrives:
// the system variables and the channel table end just before it.
inline constexpr std::size_t prog_start = 23755;
inline constexpr std::size_t ramtop_default = 65367;  // the user-defined graphics lie above
inline constexpr std::size_t memory_end = 65536;

}  // namespace quorvane::memory
