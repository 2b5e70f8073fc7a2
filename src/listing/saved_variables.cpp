#include "listing/saved_variables.h"

#include "core/chars.h"
#include "listing/variables_text.h"

namespace quorvane::listing {

namespace {

bool starts(std::string_view& s, std::string_view word) {
  if (!s.starts_with(word)) return false;
  s.remove_prefix(word.size());
  return true;
}

// The variable a comment line gives, or "".  A name is letters and digits
// from a letter on; an array or a string has one letter.
std::string given_name(std::string_view line) {
  if (!starts(line, "# ")) return {};
  bool dim = starts(line, "DIM "), loop = !dim && starts(line, "FOR ");
  std::string name;
  while (!line.empty() && (is_letter(static_cast<unsigned char>(line[0])) ||
                           (!name.empty() && is_digit(static_cast<unsigned char>(line[0]))))) {
    name += static_cast<char>(line[0] | (is_letter(static_cast<unsigned char>(line[0])) ? 0x20 : 0));
    line.remove_prefix(1);
  }
  if (name.empty()) return {};
  bool string = starts(line, "$");
  if ((string || dim) && name.size() != 1) return {};
  if (dim) return line.starts_with("(") ? name + (string ? "$" : "(") : std::string();
  if (loop && string) return {};
  return line.starts_with(" = ") ? name + (string ? "$" : "") : std::string();
}

}  // namespace

std::vector<std::string> saved_variable_comments(std::span<const unsigned char> area) {
  decoded_variables v = decode_variables(area);
  if (!v.fault.empty()) v.lines.push_back("(" + v.fault + ")");
  return v.lines;
}

std::vector<std::string> saved_variables(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.starts_with("# "))
      if (std::string name = given_name(line); !name.empty()) names.push_back(std::move(name));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return names;
}

}  // namespace quorvane::listing
