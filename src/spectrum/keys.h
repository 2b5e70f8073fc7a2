// What -k and --key-at type: KEYS parsed into the characters to type, the
// keys named by \{NAME} and the waits.  A character's keys are found when it
// is typed, since the ROM's cursor mode decides whether a word goes in as a
// keyword's one key or letter by letter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::spectrum {

/// Keys held together: a set bit is a key down, by half-row of the matrix
/// (0 to 7), and the Kempston joystick's lines as port 31 reads them (8).
using key_chord = std::array<std::uint8_t, 9>;
inline constexpr int kempston = 8;

struct key_item {
  enum kind_t { text, chord, wait, hold } kind = text;
  std::uint8_t code = 0;  // text: the Spectrum character or token
  bool quoted = false;    // text: a character of the KEYS text itself, not an escape
  key_chord keys{};       // chord
  int frames = 0;         // wait; hold: how long each key after it is held
};

/// Parses KEYS; a fatal_error names what cannot be typed.  Beside
/// characters: \{NAME} a key without a character (ENTER, BREAK, UP...),
/// keys held together (\{CAPS+1}), a keyword by its name (\{SIN}, typed by
/// its keys), a joystick (\{KEMPSTON+UP+FIRE}, \{SINCLAIR1+LEFT},
/// \{SINCLAIR2+FIRE}, \{CURSOR+DOWN}), \{WAIT n} and \{HOLD n}.
std::vector<key_item> parse_keys(std::string_view keys);

/// The keys that type a character in L mode (letters, digits, symbols,
/// ENTER, space), or nothing when it has no key.
std::optional<key_chord> keys_for_char(std::uint8_t c);

/// The keystrokes that enter a keyword on the 48K keyboard, in the order
/// pressed (E mode first, where the keyword needs it); `k_mode` is whether
/// the cursor shows K.  Nothing when the keyword has no key in that mode.
std::optional<std::vector<key_chord>> keys_for_keyword(std::uint8_t token, bool k_mode);

/// The keyword spelled at the start of text (case ignored, as a whole
/// word), with the length of its spelling.
struct keyword_match {
  std::uint8_t token;
  std::size_t length;
};
std::optional<keyword_match> keyword_at(std::string_view text, bool after_letter);

/// Does the ROM take keywords from single keys, as the 48K ROM does: does it
/// hold the 48K's table of E-mode keywords?
bool has_keyword_keys(std::span<const unsigned char> rom);

}  // namespace quorvane::spectrum
