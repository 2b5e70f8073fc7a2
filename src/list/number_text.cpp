#include "list/number_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/codes.h"
#include "core/tokens.h"
#include "list/line_walker.h"
#include "translate/encode.h"
#include "translate/numbers.h"

namespace quorvane::list {

bool rom_rounding(double typed, std::span<const unsigned char> form) {
  constexpr double tolerance = 1e-7;  // hundreds of units of the last place
  double stored = form_value(form);
  double exact = std::fabs(typed);
  return std::fabs(stored - exact) <= tolerance * exact;
}

number_reading read_number(std::string_view s, bool bin, bool digits_only, std::uint64_t digits, std::string& scratch) {
  number_reading r;
  double value = 0;
  if (bin) {
    std::uint32_t v = 0;
    std::size_t k = 0;
    if (s.size() >= 2 && (s[0] == '0' || s[0] == '1') && (s[1] == 'x' || s[1] == 'X')) {
      for (k = 2; k < s.size(); ++k) {
        const char* h = std::strchr(hexits, s[k]);
        if (!h || !s[k]) break;
        int d = static_cast<int>(h - hexits);
        v = v * 16 + static_cast<std::uint32_t>(d >= 16 ? d - 6 : d);
      }
      if (k == 2) return r;  // "bad BIN 0x... number"
    } else {
      while (k < s.size() && (s[k] == '0' || s[k] == '1')) v = v * 2 + static_cast<std::uint32_t>(s[k++] - '0');
      if (k == 0) return r;  // "bad BIN number"
    }
    r.taken = k;
    value = v;
  } else if (digits_only && s.size() <= 15) {
    // Digits alone, as most numbers are: exact in a double, no strtod needed.
    value = static_cast<double>(digits);
    r.taken = s.size();
    if (value <= 65535) {  // the small-integer form, without dbl2spec
      unsigned v = static_cast<unsigned>(value);
      r.value = value;
      r.form = {0, 0, static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8), 0};
      r.valid = true;
      return r;
    }
  } else if (std::size_t taken = read_decimal_quickly(s, value)) {
    r.taken = taken;
  } else {
    scratch.assign(s);  // strtod wants the text to end with a 0 byte
    const char* start = scratch.c_str();
    char* end = nullptr;
    value = std::strtod(start, &end);
    r.taken = static_cast<std::size_t>(end - start);
  }
  r.value = value;
  int exponent = 0;
  std::uint32_t mantissa = 0;
  if (!dbl2spec(value, exponent, mantissa)) return r;
  r.form = {static_cast<unsigned char>(exponent), static_cast<unsigned char>(mantissa >> 24),
            static_cast<unsigned char>(mantissa >> 16), static_cast<unsigned char>(mantissa >> 8),
            static_cast<unsigned char>(mantissa)};
  r.valid = true;
  return r;
}

// A number's text; digits_only says that it holds nothing else.
void line_walker::put_number(std::string_view s, bool gap, bool digits_only) {
  open_piece(s[0], s.size() == 1, gap);
  text_ += s;
  if (digits_only)  // digits leave the view's name as it was
    view_last_ = static_cast<unsigned char>(s.back());
  else
    see(s);
  last_number_size_ = s.size();
  last_number_.back = s.back();
  last_number_.hex = !digits_only && s.find_first_of("xX") != std::string_view::npos;
}

// The marker and the five bytes of a form, as values.
void line_walker::put_form(std::size_t k) {
  for (std::size_t e = std::min(k + hidden_size, b_.size()); k < e; ++k) put_value(b_[k]);
}

// A number whose form its digits do not give.  The encoder sees a number
// start only at a plain digit, or at a sign or point before one, so every
// digit is written as a value and the rest stays as it is; the marker and
// the form follow as values.  .5 becomes .\{53} and six values.
void line_walker::put_kept_form(std::string_view s, std::size_t k) {
  for (char ch : s) {
    unsigned char u = static_cast<unsigned char>(ch);
    if (is_digit(u) || (level_ == escape_level::letters && is_letter(u)))
      put_value(u);
    else
      put_plain(u);
  }
  put_form(k);
  i_ = k + hidden_size;
}

// A digit, sign or point in the code part.  Where the encoder will see a
// number start, the body must hold that number's form behind its text;
// where it holds one, the encoder must see the number start.
void line_walker::number(unsigned char c) {
  bool gap_coming = pending_space_ || (last_number_size_ && extends_number(last_number_, static_cast<char>(c)));
  bool in_name = !gap_coming && view_in_name_;
  if ((c == '+' || c == '-') && in_name) {  // a-1: the sign is copied, the 1 starts the number
    put_plain(c);
    ++i_;
    return;
  }
  bool bin = view_last_ == tok::bin;
  std::size_t k = i_, limit = std::min(b_.size(), i_ + 256);
  std::uint64_t digits = 0;  // the value of the leading digits, while it is exact
  for (; k < limit && is_digit(b_[k]); ++k) digits = digits * 10 + static_cast<unsigned>(b_[k] - '0');
  bool digits_only = k == limit || !number_bytes[b_[k]];
  while (k < limit && number_bytes[b_[k]]) ++k;
  bool has_form = k + hidden_size <= b_.size() && b_[k] == number_marker;
  std::string_view s(reinterpret_cast<const char*>(b_.data() + i_), k - i_);
  bool starts = is_digit(s[0]) || (s.size() > 1 && is_digit(s[1])) ||
                (s[0] != '.' && s.size() > 2 && s[1] == '.' && is_digit(s[2]));
  if (has_form && starts) {
    number_reading r = read_number(s, bin, digits_only, digits, number_);
    if (r.taken == s.size()) {
      bool same = r.valid && std::memcmp(r.form.data(), &b_[k + 1], r.form.size()) == 0;
      if (same) {
        put_number(s, in_name, digits_only);
        i_ = k + hidden_size;
        return;
      }
      if (r.valid && !bin && rom_rounding(r.value, b_.subspan(k + 1, 5))) {  // the ROM reads BIN exactly
        ++result_.rounded_numbers;
        if (readable_) {
          result_.reformed.push_back({k + 1, r.form});
          put_number(s, in_name, digits_only);
          i_ = k + hidden_size;
          return;
        }
      } else {
        if (!result_.hidden_number_differs) result_.differing_number = s;
        result_.hidden_number_differs = true;
      }
      put_kept_form(s, k);
      return;
    }
  }
  bool fires =
      !in_name && (is_digit(c) || is_digit(at(i_ + 1)) || (c != '.' && at(i_ + 1) == '.' && is_digit(at(i_ + 2))));
  if (fires)
    put_value(c);
  else
    put_plain(c);
  ++i_;
}

}  // namespace quorvane::list
