// Characters of a UTF-8 listing that quorvane stores byte by byte: the
// Spectrum shows each byte as a character of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::check {

/// A multi-byte UTF-8 character found in a line.
struct utf8_character {
  std::size_t at = 0;    // offset of its first byte
  std::size_t size = 0;  // its bytes
  char32_t code = 0;
};

/// The next multi-byte UTF-8 character in text from offset from on, or one
/// with size 0 when there is none.
utf8_character next_utf8_character(std::string_view text, std::size_t from);

/// The escape that writes the Spectrum's character a UTF-8 character
/// stands for (the whole escape, a trailing space included); "" when the
/// Spectrum has no such character.
std::string utf8_escape(char32_t code);

/// The warning for such a character: what quorvane stores and, where the
/// Spectrum has the character, the escape that writes it.
std::string utf8_warning(const utf8_character& c, std::string_view text);

}  // namespace quorvane::check
