/*
 * Judges constant array subscripts against the sizes of constant DIMs. on_line collects the DIMs,
 * the elements used and the names that cannot be judged, one line at a time; warnings compares
 * them afterwards, so a DIM may stand behind the use in the listing. An array is passed over when
 * it has no constant DIM, is in unjudged_ or is named in saved.
 */
#include "syntax/subscripts.h"

#include <algorithm>

#include "syntax/constants.h"

namespace quorvane::check {

namespace {

bool is_string_array(const std::string& name) { return name.back() == '$'; }

// "a(3,4)" or "a$(10)": the array as its DIM makes it.
std::string shape_text(const std::string& name, const std::vector<long>& sizes) {
  std::string text = name.substr(0, 1) + (is_string_array(name) ? "$(" : "(");
  for (std::size_t i = 0; i < sizes.size(); ++i) text += (i ? "," : "") + std::to_string(sizes[i]);
  return text + ")";
}

std::string plural(std::size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

void subscript_check::on_line(std::span<const unsigned char> body, const verdict& v, const placer& place) {
  // An array's name is noted among the variables too, at the same position, which tells an element
  // a$(1) from a plain a$.
  auto array_at = [&](std::size_t at) {
    return std::any_of(v.arrays.begin(), v.arrays.end(), [at](const array_use& a) { return a.at == at; });
  };
  // A plain string of the name given a value: a$(...) may then slice it.
  for (const variable_use& u : v.variables)
    if (u.assigned && is_string_array(u.name) && !array_at(u.at)) unjudged_.insert(u.name);
  for (const array_use& a : v.arrays) {
    if (a.what == array_use::kind::loaded) {
      unjudged_.insert(a.name);
    } else if (a.what == array_use::kind::dim) {
      // A size that is not constant, is below 1 or reaches 65281 is left out, so a list shorter
      // than the operands marks a DIM that cannot be judged: DIM a(3,n) gives one size for two
      // operands.
      sizes s;
      for (const operand& o : a.subscripts)
        if (std::optional<constant> c = constant_of(body, o); c && c->value >= 1 && c->value < 65281)
          s.push_back(whole_number(c->value));
      if (s.size() == a.subscripts.size())
        dims_[a.name].push_back(std::move(s));
      else
        unjudged_.insert(a.name);
    } else {
      element e{a.name, place(a.at), {}};
      for (const operand& o : a.subscripts) {
        std::optional<constant> c = constant_of(body, o);
        subscript s;
        // A subscript without a value, negative or not constant, still counts towards the number
        // of subscripts but is not compared with a size.
        if (c) s = {c->value < 0 ? std::nullopt : std::optional<long>(whole_number(c->value)), c->digits, place(c->at)};
        e.subscripts.push_back(std::move(s));
      }
      elements_.push_back(std::move(e));
    }
  }
}

// The fault of an element in an array of the given sizes, or nothing: a
// numeric array takes exactly as many subscripts as it has sizes; a string
// array fewer too (a whole row is a string), each from 1 to its size.
std::optional<diagnostic> subscript_check::judged(const element& e, const std::vector<sizes>& dims) const {
  const sizes& first = dims.front();
  std::string made = dims.size() == 1 ? "DIM " + shape_text(e.name, first)
                                      : "DIM " + shape_text(e.name, first) + " and every other DIM of the array";
  auto fault = [&](const sizes& s) -> int {  // the subscript at fault, -1 for their count, -2 for none
    bool string = is_string_array(e.name);
    // Past this line there are at most as many subscripts as sizes, which keeps s[i] below in
    // range.
    if (string ? e.subscripts.size() > s.size() : e.subscripts.size() != s.size()) return string ? -2 : -1;
    for (std::size_t i = 0; i < e.subscripts.size(); ++i)
      if (const std::optional<long>& n = e.subscripts[i].value; n && (*n < 1 || *n > s[i])) return static_cast<int>(i);
    return -2;
  };
  int at = fault(first);
  // One DIM that the element fits is enough for silence: a(5) with DIM a(3) and DIM a(10) gives 0
  // for the first and -2 for the second.
  if (std::any_of(dims.begin(), dims.end(), [&](const sizes& s) { return fault(s) == -2; })) return std::nullopt;
  diagnostic d;
  d.kind = severity::warning;
  d.code = message_code::subscript_out_of_range;
  if (at == -1) {
    std::tie(d.line, d.column) = e.place;
    d.text = plural(e.subscripts.size(), "subscript") + " for an array that " + made + " gives " +
             plural(first.size(), "size") + ": the program stops here with 3 Subscript wrong";
    return d;
  }
  // Here at is a real index: -2 has returned above, as the first DIM is among dims, and fault
  // names only a subscript that has a value, so *s.value may be read.
  const subscript& s = e.subscripts[static_cast<std::size_t>(at)];
  std::tie(d.line, d.column) = s.place;
  std::string number = s.digits;
  if (s.digits != std::to_string(*s.value)) number += ", which counts as " + std::to_string(*s.value) + ",";
  if (*s.value > 65535)
    d.text = "the subscript " + number + " stops the program with B Integer out of range: a subscript is at most 65535";
  else
    d.text = "the subscript " + number + " is outside " + made + ": the program stops here with 3 Subscript wrong";
  return d;
}

std::vector<diagnostic> subscript_check::warnings(const std::vector<std::string>& saved) const {
  std::vector<diagnostic> found;
  for (const element& e : elements_) {
    // An entry in dims_ is made together with its first DIM, so judged can rely on dims.front().
    auto dims = dims_.find(e.name);
    if (dims == dims_.end() || unjudged_.contains(e.name) ||
        std::find(saved.begin(), saved.end(), e.name) != saved.end())
      continue;
    if (std::optional<diagnostic> d = judged(e, dims->second)) found.push_back(std::move(*d));
  }
  return found;
}

}  // namespace quorvane::check
