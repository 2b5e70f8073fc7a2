#include "unparse/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/codes.h"
#include "core/tokens.h"
#include "unparse/line_walker.h"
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
    if (value <= 65535) {  // the small-integer form, without float_form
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
  if (!float_form(value, exponent, mantissa)) return r;
  r.form = packed_form(exponent, mantissa);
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

// The text of a value's magnitude that reads back as its own form: the
// fewest significant digits that do, up to twelve, with an exponent where
// %g writes one ("1e-05" as 1e-5).
std::string magnitude_text(double magnitude, std::string& scratch) {
  int exponent = 0;
  std::uint32_t mantissa = 0;
  float_form(magnitude, exponent, mantissa);
  const quorvane::number_bytes want = packed_form(exponent, mantissa);
  char whole[24];
  if (magnitude < 1e12 && magnitude == std::floor(magnitude)) {  // a whole number as its digits, not 2e1
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    return whole;
  }
  std::string text;
  for (int digits = 1; digits <= 12; ++digits) {
    char t[40];
    std::snprintf(t, sizeof t, "%.*g", digits, magnitude);
    text = t;
    if (std::size_t e = text.find('e'); e != std::string::npos) {
      std::size_t p = e + 1;
      if (text[p] == '+') text.erase(p, 1);
      if (text[p] == '-') ++p;
      while (p + 1 < text.size() && text[p] == '0') text.erase(p, 1);
    }
    number_reading r = read_number(text, false, false, 0, scratch);
    if (r.valid && r.taken == text.size() && r.form == want) break;
  }
  return text;
}

// A whole number from 0 to 65535 in the binary digits of BIN.
std::string binary_digits(unsigned v) {
  std::string digits;
  do digits.insert(digits.begin(), static_cast<char>('0' + (v & 1))), v >>= 1;
  while (v);
  return digits;
}

// Where the ROM put the form of a number whose text ends at end: behind the
// spaces and control codes (with their parameters) that follow, which its
// character fetch steps over; end itself when no form stands there.
std::size_t line_walker::moved_form(std::size_t end) const {
  std::size_t p = form_place(b_, end);
  return p + hidden_size <= b_.size() && b_[p] == number_marker ? p : end;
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
  std::string_view s(reinterpret_cast<const char*>(b_.data() + i_), k - i_);
  bool starts = is_digit(s[0]) || (s.size() > 1 && is_digit(s[1])) ||
                (s[0] != '.' && s.size() > 2 && s[1] == '.' && is_digit(s[2]));
  std::size_t form = readable_ && starts && !bin ? moved_form(k) : k;
  bool has_form = form + hidden_size <= b_.size() && b_[form] == number_marker;
  if (has_form && starts && known_number(s, form, in_name, bin, digits_only, digits)) return;
  // at() is end_of_body past the end, which is no digit.
  auto digit_at = [this](std::size_t at_k) { return at(at_k) >= '0' && at(at_k) <= '9'; };
  bool fires = !in_name && (is_digit(c) || digit_at(i_ + 1) || (c != '.' && at(i_ + 1) == '.' && digit_at(i_ + 2)));
  if (fires)
    put_value(c);
  else
    put_plain(c);
  ++i_;
}

// A number's text s with a form at form: as its digits where they give the
// form, else kept through escapes, or, readable, as its digits or the value
// its form holds.  False when quorvane would not read s as one number.
bool line_walker::known_number(std::string_view s, std::size_t form, bool in_name, bool bin, bool digits_only,
                               std::uint64_t digits) {
  number_reading r = read_number(s, bin, digits_only, digits, number_);
  if (r.taken != s.size()) return false;
  std::span<const unsigned char> stored = b_.subspan(form + 1, number_form_size);
  bool same = r.valid && std::equal(r.form.begin(), r.form.end(), stored.begin());
  bool moved = form != i_ + s.size();
  if (same && !moved) {
    put_number(s, in_name, digits_only);
    i_ = form + hidden_size;
    return true;
  }
  bool rounding = !same && r.valid && !bin && rom_rounding(r.value, stored);  // the ROM reads BIN exactly
  if (rounding) ++result_.rounded_numbers;
  double v = form_value(stored);
  bool binary = bin && v >= 0 && v <= 65535 && v == std::floor(v);  // what BIN digits can give
  if (readable_ && (!bin || binary)) {
    put_readable(s, form, in_name, digits_only, !same && !rounding, bin);
    return true;
  }
  if (!rounding) {
    if (!result_.hidden_number_differs) result_.differing_number = s;
    result_.hidden_number_differs = true;
  }
  put_kept_form(s, form);
  return true;
}

// Readable: the number s as its digits, or as the value its form holds
// (behind the sign that s starts with; a value below zero in brackets,
// "(-5)", since a form holds no sign of its own in the text), and the
// control codes between it and its form as values.  The bytes that this
// text gives are noted as an edit of the body.
void line_walker::put_readable(std::string_view s, std::size_t form, bool in_name, bool digits_only, bool value,
                               bool bin) {
  body_edit edit{i_, form + hidden_size - i_, {}};
  std::string shown(s);
  double v = value ? form_value(b_.subspan(form + 1, number_form_size)) : 0;
  if (value && bin) {
    shown = binary_digits(static_cast<unsigned>(v));
    ++result_.hidden_values;
  } else if (value) {
    std::size_t sign = s[0] == '+' || s[0] == '-' ? 1 : 0;
    shown = std::string(s.substr(0, sign)) + (v < 0 ? "(-" : "") + magnitude_text(std::fabs(v), number_);
    ++result_.hidden_values;
  }
  std::size_t digits_at = shown.find_first_of("0123456789.");
  number_reading r = read_number(std::string_view(shown).substr(digits_at), bin, false, 0, number_);
  if (v < 0) {
    put(std::string_view(shown).substr(0, digits_at), std::string_view(shown).substr(0, digits_at), in_name);
    put_number(std::string_view(shown).substr(digits_at), false, false);
  } else {
    put_number(shown, in_name, digits_only && !value);
  }
  edit.bytes.assign(shown.begin(), shown.end());
  edit.bytes.push_back(number_marker);
  edit.bytes.insert(edit.bytes.end(), r.form.begin(), r.form.end());
  if (v < 0) {
    put_plain(')');
    edit.bytes.push_back(')');
  }
  for (std::size_t k = i_ + s.size(); k < form; ++k)
    if (b_[k] != ' ') {
      put_value(b_[k]);
      edit.bytes.push_back(b_[k]);
    }
  result_.edits.push_back(std::move(edit));
  i_ = form + hidden_size;
}

}  // namespace quorvane::list
