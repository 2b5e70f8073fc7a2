// The Spectrum's tape format, as its ROM saves and loads it: every block
// starts with a flag byte and ends with a checksum; a header block of 17
// bytes describes the data block behind it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvane::tape {

inline constexpr unsigned char flag_header = 0x00;  // a header block
inline constexpr unsigned char flag_data = 0xFF;    // the data block behind it

// The type byte of a header: what the data block holds.
enum class block_type : unsigned char { program = 0, number_array = 1, character_array = 2, code = 3 };

inline constexpr std::size_t header_size = 17;  // type, name, three words
inline constexpr std::size_t name_size = 10;    // padded with spaces

// TZX block identifiers used here.
inline constexpr unsigned char tzx_standard = 0x10;  // standard speed data
inline constexpr unsigned char tzx_pause = 0x20;
inline constexpr unsigned char tzx_text = 0x30;         // text description
inline constexpr unsigned char tzx_archive = 0x32;      // archive info
inline constexpr char tzx_signature[] = "ZXTape!\x1A";  // 8 bytes, the NUL not included
inline constexpr std::size_t tzx_preamble = 10;         // signature and version

/// The checksum of a block: the exclusive-or of its flag and every byte
/// after it.  A sound block, its checksum included, XORs to 0.
constexpr unsigned char checksum(unsigned char flag, std::span<const unsigned char> bytes) {
  for (unsigned char b : bytes) flag ^= b;
  return flag;
}

/// A 17-byte header: the type, the name padded with spaces (cut to 10
/// bytes), the length of the data block and the two parameters, each word
/// little-endian.  For a program, parameter 1 is the auto-start line
/// (32768 for none) and parameter 2 the start of the variables; for code,
/// the load address and 32768.
constexpr std::array<unsigned char, header_size> make_header(block_type type, std::string_view name,
                                                             std::uint16_t length, std::uint16_t param1,
                                                             std::uint16_t param2) {
  std::array<unsigned char, header_size> h{};
  h[0] = static_cast<unsigned char>(type);
  for (std::size_t i = 0; i < name_size; ++i) h[1 + i] = i < name.size() ? static_cast<unsigned char>(name[i]) : ' ';
  const std::uint16_t words[] = {length, param1, param2};
  for (int k = 0; k < 3; ++k) {
    h[11 + 2 * k] = static_cast<unsigned char>(words[k] & 0xFF);
    h[12 + 2 * k] = static_cast<unsigned char>(words[k] >> 8);
  }
  return h;
}

}  // namespace quorvane::tape
