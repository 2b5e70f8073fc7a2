/*
 * Makes source text fit to show and puts a caret under it. Both shown and caret_line step through
 * the text with character_at, so the blanks under an escape are as many as the characters it takes
 * in the shown line. The column conversions are handed on to listing.
 */
#include "syntax/source_text.h"

#include "listing/text_positions.h"
#include "syntax/utf8_hints.h"

namespace quorvane::check {

namespace {

// One character of the source: its bytes, and whether it shows as itself.
struct character {
  std::size_t size;
  bool plain;
};

bool printable(unsigned char c) { return c == '\t' || (c >= ' ' && c < 0x7F); }

character character_at(std::string_view text, std::size_t at) {
  auto c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) return {1, printable(c)};
  // The search would run on to later characters, so it gets at most four bytes, the longest UTF-8
  // sequence, and a hit further on than at does not count.
  utf8_character u = next_utf8_character(text.substr(0, at + 4 < text.size() ? at + 4 : text.size()), at);
  if (u.size && u.at == at) return {u.size, true};
  return {1, false};
}

std::string escape(unsigned char c) { return "\\{" + std::to_string(c) + "}"; }

}  // namespace

std::size_t character_column(std::string_view line, std::size_t offset) { return listing::utf8_column(line, offset); }

std::size_t column_offset(std::string_view line, std::size_t column) { return listing::column_offset(line, column); }

std::string shown(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    character c = character_at(text, at);
    if (c.plain)
      s.append(text.substr(at, c.size));
    else
      s += escape(static_cast<unsigned char>(text[at]));
    at += c.size;
  }
  return s;
}

std::string caret_line(std::string_view source, std::size_t column) {
  std::string s;
  std::size_t at = 0;
  for (std::size_t k = 1; k < column; ++k) {
    // A column past the end still gets its caret: one space stands for each missing character.
    if (at >= source.size()) {
      s += ' ';
      continue;
    }
    character c = character_at(source, at);
    if (source[at] == '\t')
      s += '\t';
    else
      s.append(c.plain ? 1 : escape(static_cast<unsigned char>(source[at])).size(), ' ');
    at += c.size;
  }
  return s + "^\n";
}

}  // namespace quorvane::check
