/*
 * Frames blocks by appending to the caller's vector, with nothing already in it changed. The TAP
 * and TZX variants write their own lead-in and share append_block for flag, payload and checksum.
 * For a TZX file the preamble has to be appended before the blocks.
 */
#include "tape/tape_blocks.h"

namespace quorvane::tape {

// Only the low 16 bits are kept, so a payload may hold at most 65533 bytes once flag and checksum
// are added.
static void word(std::vector<unsigned char>& out, std::size_t v) {  // tape words are little-endian
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void append_block(std::vector<unsigned char>& out, unsigned char flag, std::span<const unsigned char> bytes) {
  out.push_back(flag);
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.push_back(checksum(flag, bytes));
}

void append_tap_block(std::vector<unsigned char>& out, unsigned char flag, std::span<const unsigned char> bytes) {
  // The length counts flag and checksum: a 17-byte header gives 19, stored as 13 00.
  word(out, bytes.size() + 2);
  append_block(out, flag, bytes);
}

void append_tzx_preamble(std::vector<unsigned char>& out, unsigned char major, unsigned char minor) {
  out.insert(out.end(), tzx_signature, tzx_signature + 8);
  out.push_back(major);
  out.push_back(minor);
}

void append_tzx_block(std::vector<unsigned char>& out, unsigned char flag, std::span<const unsigned char> bytes,
                      int pause_ms) {
  out.push_back(tzx_standard);
  word(out, static_cast<std::size_t>(pause_ms));
  word(out, bytes.size() + 2);
  append_block(out, flag, bytes);
}

void append_tzx_text(std::vector<unsigned char>& out, std::string_view text) {
  if (text.size() > 255) text = text.substr(0, 255);
  out.push_back(tzx_text);
  out.push_back(static_cast<unsigned char>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace quorvane::tape
