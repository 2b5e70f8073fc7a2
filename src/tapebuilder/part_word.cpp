#include "tapebuilder/part_word.h"

#include <charconv>
#include <filesystem>

#include "tapebuilder/failure.h"

namespace quorvane::tapebuilder {
namespace {

struct kind_name {
  part_kind kind;
  std::string_view name;
};

constexpr kind_name kind_names[] = {
    {part_kind::basic, "basic"},           {part_kind::code, "code"},
    {part_kind::screen, "screen"},         {part_kind::data, "data"},
    {part_kind::headerless, "headerless"}, {part_kind::tzx, "tzx"},
};

bool ends_in_bas(std::string_view s) {
  if (s.size() < 4) return false;
  std::string_view end = s.substr(s.size() - 4);
  return end[0] == '.' && (end[1] | 0x20) == 'b' && (end[2] | 0x20) == 'a' && (end[3] | 0x20) == 's';
}

[[noreturn]] void bad_part(std::string_view word, const std::string& what) {
  fail("quorvane-tape: part \"" + std::string(word) + "\": " + what);
}

// A var= setting keeps the commas between its dimensions: "var=a(3,4)".
bool keeps_bracketed_commas(std::string_view piece) { return piece.substr(0, 4) == "var="; }

// The pieces between the commas that separate, each as written: a comma
// behind a backslash, or inside the parentheses of a var= setting, does
// not separate.
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> pieces;
  int depth = 0;
  std::size_t from = 0;
  bool bracketed = false;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i + 1 < s.size() && s[i] == '\\') {  // a backslash at the end is unescaped()'s to refuse
      ++i;
      continue;
    }
    if (i < s.size() && s[i] == '(' && bracketed) ++depth;
    if (i < s.size() && s[i] == ')' && bracketed && depth > 0) --depth;
    if (i == s.size() || (s[i] == ',' && depth == 0)) {
      pieces.push_back(s.substr(from, i - from));
      from = i + 1;
      bracketed = keeps_bracketed_commas(s.substr(std::min(from, s.size())));
    }
  }
  return pieces;
}

// The position of the first c that no backslash escapes.
std::size_t find_plain(std::string_view s, char c) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\')
      ++i;
    else if (s[i] == c)
      return i;
  }
  return std::string_view::npos;
}

// A piece of a word as the bytes it stands for: "\{N}" is the byte N,
// a backslash before any other byte is that byte.
std::string unescaped(std::string_view s, std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) bad_part(word, "a backslash at the end, with nothing to escape");
    std::size_t close = s.find('}', i);
    if (s[i] != '{' || close == std::string_view::npos) {
      out += s[i];
      continue;
    }
    unsigned v = 0;
    std::string_view digits = s.substr(i + 1, close - i - 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || v > 255)
      bad_part(word, "\\{" + std::string(digits) + "} is no byte: \\{0} to \\{255}");
    out += static_cast<char>(v);
    i = close;
  }
  return out;
}

// A var= value keeps its commas where the reader keeps them, inside
// parentheses, and only those outside are escaped; a value whose
// parentheses stay open would take the next settings in, and has them
// escaped too.
std::string escaped_variable(std::string_view s) {
  std::string out;
  int depth = 0;
  for (char c : s) {
    out += escaped(std::string_view(&c, 1), depth == 0 ? "," : "");
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
  }
  return depth == 0 ? out : escaped(s, ",()");
}

}  // namespace

// The writer's side: bytes that would separate, escape or not show are
// written as escapes, so that unescaped() and split() give them back.
std::string escaped(std::string_view s, std::string_view specials) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c >= 0x7F)
      out += "\\{" + std::to_string(c) + "}";
    else if (c == '\\' || specials.find(static_cast<char>(c)) != std::string_view::npos)
      out += std::string("\\") + static_cast<char>(c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

part_word parse_part(std::string_view word) {
  part_word part;
  part.word = word;
  std::vector<std::string_view> pieces = split(word);
  std::string_view file = pieces[0];
  bool kind_given = false;
  if (std::size_t colon = find_plain(file, ':'); colon != std::string_view::npos) {
    for (const kind_name& k : kind_names)
      if (file.substr(0, colon) == k.name) part.kind = k.kind, kind_given = true;
    if (kind_given) file.remove_prefix(colon + 1);
  }
  part.file = unescaped(file, word);
  if (!kind_given && !ends_in_bas(part.file))
    bad_part(word, "say what it is: basic:, code:, screen:, data:, headerless: or tzx: in front of the file name");
  if (part.file.empty()) bad_part(word, "no file name");
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    std::string_view piece = pieces[i];
    std::size_t eq = find_plain(piece, '=');
    setting s{unescaped(piece.substr(0, eq), word), std::nullopt};
    if (eq != std::string_view::npos) s.value = unescaped(piece.substr(eq + 1), word);
    if (s.key.empty()) bad_part(word, "an empty setting");
    part.settings.push_back(std::move(s));
  }
  return part;
}

std::string format_part(const part_word& part) {
  std::string word;
  for (const kind_name& k : kind_names)
    if (k.kind == part.kind) word = std::string(k.name) + ":";
  word += escaped(part.file, ",");
  for (const setting& s : part.settings) {
    word += "," + escaped(s.key, ",=");
    if (!s.value) continue;
    word += "=" + (s.key == "var" ? escaped_variable(*s.value) : escaped(*s.value, ","));
  }
  return word;
}

const setting* part_settings::find(std::string_view key) const {
  const setting* found = nullptr;
  for (const setting& s : part_.settings)  // the last one given counts
    if (s.key == key) found = &s;
  return found;
}

void part_settings::fail(const std::string& what) const { bad_part(part_.word, what); }

std::optional<std::string> part_settings::text(std::string_view key) const {
  const setting* s = find(key);
  if (!s) return std::nullopt;
  if (!s->value) fail(std::string(key) + " needs a value: " + std::string(key) + "=...");
  return *s->value;
}

bool part_settings::flag(std::string_view key) const {
  const setting* s = find(key);
  if (s && s->value) fail(std::string(key) + " takes no value");
  return s != nullptr;
}

std::optional<long> part_settings::number(std::string_view key, long low, long high, std::string_view what) const {
  std::optional<std::string> t = text(key);
  if (!t) return std::nullopt;
  std::string_view digits = *t;
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] | 0x20) == 'x') digits.remove_prefix(2), base = 16;
  long v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || v < low || v > high)
    fail(std::string(key) + "= takes " + std::string(what) + " from " + std::to_string(low) + " to " +
         std::to_string(high) + ", not \"" + *t + "\"");
  return v;
}

void part_settings::only(std::initializer_list<std::string_view> keys) const {
  for (const setting& s : part_.settings) {
    bool known = false;
    for (std::string_view k : keys) known = known || s.key == k;
    if (known) continue;
    std::string list;
    for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
    fail("unknown setting \"" + s.key + "\"; this part takes " + list);
  }
}

std::string default_name(const std::string& file) { return std::filesystem::path(file).stem().string(); }

}  // namespace quorvane::tapebuilder
