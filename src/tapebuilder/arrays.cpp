/*
 * Converts between text and the bytes of a Spectrum array, in both directions. A variable such as
 * b$(3,10) is parsed first; the numeric or character path then decodes the text, settles missing
 * dimensions, checks the size, pads the elements and passes them to listing::array_block. The way
 * back takes the shape from the stored bytes and writes one text line per run of the last
 * dimension. Bad values in the text are reported with file and line, while an unusable variable or
 * block gives nullopt.
 */
#include "tapebuilder/arrays.h"

#include <charconv>
#include <algorithm>
#include <cmath>

#include "tapebuilder/failure.h"
#include "tapebuilder/part_word.h"
#include "core/codes.h"
#include "core/variables_area.h"
#include "listing/variables_read.h"
#include "listing/variables_write.h"
#include "translate/numbers.h"

namespace quorvane::tapebuilder {
namespace {

std::string quoted(std::string_view s) {
  std::string q(1, '"');
  q.append(s);
  q += '"';
  return q;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The lines of the text; a last line end ends the last line, and a CR in
// front of it belongs to the line end.
std::vector<std::string_view> lines_of(std::string_view text) {
  // "a\n" is one line and "a\n\n" is two, the second empty. A CR at the very end of the text, with
  // no line feed behind it, stays in the line.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

[[noreturn]] void fail_at(const std::string& file, std::size_t line, const std::string& what) {
  throw fatal_error(io::about_place(file, static_cast<int>(line), 1, "error", what));
}

// The product is taken in integers, so the array must have passed check_size first. With no
// dimensions the result is 1.
std::size_t element_count(const array_variable& v) {
  std::size_t n = 1;
  for (std::size_t d : v.dimensions) n *= d;  // at most 255 dimensions of 65535: capped by the checks
  return n;
}

// A tape block holds at most 65535 bytes, which bounds each dimension's
// share long before the product could overflow.
void check_size(const array_variable& v, std::size_t element_size, const std::string& file) {
  // Doubles keep a huge product from wrapping round to a small, acceptable one. The sum is one
  // byte for the dimension count, two per dimension, then the elements: a(13106) takes 3 + 65530 =
  // 65533 and fits, a(13107) takes 65538 and does not.
  double bytes = 1 + 2.0 * static_cast<double>(v.dimensions.size());
  double elements = 1;
  for (std::size_t d : v.dimensions) elements *= static_cast<double>(d);
  bytes += elements * static_cast<double>(element_size);
  if (bytes <= 65535) return;
  // A double beyond the range of uint32_t must not be cast to it, so larger sizes get a fixed
  // wording.
  std::string size = bytes < 4294967296.0 ? std::to_string(static_cast<std::uint32_t>(bytes)) : "more than 4294967295";
  fail_about(file, format_variable(v) + " takes " + size + " bytes; an array on tape holds at most 65535");
}

// Expects the token with both brackets on, and takes hexadecimal bytes parted by white space. A
// sixth byte, a value above FF or a comma between bytes gives nullopt, as do fewer than five.
std::optional<std::array<unsigned char, 5>> raw_form(std::string_view token) {
  std::array<unsigned char, 5> form{};
  std::size_t k = 0;
  token = token.substr(1, token.size() - 2);
  while (!token.empty()) {
    while (!token.empty() && is_space(token.front())) token.remove_prefix(1);
    if (token.empty()) break;
    unsigned v = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v, 16);
    if (ec != std::errc() || v > 255 || k == 5) return std::nullopt;
    form[k++] = static_cast<unsigned char>(v);
    token.remove_prefix(static_cast<std::size_t>(end - token.data()));
  }
  if (k != 5) return std::nullopt;
  return form;
}

std::array<unsigned char, 5> value_form(std::string_view token, const std::string& file, std::size_t line) {
  if (token.front() == '[') {
    if (auto form = raw_form(token)) return *form;
    fail_at(file, line, quoted(token) + " is not five bytes of number form, as [82 00 00 00 00]");
  }
  // from_chars takes a leading minus but no plus, so the plus is dropped here. It also reads "inf"
  // and "nan", which is why the result must be finite.
  std::string_view digits = token.front() == '+' ? token.substr(1) : token;
  double v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v))
    fail_at(file, line, quoted(token) + " is not a number");
  auto form = number_form(v);
  if (!form) fail_at(file, line, std::string(token) + " is out of the Spectrum's range (about 1.7E38)");
  return *form;
}

// Decodes one line, where number is its line number for messages. Bytes other than a backslash
// pass through unchanged, so a '#' is an ordinary character here.
std::string unescape(std::string_view line, const std::string& file, std::size_t number) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      out += line[i];
      continue;
    }
    if (i + 1 < line.size() && line[i + 1] == '\\') {
      out += '\\', ++i;
      continue;
    }
    std::size_t close = line.find('}', i);
    // 256 marks a missing or malformed number, so one test below catches that and a value that is
    // too large. In \{127} the digits run from i + 2 up to the brace and v becomes 127; \{} and
    // \{12x} leave 256.
    unsigned v = 256;
    if (i + 1 < line.size() && line[i + 1] == '{' && close != std::string_view::npos) {
      auto [end, ec] = std::from_chars(line.data() + i + 2, line.data() + close, v);
      if (ec != std::errc() || end != line.data() + close) v = 256;
    }
    if (v > 255) fail_at(file, number, "a backslash starts \\\\ or \\{N} with N from 0 to 255");
    out += static_cast<char>(v);
    // The loop's own increment then steps past the brace.
    i = close;
  }
  return out;
}

}  // namespace

