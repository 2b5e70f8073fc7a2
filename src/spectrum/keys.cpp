/*
 * Turns the text of KEYS into a list of items, and characters and keywords into the matrix bits
 * that type them. parse_keys walks the text and hands each backslash escape to parse_escape, which
 * resolves named keys and joysticks to chords at once but leaves characters and keywords as codes.
 * Those codes go through keys_for_char and keys_for_keyword later, when the caller knows the
 * cursor mode, and keyword_at finds keywords spelled out in the text. All of it rests on constant
 * tables and on chord_of, which places a key in the matrix. Text that cannot be parsed ends in a
 * fatal_error, while a lookup that finds nothing returns an empty optional.
 */
#include "spectrum/keys.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "core/diag.h"
#include "core/keywords.h"
#include "core/tokens.h"

namespace quorvane::spectrum {
namespace {

// The 40 keys by half-row, in the order of bits 0 to 4.  Half-row r is read
// through port 0xFE with bit 8 + r of the address low.  '^' stands for CAPS
// SHIFT, '$' for SYMBOL SHIFT, '\n' for ENTER.
constexpr const char* rows[8] = {"^ZXCV", "ASDFG", "QWERT", "12345", "09876", "POIUY", "\nLKJH", " $MNB"};

struct key_pos {
  int row, bit;
};

// Letters must come in as capitals, as rows holds them. The marks '^' and '$' find the two shift
// keys and not the characters, so a caller with user text has to keep them out first. For example
// '7' is the fourth key of "09876" and gives row 4, bit 3.
std::optional<key_pos> find_key(char c) {
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 5; ++b)
      if (rows[r][b] == c) return key_pos{r, b};
  return std::nullopt;
}

// Bits are ORed in, so keys of the same half-row combine. A character without a key is left out
// silently. CAPS SHIFT with '7' gives k[0] = 0x01 and k[4] = 0x08; the Kempston entry stays 0.
key_chord chord_of(std::initializer_list<char> keys) {
  key_chord k{};
  for (char c : keys)
    if (auto p = find_key(c)) k[p->row] |= std::uint8_t(1 << p->bit);
  return k;
}

// These must be the same marks that rows uses for the shift keys, or chord_of would drop the shift
// without a word.
constexpr char caps = '^', symbol = '$';

// Characters reached with SYMBOL SHIFT held, and the key that gives each;
// the pound sign is character 0x60.
struct symbol_key {
  // Here '^' and '$' are the characters themselves; only in `key`, which goes to chord_of, would
  // they mean a shift key.
  std::uint8_t ch;
  char key;
};
constexpr symbol_key symbols[] = {
    {'"', 'P'}, {':', 'Z'}, {';', 'O'},  {',', 'N'}, {'.', 'M'}, {'=', 'L'}, {'+', 'K'},  {'-', 'J'}, {'*', 'B'},
    {'/', 'V'}, {'<', 'R'}, {'>', 'T'},  {'$', '4'}, {'(', '8'}, {')', '9'}, {'!', '1'},  {'@', '2'}, {'#', '3'},
    {'%', '5'}, {'&', '6'}, {'\'', '7'}, {'?', 'C'}, {'_', '0'}, {'^', 'H'}, {0x60, 'X'},
};

// Characters of E mode with SYMBOL SHIFT.
constexpr symbol_key extended_symbols[] = {{'~', 'A'}, {'|', 'S'}, {'\\', 'D'}, {'{', 'F'},
                                           {'}', 'G'}, {'[', 'Y'}, {']', 'U'},  {0x7F, 'P'}};

// How each keyword is entered on the 48K keyboard: in K mode by a letter
// key alone, in any mode by SYMBOL SHIFT and a key, or in E mode (CAPS SHIFT
// with SYMBOL SHIFT first) by a key alone or with SYMBOL SHIFT.
enum class entry { k_key, symbol_key, e_key, e_symbol_key };
struct keyword_key {
  std::uint8_t token;
  entry how;
  char key;
};
// The e_key entries must stay in the order of their keys, A to Z: has_keyword_keys strings their
// tokens together in table order and looks for that run in the ROM. Lookups go by token, so the
// order of the other entries is free.
constexpr keyword_key keyword_keys[] = {
    {tok::new_, entry::k_key, 'A'},
    {tok::border, entry::k_key, 'B'},
    {tok::continue_, entry::k_key, 'C'},
    {tok::dim, entry::k_key, 'D'},
    {tok::rem, entry::k_key, 'E'},
    {tok::for_, entry::k_key, 'F'},
    {tok::go_to, entry::k_key, 'G'},
    {tok::go_sub, entry::k_key, 'H'},
    {tok::input, entry::k_key, 'I'},
    {tok::load, entry::k_key, 'J'},
    {tok::list, entry::k_key, 'K'},
    {tok::let, entry::k_key, 'L'},
    {tok::pause, entry::k_key, 'M'},
    {tok::next, entry::k_key, 'N'},
    {tok::poke, entry::k_key, 'O'},
    {tok::print, entry::k_key, 'P'},
    {tok::plot, entry::k_key, 'Q'},
    {tok::run, entry::k_key, 'R'},
    {tok::save, entry::k_key, 'S'},
    {tok::randomize, entry::k_key, 'T'},
    {tok::if_, entry::k_key, 'U'},
    {tok::cls, entry::k_key, 'V'},
    {tok::draw, entry::k_key, 'W'},
    {tok::clear, entry::k_key, 'X'},
    {tok::return_, entry::k_key, 'Y'},
    {tok::copy, entry::k_key, 'Z'},
    {tok::stop, entry::symbol_key, 'A'},
    {tok::not_, entry::symbol_key, 'S'},
    {tok::step, entry::symbol_key, 'D'},
    {tok::to, entry::symbol_key, 'F'},
    {tok::then, entry::symbol_key, 'G'},
    {tok::and_, entry::symbol_key, 'Y'},
    {tok::or_, entry::symbol_key, 'U'},
    {tok::at, entry::symbol_key, 'I'},
    {tok::le, entry::symbol_key, 'Q'},
    {tok::ne, entry::symbol_key, 'W'},
    {tok::ge, entry::symbol_key, 'E'},
    {tok::read, entry::e_key, 'A'},
    {tok::bin, entry::e_key, 'B'},
    {tok::lprint, entry::e_key, 'C'},
    {tok::data, entry::e_key, 'D'},
    {tok::tan, entry::e_key, 'E'},
    {tok::sgn, entry::e_key, 'F'},
    {tok::abs, entry::e_key, 'G'},
    {tok::sqr, entry::e_key, 'H'},
    {tok::code, entry::e_key, 'I'},
    {tok::val, entry::e_key, 'J'},
    {tok::len, entry::e_key, 'K'},
    {tok::usr, entry::e_key, 'L'},
    {tok::pi, entry::e_key, 'M'},
    {tok::inkey, entry::e_key, 'N'},
    {tok::peek, entry::e_key, 'O'},
    {tok::tab, entry::e_key, 'P'},
    {tok::sin, entry::e_key, 'Q'},
    {tok::int_, entry::e_key, 'R'},
    {tok::restore, entry::e_key, 'S'},
    {tok::rnd, entry::e_key, 'T'},
    {tok::chr_dollar, entry::e_key, 'U'},
    {tok::llist, entry::e_key, 'V'},
    {tok::cos, entry::e_key, 'W'},
    {tok::exp, entry::e_key, 'X'},
    {tok::str_dollar, entry::e_key, 'Y'},
    {tok::ln, entry::e_key, 'Z'},
    {tok::bright, entry::e_symbol_key, 'B'},
    {tok::paper, entry::e_symbol_key, 'C'},
    {tok::atn, entry::e_symbol_key, 'E'},
    {tok::circle, entry::e_symbol_key, 'H'},
    {tok::in, entry::e_symbol_key, 'I'},
    {tok::val_dollar, entry::e_symbol_key, 'J'},
    {tok::screen, entry::e_symbol_key, 'K'},
    {tok::attr, entry::e_symbol_key, 'L'},
    {tok::inverse, entry::e_symbol_key, 'M'},
    {tok::over, entry::e_symbol_key, 'N'},
    {tok::out, entry::e_symbol_key, 'O'},
    {tok::asn, entry::e_symbol_key, 'Q'},
    {tok::verify, entry::e_symbol_key, 'R'},
    {tok::merge, entry::e_symbol_key, 'T'},
    {tok::acs, entry::e_symbol_key, 'W'},
    {tok::ink, entry::e_symbol_key, 'X'},
    {tok::beep, entry::e_symbol_key, 'Z'},
    {tok::def_fn, entry::e_symbol_key, '1'},
    {tok::fn, entry::e_symbol_key, '2'},
    {tok::line, entry::e_symbol_key, '3'},
    {tok::open, entry::e_symbol_key, '4'},
    {tok::close, entry::e_symbol_key, '5'},
    {tok::move, entry::e_symbol_key, '6'},
    {tok::erase, entry::e_symbol_key, '7'},
    {tok::point, entry::e_symbol_key, '8'},
    {tok::cat, entry::e_symbol_key, '9'},
    {tok::format, entry::e_symbol_key, '0'},
};

// The keys that \{NAME} stands for.
struct named_keys {
  const char* name;
  key_chord keys;
};
// Filled at start-up through chord_of, which needs nothing but the constant rows. The names are
// compared exactly, so they count only in capitals.
const named_keys names[] = {
    {"ENTER", chord_of({'\n'})},         {"SPACE", chord_of({' '})},           {"BREAK", chord_of({caps, ' '})},
    {"UP", chord_of({caps, '7'})},       {"DOWN", chord_of({caps, '6'})},      {"LEFT", chord_of({caps, '5'})},
    {"RIGHT", chord_of({caps, '8'})},    {"DELETE", chord_of({caps, '0'})},    {"EDIT", chord_of({caps, '1'})},
    {"GRAPHICS", chord_of({caps, '9'})}, {"EXTEND", chord_of({caps, symbol})}, {"CAPS", chord_of({caps})},
    {"SYMBOL", chord_of({symbol})},
};

std::optional<key_chord> named(std::string_view name) {
  for (const auto& n : names)
    if (name == n.name) return n.keys;
  if (name.size() == 1) {  // a key by its letter or digit: \{CAPS+1}
    char c = char(std::toupper(static_cast<unsigned char>(name[0])));
    // The shift marks are refused because find_key would take them for CAPS SHIFT and SYMBOL
    // SHIFT, which have names of their own.
    if (c != caps && c != symbol && find_key(c)) return chord_of({c});
  }
  return std::nullopt;
}

// The joysticks: Kempston's lines on port 31 (bit 0 right, 1 left, 2
// down, 3 up, 4 fire), and those that are keys: the Sinclair joysticks on
// 6 to 0 and 1 to 5, the cursor joystick on 5 to 8 and 0.
struct joystick {
  const char* name;
  const char* keys;  // the key for left, right, down, up, fire; none for Kempston
};
// The position in `keys` is the position in directions and in kempston_bits, so the three must
// keep one order.
constexpr joystick joysticks[] = {
    {"KEMPSTON", nullptr}, {"SINCLAIR1", "67890"}, {"SINCLAIR2", "12345"}, {"CURSOR", "58670"}};
constexpr const char* directions[] = {"LEFT", "RIGHT", "DOWN", "UP", "FIRE"};
// In the order of directions, not of the bits: left comes first and is bit 1, right is bit 0.
constexpr std::uint8_t kempston_bits[] = {0x02, 0x01, 0x04, 0x08, 0x10};

// The index of the direction picks either a key or a Kempston line. CURSOR with DOWN is d = 2, so
// the key is '6' and k[4] becomes 0x10; KEMPSTON with DOWN sets k[8] to 0x04 and leaves the matrix
// alone.
std::optional<key_chord> joystick_named(const joystick& j, std::string_view name) {
  for (int d = 0; d < 5; ++d) {
    if (name != directions[d]) continue;
    key_chord k{};
    if (j.keys) {
      k = chord_of({j.keys[d]});
    } else {
      k[kempston] = kempston_bits[d];
    }
    return k;
  }
  return std::nullopt;
}

// \{CAPS+SYMBOL}, \{SYMBOL+P}: names joined by '+', held together; a
// joystick's name first makes the names behind it its directions.
std::optional<key_chord> chord_named(std::string_view joined) {
  key_chord all{};
  const joystick* stick = nullptr;
  for (const auto& j : joysticks)
    if (joined.substr(0, joined.find('+')) == j.name) stick = &j;
  // Skips the stick's name and the '+' behind it. A name standing alone has no '+': KEMPSTON is 8
  // characters and the skip would be 9, and substr throws when it starts past the end, hence the
  // min.
  if (stick) joined = joined.substr(std::min(joined.size(), std::strlen(stick->name) + 1));
  while (!joined.empty()) {
    std::size_t plus = joined.find('+');
    auto one = stick ? joystick_named(*stick, joined.substr(0, plus)) : named(joined.substr(0, plus));
    // One unknown name rejects the whole chord, which lets parse_escape go on to try the text as a
    // keyword.
    if (!one) return std::nullopt;
    // Covers the Kempston entry as well as the eight half-rows: KEMPSTON+UP+FIRE collects 0x08 and
    // 0x10 into all[8] = 0x18.
    for (std::size_t r = 0; r < all.size(); ++r) all[r] |= (*one)[r];
    joined = plus == std::string_view::npos ? std::string_view{} : joined.substr(plus + 1);
  }
  return all;
}

// \{SIN}, \{GO TO}: a keyword by its name, in capitals or not.
std::optional<std::uint8_t> keyword_named(std::string_view name) {
  for (int pair = 0; pair < keyword_pairs; ++pair)
    for (int alt = 0; alt < 2; ++alt) {
      std::string_view spelling = tokens[2 * pair + alt];
      // Equal lengths are checked first so that the loop below can index both strings. Only the
      // name is lowered there, so the table's spellings have to be in lower case.
      if (spelling.empty() || spelling.size() != name.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < name.size() && same; ++i)
        same = std::tolower(static_cast<unsigned char>(name[i])) == spelling[i];
      // Both spellings of a pair stand for the same token.
      if (same) return std::uint8_t(token_code(pair));
    }
  return std::nullopt;
}

// Being noreturn matters to parse_escape: its default case cannot fall out of the switch, and the
// optionals it tests are only dereferenced when they hold a value.
[[noreturn]] void cannot_type(std::string_view what) {
  throw fatal_error("quorvane-run: -k: no key types " + std::string(what) + "\n");
}

// The digits and nothing else, as a number.
std::optional<unsigned long> whole_number(std::string_view digits, int base) {
  unsigned long v = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
  // from_chars stops quietly at the first character that is no digit, so "12x" is caught only by
  // comparing `end`. Overflow comes back as an error, and a sign or a leading space is refused as
  // well.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return v;
}

key_item text_item(std::uint8_t code, bool quoted) { return key_item{key_item::text, code, quoted, {}, 0}; }

// One backslash escape at keys[0] == '\\'; returns its length.
std::size_t parse_escape(std::string_view keys, std::vector<key_item>& out) {
  if (keys.size() < 2) cannot_type("a lone backslash (\\\\ types one)");
  char c = keys[1];
  switch (c) {
    case 'n':
      out.push_back(text_item('\r', false));
      return 2;
    case '\\':
      out.push_back(text_item('\\', true));
      return 2;
    case '@':
      out.push_back(text_item('@', true));
      return 2;
    case '*':
      out.push_back(text_item(0x7F, true));
      return 2;
    case '{':
      break;
    default:
      cannot_type(std::string(keys.substr(0, 2)));
  }
  // keys[0] and keys[1] are the backslash and the opening brace, so `close` is at least 2 and the
  // length below cannot wrap. In \{WAIT 50} it is 9, `inside` is the 7 characters between, and 10
  // is returned.
  std::size_t close = keys.find('}');
  if (close == std::string_view::npos) cannot_type(std::string(keys) + " (no closing brace)");
  std::string_view inside = keys.substr(2, close - 2);
  std::string whole(keys.substr(0, close + 1));
  if (inside.substr(0, 5) == "WAIT ") {
    auto n = whole_number(inside.substr(5), 10);
    if (!n || *n > 1000000) cannot_type(whole + " (a wait is 0 to 1000000 frames)");
    out.push_back(key_item{key_item::wait, 0, false, {}, int(*n)});
  } else if (inside.substr(0, 5) == "HOLD ") {
    auto n = whole_number(inside.substr(5), 10);
    if (!n || *n < 1 || *n > 1000) cannot_type(whole + " (a key is held 1 to 1000 frames)");
    out.push_back(key_item{key_item::hold, 0, false, {}, int(*n)});
  } else if (!inside.empty() && (std::isdigit(static_cast<unsigned char>(inside[0])) || inside[0] == 'h')) {
    // A leading digit or small h always means a character code, and this is tested before key
    // names. So \{1} is code 1 and not the key 1, which takes a join such as \{CAPS+1}; \{h41} is
    // read in base 16 as 65, while \{H} is the key H.
    bool hex = inside[0] == 'h';
    auto v = whole_number(inside.substr(hex), hex ? 16 : 10);
    if (!v || *v > 255) cannot_type(whole);
    out.push_back(text_item(std::uint8_t(*v), false));
  } else if (auto k = chord_named(inside)) {
    // Chords are tried before keywords, so a name known to both would be a key.
    out.push_back(key_item{key_item::chord, 0, false, *k, 0});
  } else if (auto token = keyword_named(inside)) {
    out.push_back(text_item(*token, false));
  } else {
    cannot_type(whole);
  }
  return close + 1;
}

}  // namespace

