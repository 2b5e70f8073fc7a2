/*
 * Reads a variables area with one cursor, p_, that moves from variable to variable. The first byte
 * gives kind and letter, read_body picks the reader for that kind, and each reader leaves p_ just
 * behind the variable, which is how its size is known. A fault ends the loop but keeps the
 * variables read before it. Arrays are checked by array_shape_of, which also works on a block that
 * stands alone.
 */
#include "listing/variables_read.h"

#include <algorithm>
#include <cstdio>

#include "core/codes.h"
#include "translate/numbers.h"

namespace quorvane::listing {
namespace {

using namespace variables_area;

constexpr std::size_t form_size = number_form_size;

class reader {
 public:
  explicit reader(std::span<const unsigned char> area) : a_(area) {}

  area_variables run() {
    while (p_ < a_.size() && a_[p_] != end_marker && out_.fault.empty()) read_variable();
    return std::move(out_);
  }

 private:
  std::span<const unsigned char> a_;
  std::size_t p_ = 0;
  area_variable v_;  // the variable being read
  area_variables out_;

  // Bounds are checked here before the readers touch any bytes. p_ never passes the area's end, so
  // the subtraction cannot wrap, whereas p_ + n is not needed at all. The fault names the
  // variable's first byte, not the cursor.
  bool need(std::size_t n, const char* what) {
    if (a_.size() - p_ >= n) return true;
    char msg[96];
    std::snprintf(msg, sizeof msg, "the %s at byte %zu of the variables runs past their end", what, v_.at);
    out_.fault = msg;
    return false;
  }

  // Low byte first: 0x05 0x01 is 261. The caller must have checked both bytes with need.
  unsigned word(std::size_t at) const { return a_[at] | a_[at + 1] << 8; }
  double number(std::size_t at) const { return form_value(a_.subspan(at, form_size)); }

  void read_variable() {
    v_ = area_variable{};
    v_.at = p_;
    unsigned char first = a_[p_];
    unsigned letter = letter_of(first);
    if (first < first_variable_byte || letter < 1 || letter > last_letter) {
      char msg[80];
      std::snprintf(msg, sizeof msg, "byte %zu of the variables (0x%02X) starts no variable", p_, first);
      out_.fault = msg;
      return;
    }
    v_.kind = kind_of(first);
    v_.name = std::string(1, static_cast<char>('a' + letter - 1));
    ++p_;
    if (read_body()) {
      v_.size = p_ - v_.at;
      out_.variables.push_back(std::move(v_));
    }
  }

  // What follows the first byte, p_ left behind it; false at a fault.
  bool read_body() {
    switch (v_.kind) {
      case number_kind:
        return need(form_size, "number") && simple_number();
      // The name runs up to a byte with bit 7 set, which is its last letter. The loop may stop at
      // the area's end instead, so need comes before that byte is read.
      case long_number:
        while (p_ < a_.size() && !(a_[p_] & 0x80)) v_.name += static_cast<char>(a_[p_++]);
        if (!need(1 + form_size, "number")) return false;
        v_.name += static_cast<char>(a_[p_++] & 0x7F);
        return simple_number();
      case for_control:
        return need(for_control_size, "FOR control variable") && for_loop();
      case string_kind:
        // The first need makes the length word readable for the second.
        return need(2, "string") && need(2 + word(p_), "string") && characters();
      default:
        return array();
    }
  }

  bool simple_number() {
    v_.value_at = p_;
    v_.value = number(p_);
    p_ += form_size;
    return true;
  }

  bool for_loop() {
    v_.value_at = p_;
    v_.value = number(p_);
    v_.limit = number(p_ + form_size);
    v_.step = number(p_ + 2 * form_size);
    // Behind the three number forms lie the line's word and the statement's byte.
    std::size_t q = p_ + 3 * form_size;
    v_.looping_line = word(q);
    v_.looping_statement = a_[q + 2];
    p_ = q + 3;
    return true;
  }

  bool characters() {
    v_.value_at = p_;
    v_.data = a_.subspan(p_ + 2, word(p_));
    p_ += 2 + v_.data.size();
    return true;
  }

  bool array() {
    if (!need(3, "array") || !need(2 + word(p_), "array")) return false;
    std::size_t end = p_ + 2 + word(p_);
    std::size_t element_size = v_.kind == char_array ? 1 : form_size;
    // The block handed over starts behind the length word, so elements_at counts from there and
    // value_at adds p_ + 2 again.
    std::optional<array_shape> shape = array_shape_of(a_.subspan(p_ + 2, end - p_ - 2), element_size);
    if (!shape) {
      char msg[96];
      std::snprintf(msg, sizeof msg, "the array at byte %zu of the variables does not hold what its sizes say", v_.at);
      out_.fault = msg;
      return false;
    }
    v_.dimensions = std::move(shape->dimensions);
    v_.value_at = p_ + 2 + shape->elements_at;
    v_.data = a_.subspan(v_.value_at, shape->count * element_size);
    p_ = end;
    return true;
  }
};

}  // namespace

area_variables read_variables(std::span<const unsigned char> area) { return reader(area).run(); }

std::optional<array_shape> array_shape_of(std::span<const unsigned char> data, std::size_t element_size) {
  if (data.empty() || data[0] == 0) return std::nullopt;
  array_shape shape;
  std::size_t dims = data[0];
  shape.elements_at = 1 + 2 * dims;
  // This has to precede the loop, which reads two bytes for each dimension.
  if (data.size() < shape.elements_at) return std::nullopt;
  // The count is kept below the block's size as it grows, so that up to
  // 255 dimensions of 65535 never overflow it.
  shape.count = 1;
  for (std::size_t k = 0; k < dims; ++k) {
    std::size_t d = data[1 + 2 * k] | data[2 + 2 * k] << 8;
    shape.count = std::min(shape.count * d, data.size() + 1);
    shape.dimensions.push_back(d);
  }
  // A 3 by 4 array of numbers needs 1 + 4 + 12 * 5 = 65 bytes exactly. A count capped at
  // data.size() + 1 can never match. A dimension of 0 gives a count of 0, which passes when no
  // elements follow.
  if (data.size() != shape.elements_at + shape.count * element_size) return std::nullopt;
  return shape;
}

}  // namespace quorvane::listing
