// Writing tape blocks one at a time: a TAP file is a chain of blocks, each
// behind its 16-bit length; a TZX file is a signature and a chain of typed
// blocks, of which a standard speed data block carries exactly what a TAP
// block carries plus the pause that follows it on the tape.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/tape_format.h"

namespace quorvane::tape {

/// The silence after a block unless told otherwise, as quorvane writes it.
inline constexpr unsigned default_pause_ms = 3000;

/// One block as the ROM's loader sees it: flag, payload and checksum.
struct block {
  std::vector<unsigned char> bytes;
  unsigned pause_ms = default_pause_ms;  // TZX only
};

/// A block of flag and payload with its checksum.
block make_block(unsigned char flag, std::span<const unsigned char> payload,
                 unsigned pause_ms = default_pause_ms);

/// The fields of a TZX archive info block, by their identifiers.
enum class archive_id : unsigned char { title = 0x00, publisher = 0x01, author = 0x02, year = 0x03 };

struct archive_field {
  archive_id id;
  std::string text;  // at most 255 bytes
};

inline constexpr std::size_t max_tzx_text = 255;  // one length byte

void append_tap_block(std::vector<unsigned char>& out, const block& b);

/// "ZXTape!", 0x1A and the version, 1.13 as quorvane writes it.
void append_tzx_preamble(std::vector<unsigned char>& out);
void append_tzx_standard(std::vector<unsigned char>& out, const block& b);
/// A text description block; text is at most max_tzx_text bytes.
void append_tzx_text(std::vector<unsigned char>& out, std::string_view text);
/// An archive info block; every text is at most max_tzx_text bytes.
void append_tzx_archive(std::vector<unsigned char>& out, std::span<const archive_field> fields);

}  // namespace quorvane::tape
