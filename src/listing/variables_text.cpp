/*
 * Writes variables as lines of listing text. decode_variables has the area read first, then turns
 * each variable into a line with variable_text and passes the reader's fault on, so lines before a
 * fault are kept. Strings and the rows of character arrays share quoted, which escapes byte by
 * byte through append_char.
 */
#include "listing/variables_text.h"

#include <cstdio>

#include "core/codes.h"
#include "translate/encode.h"
#include "translate/numbers.h"

namespace quorvane::listing {
namespace {

using namespace variables_area;

// A character of a string as the listing writes it inside quotes.
void append_char(std::string& s, unsigned char c) {
  // The quote and the backslash lie inside the printable range, so they must be tested before it.
  if (c == '"') {
    s += "\"\"";
  } else if (c == '\\') {
    s += "\\\\";
  } else if (c >= ' ' && c < copyright) {
    s += static_cast<char>(c);
  } else if (c == copyright) {
    s += "\\*";
  } else if (c >= block_graphics && c < udg_a) {
    s += '\\';
    s += lookup[c - block_graphics];
  } else if (c >= udg_a && c <= udg_u) {
    s += '\\';
    s += static_cast<char>('a' + c - udg_a);
  } else {
    // Codes without a form of their own are written in decimal: 13 becomes \{13}.
    s += "\\{" + std::to_string(c) + "}";
  }
}

std::string array_text(const area_variable& v) {
  bool chars = v.kind == char_array;
  std::string line = "DIM " + v.name + (chars ? "$(" : "(");
  for (std::size_t d = 0; d < v.dimensions.size(); ++d) line += (d ? "," : "") + std::to_string(v.dimensions[d]);
  line += ") =";
  // A character array shows its strings of the last size, a number array
  // every number.
  std::size_t step = chars ? v.dimensions.back() : number_form_size;
  // With sizes 2,3 a character array of six bytes gives two strings of three. A last size of 0
  // makes step 0, but array_shape_of then leaves data empty and the loop does not start. It also
  // refuses arrays without dimensions, which back() above relies on.
  for (std::size_t e = 0; e < v.data.size(); e += step) {
    line += e ? "," : " ";
    if (chars)
      line += quoted(v.data.subspan(e, step));
    else
      line += number_text(form_value(v.data.subspan(e, step)));
  }
  return line;
}

}  // namespace

std::string variable_text(const area_variable& v) {
  switch (v.kind) {
    case number_kind:
    case long_number:
      return v.name + " = " + number_text(v.value);
    case for_control:
      return "FOR " + v.name + " = " + number_text(v.value) + " TO " + number_text(v.limit) + " STEP " +
             number_text(v.step) + " (looping to line " + std::to_string(v.looping_line) + ":" +
             std::to_string(v.looping_statement) + ")";
    case string_kind:
      return v.name + "$ = " + quoted(v.data);
    default:
      return array_text(v);
  }
}

decoded_variables decode_variables(std::span<const unsigned char> area) {
  area_variables read = read_variables(area);
  decoded_variables out;
  for (const area_variable& v : read.variables) out.lines.push_back(variable_text(v));
  out.fault = std::move(read.fault);
  return out;
}

std::string quoted(std::span<const unsigned char> chars) {
  std::string s = "\"";
  for (unsigned char c : chars) append_char(s, c);
  return s + "\"";
}

std::string number_text(double value) {
  char text[32];
  // %.8g drops trailing zeros and turns to an exponent for large values: 12.5 stays 12.5, 1e10
  // becomes 1e+10.
  std::snprintf(text, sizeof text, "%.8g", value);
  return text;
}

}  // namespace quorvane::listing
