// Building tape files block by block: the TAP and TZX framing of the
// Spectrum's blocks, written into a byte vector.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/tape_format.h"

namespace quorvane::tape {

// Silence after each block quorvane writes, in milliseconds.
inline constexpr int standard_pause_ms = 3000;

/// Appends a block as the loader reads it: the flag, the bytes and the
/// checksum.
void append_block(std::vector<unsigned char>& out, unsigned char flag, std::span<const unsigned char> bytes);

/// Appends a TAP block: the block's length (little-endian), then the block.
void append_tap_block(std::vector<unsigned char>& out, unsigned char flag, std::span<const unsigned char> bytes);

/// Appends the TZX signature and the version, 1.13 unless given.
void append_tzx_preamble(std::vector<unsigned char>& out, unsigned char major = 1, unsigned char minor = 13);

/// Appends a TZX standard speed data block carrying the block.
void append_tzx_block(std::vector<unsigned char>& out, unsigned char flag, std::span<const unsigned char> bytes,
                      int pause_ms = standard_pause_ms);

/// Appends a TZX text description block (at most 255 bytes of text).
void append_tzx_text(std::vector<unsigned char>& out, std::string_view text);

}  // namespace quorvane::tape