std::vector<key_item> parse_keys(std::string_view keys) {
  std::vector<key_item> out;
  for (std::size_t i = 0; i < keys.size();) {
    // Unsigned, since a plain char may be negative for bytes from 0x80 up and would never equal
    // 0xC2 below.
    unsigned char c = keys[i];
    if (c == '\\') {
      // The length returned is at least 2, so the loop always moves on.
      i += parse_escape(keys.substr(i), out);
      continue;
    }
    if (c == '\n') c = '\r';
    if (c == 0xC2 && i + 1 < keys.size() && static_cast<unsigned char>(keys[i + 1]) == 0xA3) {
      // This step passes the second byte of the pair; the one at the end of the loop passes the
      // first.
      c = 0x60, ++i;  // £ in UTF-8
    } else if (c == 0xC2 && i + 1 < keys.size() && static_cast<unsigned char>(keys[i + 1]) == 0xA9) {
      c = 0x7F, ++i;  // © in UTF-8
    }
    // Any other character beyond ASCII fails at its first UTF-8 byte: é, which is 0xC3 0xA9, is
    // reported as byte 195.
    if (c != '\r' && (c < 32 || c > 127)) cannot_type("the byte " + std::to_string(c) + " of KEYS");
    out.push_back(text_item(c, true));
    ++i;
  }
  return out;
}

