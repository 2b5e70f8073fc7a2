/*
 * Copies the bytes that may stand and spells out the rest: an LF becomes \{10}, while a backslash
 * is kept as it is.
 */
#include "core/escaped.h"

namespace quorvane {
namespace {

bool stands_for_itself(unsigned char c, kept_bytes kept) {
  if (c < 0x20 || c == 0x7F) return false;
  return c < 0x7F || kept == kept_bytes::all_but_controls;
}

}  // namespace

std::string escaped(std::string_view text, kept_bytes kept) {
  std::string shown;
  // Unsigned, so that bytes from 0x80 up do not compare as below 0x20.
  for (unsigned char c : text) {
    if (stands_for_itself(c, kept))
      shown += static_cast<char>(c);
    else
      shown += "\\{" + std::to_string(c) + "}";
  }
  return shown;
}

}  // namespace quorvane