std::optional<array_variable> parse_variable(std::string_view text) {
  array_variable v;
  // Setting bit 0x20 folds capitals to small letters, so A(5) and a(5) name the same array. Three
  // characters is the shortest form, as in a().
  if (text.size() < 3 || !((text[0] | 0x20) >= 'a' && (text[0] | 0x20) <= 'z')) return std::nullopt;
  v.letter = static_cast<char>(text[0] | 0x20);
  text.remove_prefix(1);
  if (text.front() == '$') v.character = true, text.remove_prefix(1);
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return std::nullopt;
  text = text.substr(1, text.size() - 2);
  // Empty parentheses are valid and leave the dimensions empty, for numeric_array or
  // character_array to fill in from the text.
  if (text.empty()) return v;
  while (true) {
    std::size_t d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || d < 1 || d > max_dimension) return std::nullopt;
    v.dimensions.push_back(d);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (text.empty()) break;
    // A comma must be followed by another number: "3," fails on the next pass, when from_chars
    // finds no digits.
    if (text.front() != ',') return std::nullopt;
    text.remove_prefix(1);
  }
  if (v.dimensions.size() > max_dimensions) return std::nullopt;
  return v;
}

std::string format_variable(const array_variable& v) {
  std::string s(1, v.letter);
  if (v.character) s += '$';
  s += '(';
  for (std::size_t i = 0; i < v.dimensions.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(v.dimensions[i]);
  }
  return s + ')';
}

unsigned char name_byte(const array_variable& v) { return listing::array_name_byte(v.letter, v.character); }

std::vector<unsigned char> numeric_array(array_variable& v, std::string_view text, const std::string& file) {
  std::vector<std::array<unsigned char, 5>> values;
  std::vector<std::string_view> lines = lines_of(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // A '#' starts a comment that runs to the end of the line, even inside brackets.
    std::string_view line = lines[n].substr(0, lines[n].find('#'));
    while (true) {
      while (!line.empty() && (is_space(line.front()) || line.front() == ',')) line.remove_prefix(1);
      if (line.empty()) break;
      // A bracketed form runs to its "]" with the spaces inside it; a plain number stops at white
      // space or a comma.
      std::size_t end = line.front() == '[' ? line.find(']') : line.find_first_of(" \t\r\v\f,");
      if (line.front() == '[' && end == std::string_view::npos) fail_at(file, n + 1, "\"[\" without its \"]\"");
      // The closing bracket belongs to the token: in [82 00 00 00 00] it is found at 15, so end
      // becomes 16.
      end = end == std::string_view::npos ? line.size() : end + (line.front() == '[');
      values.push_back(value_form(line.substr(0, end), file, n + 1));
      line.remove_prefix(end);
    }
  }
  if (values.empty()) fail_about(file, "no values for " + format_variable(v));
  // Without given dimensions the array becomes a single row as long as the list. This changes the
  // caller's v, so the caller sees the final shape.
  if (v.dimensions.empty()) v.dimensions.push_back(values.size());
  if (values.size() > max_dimension && v.dimensions.size() == 1)
    fail_about(file, std::to_string(values.size()) + " values; a dimension holds at most 65535");
  // Must come before element_count and the reserve, which rely on a bounded product.
  check_size(v, number_form_size, file);
  std::size_t count = element_count(v);
  if (values.size() > count)
    fail_about(file, std::to_string(values.size()) + " values for " + format_variable(v) + ", which holds " +
                         std::to_string(count));
  std::vector<unsigned char> elements;
  elements.reserve(count * number_form_size);
  for (const auto& form : values) elements.insert(elements.end(), form.begin(), form.end());
  // Values fill the array from the front: four values for a(2,3) give 20 bytes, and 10 zero bytes
  // complete the six elements.
  elements.resize(count * number_form_size, 0);  // 0 is 00 00 00 00 00
  return listing::array_block(v.dimensions, elements);
}

