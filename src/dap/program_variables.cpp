#include "dap/program_variables.h"

#include <cctype>
#include <cstdio>
#include <span>

#include "core/codes.h"
#include "core/variables_area.h"
#include "listing/variables_read.h"
#include "spectrum/system_vars.h"
#include "translate/encode.h"
#include "translate/numbers.h"

namespace quorvane::dap {

namespace {

using namespace variables_area;

std::uint16_t after(std::uint16_t at, unsigned n) { return static_cast<std::uint16_t>(at + n); }

// One variable at `at`, up to `end`; nothing when it cannot be read.
std::optional<program_variable> read_one(const spectrum::machine& m, std::uint16_t at, std::uint16_t end) {
  unsigned char first = m.peek(at);
  unsigned letter = letter_of(first);
  if (first < first_variable_byte || letter < 1 || letter > last_letter) return std::nullopt;
  program_variable v;
  v.at = at;
  v.name = std::string(1, static_cast<char>('a' + letter - 1));
  std::uint16_t p = after(at, 1);
  auto fits = [&](unsigned n) { return p + n <= end; };
  switch (kind_of(first)) {
    case number_kind:
      if (!fits(number_form_size)) return std::nullopt;
      v.value = p;
      return v;
    case long_number:
      while (p < end && !(m.peek(p) & 0x80)) v.name += static_cast<char>(std::tolower(m.peek(p++)));
      if (!fits(1 + number_form_size)) return std::nullopt;
      v.name += static_cast<char>(std::tolower(m.peek(p++) & 0x7F));
      v.value = p;
      return v;
    case for_control:
      if (!fits(for_control_size)) return std::nullopt;
      v.kind = program_variable::for_loop;
      v.value = p;
      return v;
    case string_kind:
      if (!fits(2) || !fits(2u + m.peek16(p))) return std::nullopt;
      v.kind = program_variable::string;
      v.name += '$';
      v.value = p;
      return v;
    default: {
      bool chars = kind_of(first) == char_array;
      v.kind = chars ? program_variable::char_array : program_variable::number_array;
      if (chars) v.name += '$';
      if (!fits(3) || !fits(2u + m.peek16(p))) return std::nullopt;
      unsigned dims = m.peek(after(p, 2));
      std::uint16_t q = after(p, 3);
      unsigned long elements = 1;
      for (unsigned d = 0; d < dims; ++d, q = after(q, 2)) {
        if (q + 2 > end) return std::nullopt;
        v.dimensions.push_back(m.peek16(q));
        elements *= m.peek16(q);
        if (elements > 65536) return std::nullopt;
      }
      if (dims == 0 || q + elements * (chars ? 1 : number_form_size) != after(p, 2u + m.peek16(p))) return std::nullopt;
      v.value = q;
      return v;
    }
  }
}

// The bytes a variable takes, its first included.
unsigned size_of(const spectrum::machine& m, const program_variable& v) {
  switch (v.kind) {
    case program_variable::number:
      return static_cast<unsigned>(v.value - v.at) + number_form_size;
    case program_variable::for_loop:
      return 1 + for_control_size;
    case program_variable::string:
      return 3u + m.peek16(v.value);
    default:
      return 3u + m.peek16(after(v.at, 1));
  }
}

}  // namespace

std::vector<program_variable> read_variables(const spectrum::machine& m) {
  namespace sv = spectrum::sysvar;
  std::uint16_t at = m.peek16(sv::vars), end = m.peek16(sv::e_line);
  std::vector<program_variable> vars;
  while (at < end && m.peek(at) != end_marker) {
    auto v = read_one(m, at, end);
    if (!v) break;
    at = after(at, size_of(m, *v));
    vars.push_back(std::move(*v));
  }
  return vars;
}

double number_at(const spectrum::machine& m, std::uint16_t at) {
  unsigned char form[number_form_size];
  for (int i = 0; i < number_form_size; ++i) form[i] = m.peek(after(at, static_cast<unsigned>(i)));
  return form_value(form);
}

std::string number_text(double v) { return listing::number_text(v); }

std::string quoted_text(std::string_view chars) {
  return listing::quoted(std::span(reinterpret_cast<const unsigned char*>(chars.data()), chars.size()));
}

std::string quoted(const spectrum::machine& m, std::uint16_t at, std::size_t length) {
  std::string chars;
  for (std::size_t i = 0; i < length; ++i) chars += static_cast<char>(m.peek(after(at, static_cast<unsigned>(i))));
  return quoted_text(chars);
}

std::string string_text(const spectrum::machine& m, const program_variable& v) {
  return quoted(m, after(v.value, 2), m.peek16(v.value));
}

const program_variable* find_variable(const std::vector<program_variable>& vars, std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const program_variable& v : vars)
    if (v.name == key) return &v;
  return nullptr;
}

bool write_number(spectrum::machine& m, std::uint16_t at, double value) {
  std::optional<number_bytes> form = number_form(value);
  if (!form) return false;
  for (std::size_t i = 0; i < form->size(); ++i) m.poke(after(at, static_cast<unsigned>(i)), (*form)[i]);
  return true;
}

}  // namespace quorvane::dap