// The quote mark gives SYMBOL SHIFT with P, that is k[7] = 0x02 and k[5] = 0x01. Characters that
// need E mode, such as '~' or '[', come back empty here; keys_for_keyword knows them.
std::optional<key_chord> keys_for_char(std::uint8_t c) {
  if (c == '\r') return chord_of({'\n'});
  if (c == ' ') return chord_of({' '});
  if (std::isdigit(c)) return chord_of({char(c)});
  if (std::islower(c)) return chord_of({char(std::toupper(c))});
  if (std::isupper(c)) return chord_of({caps, char(c)});
  for (const auto& s : symbols)
    if (s.ch == c) return chord_of({symbol, s.key});
  return std::nullopt;
}

// Each chord is a separate keystroke, to be pressed in turn. It also takes the characters of
// extended_symbols, not only tokens. SIN gives two chords, both shifts and then Q; INK gives both
// shifts and then SYMBOL SHIFT with X.
std::optional<std::vector<key_chord>> keys_for_keyword(std::uint8_t token, bool k_mode) {
  const key_chord extend = chord_of({caps, symbol});
  for (const auto& s : extended_symbols)
    if (s.ch == token) return std::vector<key_chord>{extend, chord_of({symbol, s.key})};
  for (const auto& k : keyword_keys) {
    if (k.token != token) continue;
    switch (k.how) {
      case entry::k_key:
        // Such a keyword has no other way in, so outside K mode the lookup fails. The other three
        // kinds of entry do not look at k_mode.
        if (!k_mode) return std::nullopt;
        return std::vector<key_chord>{chord_of({k.key})};
      case entry::symbol_key:
        return std::vector<key_chord>{chord_of({symbol, k.key})};
      case entry::e_key:
        return std::vector<key_chord>{extend, chord_of({k.key})};
      case entry::e_symbol_key:
        return std::vector<key_chord>{extend, chord_of({symbol, k.key})};
    }
  }
  return std::nullopt;
}

