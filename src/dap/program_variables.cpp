/*
 * Finds the program's variables in the machine's memory, reads their values and writes numbers
 * back. read_variables parses the area once and keeps addresses, not values, so number_at and
 * string_text fetch the bytes that are there when they are called. The addresses hold only while
 * the area keeps its layout; once the program has run on, the list has to be read again.
 */
#include "dap/program_variables.h"

#include <cctype>
#include <cstdio>
#include <span>

#include "core/variables_area.h"
#include "listing/variables_read.h"
#include "listing/variables_text.h"
#include "spectrum/edit_line.h"
#include "spectrum/system_vars.h"
#include "translate/numbers.h"

namespace quorvane::dap {

namespace {

using namespace variables_area;

// Addresses wrap at 64K as the Spectrum's do: 0xFFFF and 2 give 0x0001.
std::uint16_t after(std::uint16_t at, std::size_t n) { return static_cast<std::uint16_t>(at + n); }

program_variable::kind_t kind_in_memory(kind k) {
  switch (k) {
    case number_kind:
    case long_number:
      return program_variable::number;
    case string_kind:
      return program_variable::string;
    case number_array:
      return program_variable::number_array;
    case char_array:
      return program_variable::char_array;
    default:
      // Whatever is not named above counts as a FOR variable.
      return program_variable::for_loop;
  }
}

// The variable as the debugger names and places it, the area at vars.
program_variable in_memory(const listing::area_variable& a, std::uint16_t vars) {
  program_variable v;
  v.kind = kind_in_memory(a.kind);
  // The cast matters: tolower is undefined for a negative char.
  for (char c : a.name) v.name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (a.kind == string_kind || a.kind == char_array) v.name += '$';
  // The reader gives offsets into the area; adding VARS makes them addresses. With VARS at 23755,
  // offset 6 becomes 23761.
  v.at = after(vars, a.at);
  v.value = after(vars, a.value_at);
  for (std::size_t d : a.dimensions) v.dimensions.push_back(static_cast<unsigned>(d));
  return v;
}

}  // namespace

std::vector<program_variable> read_variables(const spectrum::machine& m) {
  std::uint16_t from = m.peek16(spectrum::sysvar::vars);
  std::vector<program_variable> vars;
  for (const listing::area_variable& a : listing::read_variables(spectrum::variables_bytes(m)).variables)
    vars.push_back(in_memory(a, from));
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
  // The length word takes two bytes and the characters follow it: with the value at 24000, the
  // text starts at 24002.
  return quoted(m, after(v.value, 2), m.peek16(v.value));
}

const program_variable* find_variable(const std::vector<program_variable>& vars, std::string_view name) {
  // The key is put in the form the stored names have, so "Total Sum" looks for "totalsum". The
  // first match in memory order is returned, or null when there is none.
  std::string key;
  for (char c : name)
    if (c != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const program_variable& v : vars)
    if (v.name == key) return &v;
  return nullptr;
}

bool write_number(spectrum::machine& m, std::uint16_t at, double value) {
  // The conversion comes before the first poke, so a value out of range leaves the memory as it
  // was.
  std::optional<number_bytes> form = number_form(value);
  if (!form) return false;
  for (std::size_t i = 0; i < form->size(); ++i) m.poke(after(at, static_cast<unsigned>(i)), (*form)[i]);
  return true;
}

}  // namespace quorvane::dap
