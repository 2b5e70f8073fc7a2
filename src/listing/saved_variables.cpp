/*
 * Shows a variables area as comment lines and finds the variables again in such lines. Decoding is
 * left to decode_variables; the way back runs from saved_variables through saved_variable_places,
 * which hands each comment line to given_variable. An empty name is the sign that a line gives no
 * variable.
 */
#include "listing/saved_variables.h"

#include "core/chars.h"
#include "listing/variables_text.h"

namespace quorvane::listing {

namespace {

// Drops the word from the front of s when it is there and leaves s untouched otherwise, so tests
// can be chained.
bool starts(std::string_view& s, std::string_view word) {
  if (!s.starts_with(word)) return false;
  s.remove_prefix(word.size());
  return true;
}

// The variable a comment line gives; no name when it gives none.  A name
// is letters and digits from a letter on; an array or a string has one
// letter.
saved_variable given_variable(std::string_view line) {
  saved_variable v;
  std::size_t whole = line.size();
  if (!starts(line, "# ")) return v;
  v.array = starts(line, "DIM ");
  v.loop = !v.array && starts(line, "FOR ");
  // The bytes taken off so far are the name's offset: 2 + 4 = 6 for "# DIM d(3)".
  v.at = whole - line.size();
  std::string name;
  while (!line.empty() && (is_letter(static_cast<unsigned char>(line[0])) ||
                           (!name.empty() && is_digit(static_cast<unsigned char>(line[0]))))) {
    name += static_cast<char>(line[0] | (is_letter(static_cast<unsigned char>(line[0])) ? 0x20 : 0));
    line.remove_prefix(1);
  }
  if (name.empty()) return v;
  bool string = starts(line, "$");
  v.size = name.size() + (string ? 1 : 0);
  if ((string || v.array) && name.size() != 1) return v;
  if (v.array) {
    // An array of numbers is named "d(", an array of characters "c$", the same as a plain string.
    if (line.starts_with("(")) v.name = name + (string ? "$" : "(");
    return v;
  }
  if (v.loop && string) return v;
  if (line.starts_with(" = ")) v.name = name + (string ? "$" : "");
  return v;
}

}  // namespace

std::vector<std::string> saved_variable_comments(std::span<const unsigned char> area) {
  decoded_variables v = decode_variables(area);
  // The lines decoded before the fault are kept. The parenthesis keeps given_variable from reading
  // this one as a variable.
  if (!v.fault.empty()) v.lines.push_back("(" + v.fault + ")");
  return v.lines;
}

std::vector<saved_variable> saved_variable_places(std::string_view text) {
  std::vector<saved_variable> found;
  // Lines that give no variable are counted too, so number stays the line's place in the whole
  // text.
  for (int number = 1; !text.empty(); ++number) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.starts_with("# "))
      if (saved_variable v = given_variable(line); !v.name.empty()) {
        v.line = number;
        found.push_back(std::move(v));
      }
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return found;
}

std::vector<std::string> saved_variables(std::string_view text) {
  std::vector<std::string> names;
  for (saved_variable& v : saved_variable_places(text)) names.push_back(std::move(v.name));
  return names;
}

}  // namespace quorvane::listing