std::optional<keyword_match> keyword_at(std::string_view text, bool after_letter) {
  // The text begins at the candidate word, so what stands before it has to come from the caller:
  // behind a letter this is the middle of a word.
  if (after_letter || text.empty()) return std::nullopt;
  std::optional<keyword_match> best;
  for (int pair = 0; pair < keyword_pairs; ++pair) {
    for (int alt = 0; alt < 2; ++alt) {
      const char* spelling = tokens[2 * pair + alt];
      std::size_t n = std::strlen(spelling);
      // Only a longer spelling replaces the best so far, so VAL$ wins over VAL whichever comes
      // first in the table.
      if (n == 0 || n > text.size() || (best && best->length >= n)) continue;
      bool same = true;
      for (std::size_t i = 0; i < n && same; ++i)
        same = std::tolower(static_cast<unsigned char>(text[i])) == spelling[i];
      bool letter_end = std::isalpha(static_cast<unsigned char>(spelling[n - 1]));
      // A keyword that ends in a letter must not run on into a letter or digit: "printer" and
      // "print10" are no PRINT. One that ends in a sign, such as '$' or '=', may be followed by
      // anything.
      if (same && letter_end && n < text.size() && std::isalnum(static_cast<unsigned char>(text[n]))) same = false;
      if (same) best = keyword_match{std::uint8_t(token_code(pair)), n};
    }
  }
  return best;
}

bool has_keyword_keys(std::span<const unsigned char> rom) {
  // The E-mode keywords in the order of their keys, A to Z, as the ROM
  // keeps them.
  std::vector<unsigned char> e_mode;
  for (const keyword_key& k : keyword_keys)
    if (k.how == entry::e_key) e_mode.push_back(k.token);
  // The 26 tokens must lie in the ROM as one unbroken run; a single different byte, or an empty
  // ROM, gives false.
  return std::search(rom.begin(), rom.end(), e_mode.begin(), e_mode.end()) != rom.end();
}

}  // namespace quorvane::spectrum