std::vector<unsigned char> character_array(array_variable& v, std::string_view text, const std::string& file) {
  std::vector<std::string> rows;
  std::vector<std::string_view> lines = lines_of(text);
  std::size_t longest = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    rows.push_back(unescape(lines[n], file, n + 1));
    longest = std::max(longest, rows.back().size());
  }
  // Lines that are all empty count as no text, which also keeps a derived width from being 0.
  if (longest == 0) fail_about(file, "no characters for " + format_variable(v));
  // One line gives a single dimension, several give two: lines of 3 and 5 characters make a$(2,5).
  // Lengths are counted after the escapes are decoded.
  if (v.dimensions.empty()) {
    if (rows.size() > 1) v.dimensions.push_back(rows.size());
    v.dimensions.push_back(longest);
    if (rows.size() > max_dimension || longest > max_dimension)
      fail_about(file, std::to_string(rows.size()) + " lines of up to " + std::to_string(longest) +
                           " characters; a dimension holds at most 65535");
  }
  check_size(v, 1, file);
  // The last dimension is the row width and the others multiply to the number of rows: a$(2,3,10)
  // has 60 / 10 = 6 rows, a$(10) has one.
  std::size_t width = v.dimensions.back(), row_count = element_count(v) / width;
  if (rows.size() > row_count)
    fail_about(file, std::to_string(rows.size()) + " lines for " + format_variable(v) + ", which holds " +
                         std::to_string(row_count));
  for (std::size_t n = 0; n < rows.size(); ++n)
    if (rows[n].size() > width)
      fail_at(file, n + 1, std::to_string(rows[n].size()) + " characters for rows of " + std::to_string(width));
  std::vector<unsigned char> elements;
  elements.reserve(row_count * width);
  for (std::size_t n = 0; n < row_count; ++n) {
    // Short rows are padded with spaces, and rows beyond the text are all spaces.
    std::string row = n < rows.size() ? rows[n] : "";
    row.resize(width, ' ');
    elements.insert(elements.end(), row.begin(), row.end());
  }
  return listing::array_block(v.dimensions, elements);
}

std::optional<array_text> array_from_block(std::span<const unsigned char> data, unsigned char name) {
  array_text a;
  using namespace variables_area;
  kind k = kind_of(name);
  unsigned letter = letter_of(name);
  // The name byte carries both kind and letter, with letters counted from 1 for 'a'.
  if ((k != number_array && k != char_array) || letter < 1 || letter > last_letter) return std::nullopt;
  a.variable.letter = static_cast<char>('a' - 1 + letter);
  a.variable.character = k == char_array;
  std::size_t size = a.variable.character ? 1 : number_form_size;
  std::optional<listing::array_shape> shape = listing::array_shape_of(data, size);
  // A zero dimension is refused, since the last one becomes the divisor that ends the rows.
  if (!shape || std::find(shape->dimensions.begin(), shape->dimensions.end(), 0) != shape->dimensions.end())
    return std::nullopt;
  a.variable.dimensions = shape->dimensions;
  std::size_t at = shape->elements_at, count = shape->count;
  std::size_t width = a.variable.dimensions.back();
  for (std::size_t i = 0; i < count; ++i, at += size) {
    if (a.variable.character) {
      a.text += escaped(std::string_view(reinterpret_cast<const char*>(&data[at]), 1), "");
    } else {
      std::span<const unsigned char, 5> form(&data[at], 5);
      char digits[32];
      auto end = std::to_chars(digits, digits + sizeof digits, form_value(form)).ptr;
      std::string text(digits, end);
      // Decimal text is kept only if encoding the value again gives the same five bytes. Otherwise
      // the bytes are written in brackets, which numeric_array reads back unchanged.
      auto again = number_form(form_value(form));
      if (!again || !std::equal(again->begin(), again->end(), form.begin())) {
        char hex[20];
        std::snprintf(hex, sizeof hex, "[%02X %02X %02X %02X %02X]", form[0], form[1], form[2], form[3], form[4]);
        text = hex;
      }
      if (i % width) a.text += ' ';
      a.text += text;
    }
    // With a(2,3) the line ends fall after elements 3 and 6, so each line holds one run of the
    // last dimension.
    if ((i + 1) % width == 0) a.text += '\n';
  }
  return a;
}

}  // namespace quorvane::tapebuilder
