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
    {part_kind::headerless, "headerless"},
};

bool ends_in_bas(std::string_view s) {
  if (s.size() < 4) return false;
  std::string_view end = s.substr(s.size() - 4);
  return end[0] == '.' && (end[1] | 0x20) == 'b' && (end[2] | 0x20) == 'a' && (end[3] | 0x20) == 's';
}

// The pieces between commas, a comma inside parentheses not counting.
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> pieces;
  int depth = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && s[i] == '(') ++depth;
    if (i < s.size() && s[i] == ')' && depth > 0) --depth;
    if (i == s.size() || (s[i] == ',' && depth == 0)) {
      pieces.push_back(s.substr(from, i - from));
      from = i + 1;
    }
  }
  return pieces;
}

[[noreturn]] void bad_part(std::string_view word, const std::string& what) {
  fail("quorvane-tape: part \"" + std::string(word) + "\": " + what);
}

}  // namespace

part_word parse_part(std::string_view word) {
  part_word part;
  part.word = word;
  std::vector<std::string_view> pieces = split(word);
  std::string_view file = pieces[0];
  bool kind_given = false;
  if (std::size_t colon = file.find(':'); colon != std::string_view::npos) {
    for (const kind_name& k : kind_names)
      if (file.substr(0, colon) == k.name) part.kind = k.kind, kind_given = true;
    if (kind_given) file.remove_prefix(colon + 1);
  }
  if (!kind_given && !ends_in_bas(file))
    bad_part(word, "say what it is: basic:, code:, screen:, data: or headerless: in front of the file name");
  if (file.empty()) bad_part(word, "no file name");
  part.file = file;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    std::string_view piece = pieces[i];
    std::size_t eq = piece.find('=');
    setting s{std::string(piece.substr(0, eq)), std::nullopt};
    if (eq != std::string_view::npos) s.value = std::string(piece.substr(eq + 1));
    if (s.key.empty()) bad_part(word, "an empty setting");
    part.settings.push_back(std::move(s));
  }
  return part;
}

std::string format_part(const part_word& part) {
  std::string word;
  for (const kind_name& k : kind_names)
    if (k.kind == part.kind) word = std::string(k.name) + ":";
  word += part.file;
  for (const setting& s : part.settings) word += "," + s.key + (s.value ? "=" + *s.value : "");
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
