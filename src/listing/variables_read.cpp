#include "listing/variables_read.h"

#include <algorithm>
#include <cstdio>

#include "core/codes.h"
#include "core/variables_area.h"
#include "translate/encode.h"
#include "translate/numbers.h"

namespace quorvane::listing {
namespace {

using namespace variables_area;

constexpr std::size_t form_size = number_form_size;

// What PRINT would show: eight significant digits.
std::string number_text(std::span<const unsigned char> form) { return listing::number_text(form_value(form)); }

// A character of a string as the listing writes it inside quotes.
void append_char(std::string& s, unsigned char c) {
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
    s += "\\{" + std::to_string(c) + "}";
  }
}


class decoder {
 public:
  explicit decoder(std::span<const unsigned char> area) : a_(area) {}

  decoded_variables run() {
    while (p_ < a_.size() && a_[p_] != end_marker && out_.fault.empty()) decode_variable();
    return out_;
  }

 private:
  std::span<const unsigned char> a_;
  std::size_t p_ = 0;
  std::size_t start_ = 0;  // where the variable being decoded begins
  decoded_variables out_;

  bool need(std::size_t n, const char* what) {
    if (a_.size() - p_ >= n) return true;
    char msg[96];
    std::snprintf(msg, sizeof msg, "the %s at byte %zu of the variables runs past their end", what, start_);
    out_.fault = msg;
    return false;
  }

  unsigned word(std::size_t at) const { return a_[at] | a_[at + 1] << 8; }

  void decode_variable() {
    start_ = p_;
    unsigned char first = a_[p_];
    unsigned letter = letter_of(first);
    if (first < first_variable_byte || letter < 1 || letter > last_letter) {
      char msg[80];
      std::snprintf(msg, sizeof msg, "byte %zu of the variables (0x%02X) starts no variable", p_, first);
      out_.fault = msg;
      return;
    }
    std::string name(1, static_cast<char>('a' + letter - 1));
    ++p_;
    switch (kind_of(first)) {
      case number_kind:
        if (need(form_size, "number")) number(name);
        break;
      case long_number:
        while (p_ < a_.size() && !(a_[p_] & 0x80)) name += static_cast<char>(a_[p_++]);
        if (!need(1 + form_size, "number")) break;
        name += static_cast<char>(a_[p_++] & 0x7F);
        number(name);
        break;
      case for_control:
        if (need(for_control_size, "FOR control variable")) for_loop(name);
        break;
      case string_kind:
        if (need(2, "string") && need(2 + word(p_), "string")) {
          std::size_t n = word(p_);
          out_.lines.push_back(name + "$ = " + quoted(a_.subspan(p_ + 2, n)));
          p_ += 2 + n;
        }
        break;
      default:
        array(name, kind_of(first) == char_array);
    }
  }

  void number(const std::string& name) {
    out_.lines.push_back(name + " = " + number_text(a_.subspan(p_, form_size)));
    p_ += form_size;
  }

  void for_loop(const std::string& name) {
    auto f = [&](int k) { return number_text(a_.subspan(p_ + k * form_size, form_size)); };
    std::size_t q = p_ + 3 * form_size;
    out_.lines.push_back("FOR " + name + " = " + f(0) + " TO " + f(1) + " STEP " + f(2) + " (looping to line " +
                         std::to_string(word(q)) + ":" + std::to_string(a_[q + 2]) + ")");
    p_ = q + 3;
  }

  void array(const std::string& name, bool chars) {
    if (!need(3, "array") || !need(2 + word(p_), "array")) return;
    std::size_t end = p_ + 2 + word(p_);
    std::optional<array_shape> shape = array_shape_of(a_.subspan(p_ + 2, end - p_ - 2), chars ? 1 : form_size);
    if (!shape) {
      char msg[96];
      std::snprintf(msg, sizeof msg, "the array at byte %zu of the variables does not hold what its sizes say", start_);
      out_.fault = msg;
      return;
    }
    std::string line = "DIM " + name + (chars ? "$(" : "(");
    for (std::size_t d = 0; d < shape->dimensions.size(); ++d)
      line += (d ? "," : "") + std::to_string(shape->dimensions[d]);
    line += ") =";
    std::size_t q = p_ + 2 + shape->elements_at, last = shape->dimensions.back();
    for (std::size_t e = 0; e < shape->count; chars ? e += last : ++e) {
      line += e ? "," : " ";
      if (chars)
        line += quoted(a_.subspan(q + e, last));
      else
        line += number_text(a_.subspan(q + e * form_size, form_size));
    }
    out_.lines.push_back(line);
    p_ = end;
  }
};

}  // namespace

decoded_variables decode_variables(std::span<const unsigned char> area) { return decoder(area).run(); }

std::optional<array_shape> array_shape_of(std::span<const unsigned char> data, std::size_t element_size) {
  if (data.empty() || data[0] == 0) return std::nullopt;
  array_shape shape;
  std::size_t dims = data[0];
  shape.elements_at = 1 + 2 * dims;
  if (data.size() < shape.elements_at) return std::nullopt;
  // The count is kept below the block's size as it grows, so that up to
  // 255 dimensions of 65535 never overflow it.
  shape.count = 1;
  for (std::size_t k = 0; k < dims; ++k) {
    std::size_t d = data[1 + 2 * k] | data[2 + 2 * k] << 8;
    shape.count = std::min(shape.count * d, data.size() + 1);
    shape.dimensions.push_back(d);
  }
  if (data.size() != shape.elements_at + shape.count * element_size) return std::nullopt;
  return shape;
}

std::string quoted(std::span<const unsigned char> chars) {
  std::string s = "\"";
  for (unsigned char c : chars) append_char(s, c);
  return s + "\"";
}

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8g", value);
  return text;
}

}  // namespace quorvane::listing
