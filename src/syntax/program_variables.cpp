/*
 * Turns the name uses found in each checked line into a table of the program's variables. Each
 * use's body offsets are mapped back through the line's origin and pieces to a physical line,
 * offset and size, then stored. Uses from saved-variable comments join the same store. Nothing is
 * grouped until variables() runs, which merges uses by kind of name, name and scope, then sorts by
 * place in the text.
 */
#include "syntax/program_variables.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "listing/saved_variables.h"
#include "listing/text_positions.h"
#include "syntax/listing_check.h"

namespace quorvane::check {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The place of the text [from, to) of a logical line, cut at the end of
// the physical line it begins in.
text_place place_in(const line_report& r, std::size_t from, std::size_t to) {
  // Needs at least one piece; add_line turns away lines without any before it gets here.
  std::size_t k = listing::piece_of(r.pieces, from);
  std::size_t piece_end = k + 1 < r.pieces.size() ? r.pieces[k + 1].offset : r.text.size();
  return {r.pieces[k].line, from - r.pieces[k].offset, std::min(to, piece_end) - from};
}

std::size_t origin_of(const line_report& r, std::size_t at) {
  // An offset just past the last body byte maps to the end of the text, so an exclusive end can be
  // looked up too.
  return at < r.origin.size() ? r.origin[at] : r.text.size();
}

// Where the text of the body bytes [at, end) ends: in front of the text of
// the next body byte, less the blanks the encoder dropped.
std::size_t text_end(const line_report& r, std::size_t end) {
  // end must be at least 1; add_line ensures it by skipping uses whose end is not beyond their
  // start.
  std::size_t last = origin_of(r, end - 1), to = std::min(origin_of(r, end), r.text.size());
  // The next byte may come from the same character as the last one, or from an earlier one; the
  // place then ends one character after the last byte's origin.
  if (to <= last) return std::min(last + 1, r.text.size());
  while (to > last + 1 && is_blank(r.text[to - 1])) --to;
  // For "a = 1" with the name at 0 and "=" at 2, the end moves back from 2 to 1.
  return to;
}

// The bounds of a DIM as written, from the bracket to the bracket.
std::string bounds_text(const line_report& r, const variable_use& u) {
  if (u.bounds_end == 0 || u.bounds_end > r.origin.size()) return {};
  // bounds_end is exclusive, so the closing bracket is the byte before it, and the 1 added keeps
  // that bracket in the copy.
  std::size_t from = origin_of(r, u.end), to = origin_of(r, u.bounds_end - 1) + 1;
  while (from < to && is_blank(r.text[from])) ++from;
  return from < to && to <= r.text.size() ? std::string(r.text.substr(from, to - from)) : std::string();
}

}  // namespace

// Lists the reading roles, so a role added later counts as giving a value unless it is named here.
bool gives_value(variable_role role) {
  return role != variable_role::used && role != variable_role::next && role != variable_role::fn_call;
}

// Relies on occurrences being in text order, as variables() leaves them. The pointer is into that
// vector and lasts only as long as it is unchanged.
const variable_occurrence* program_variable::first_assignment() const {
  for (const variable_occurrence& o : occurrences)
    if (gives_value(o.role)) return &o;
  return nullptr;
}

std::string program_variable::shown() const {
  switch (kind) {
    case variable_kind::numeric_array:
    case variable_kind::string_array:
      return name + "()";
    case variable_kind::function:
      return "FN " + name;
    default:
      return name;
  }
}

std::string kind_name(const program_variable& v) {
  switch (v.kind) {
    case variable_kind::number:
      return v.loop ? "FOR control variable" : "number";
    case variable_kind::string:
      return "string";
    case variable_kind::numeric_array:
      return "numeric array";
    case variable_kind::string_array:
      return "string array";
    case variable_kind::function:
      return v.name.back() == '$' ? "string function" : "function";
    case variable_kind::parameter:
      return "parameter of FN " + v.function;
  }
  return {};
}

void variable_collector::add_line(const line_report& r) { add_line(r, check_body(r.body, machine_)); }

void variable_collector::add_line(const line_report& r, const verdict& v) {
  // Leaving before the count goes up does no harm: lines_ only has to differ between lines that
  // store uses.
  if (r.pieces.empty()) return;  // a line with no place in the text
  for (const variable_use& u : v.variables) {
    if (u.end <= u.at || u.end > r.body.size()) continue;
    std::size_t from = origin_of(r, u.at);
    // The line's index is kept because a parameter's scope is an offset within one body and is not
    // unique across lines.
    use found{u, {place_in(r, from, text_end(r, u.end)), u.role, r.number, {}}, lines_};
    if (u.role == variable_role::dim) found.where.bounds = bounds_text(r, u);
    uses_.push_back(std::move(found));
  }
  ++lines_;
}

void variable_collector::add_saved(std::string_view text) {
  // These uses are appended after those already stored, whatever their place in the text; the
  // sorts in variables() put them in order.
  for (listing::saved_variable& s : listing::saved_variable_places(text)) {
    use found;
    found.what.name = std::move(s.name);
    found.what.assigned = true;
    found.what.role = variable_role::saved;
    found.where = {{s.line, s.at, s.size}, variable_role::saved, -1, {}};
    found.saved_loop = s.loop;
    found.saved_array = s.array;
    uses_.push_back(std::move(found));
  }
}

std::vector<program_variable> variable_collector::variables() const {
  using key = std::tuple<int, std::string, std::size_t, std::size_t>;  // kind of name, name, scope's line and place
  enum { numeric, numeric_array, string, function, parameter };
  std::map<key, std::size_t> index;
  std::map<std::pair<std::size_t, std::size_t>, std::pair<std::string, int>> functions;  // by scope
  std::vector<program_variable> found;
  // A first pass, so that a parameter finds its function wherever the two uses stand in the store.
  // A parameter's scope equals the body offset of its DEF FN's name.
  for (const use& u : uses_)
    if (u.what.role == variable_role::def_fn)
      functions[{u.scope_line, u.what.at}] = {u.what.name, u.where.program_line};
  for (const use& u : uses_) {
    std::string name = u.what.name;
    int space = numeric;
    std::size_t line = 0, scope = 0;
    // Tested before the scope, so a function called inside another's DEF FN still counts as the
    // program-wide function.
    if (u.what.role == variable_role::def_fn || u.what.role == variable_role::fn_call) {
      space = function;
    } else if (u.what.scope != variable_use::no_scope) {
      // With line and scope in the key, x in two DEF FNs gives two variables; other names leave
      // both at 0 and merge across the program.
      space = parameter, line = u.scope_line, scope = u.what.scope;
    } else if (name.back() == '(') {
      space = numeric_array;
      name.pop_back();
    } else if (name.back() == '$') {
      space = string;
    }
    // The map holds indexes, not pointers, because found may reallocate as it grows.
    auto [it, added] = index.try_emplace(key{space, name, line, scope}, found.size());
    if (added) {
      program_variable& v = found.emplace_back();
      v.name = name;
      v.kind = space == numeric         ? variable_kind::number
               : space == numeric_array ? variable_kind::numeric_array
               : space == string        ? variable_kind::string
               : space == function      ? variable_kind::function
                                        : variable_kind::parameter;
      if (space == parameter)
        if (auto f = functions.find({line, scope}); f != functions.end())
          std::tie(v.function, v.function_line) = f->second;
    }
    program_variable& v = found[it->second];
    v.occurrences.push_back(u.where);
    v.loop = v.loop || u.what.role == variable_role::for_loop || u.saved_loop;
    // One DIM anywhere makes the whole entry an array, so LET a$ and DIM a$(10) share one entry in
    // either order.
    if (v.kind == variable_kind::string && (u.what.role == variable_role::dim || u.saved_array))
      v.kind = variable_kind::string_array;
  }
  auto earlier = [](const variable_occurrence& a, const variable_occurrence& b) {
    return std::tie(a.place.line, a.place.offset) < std::tie(b.place.line, b.place.offset);
  };
  // Occurrences must be sorted first, since the next sort compares their front elements; each
  // variable has at least one.
  for (program_variable& v : found) std::stable_sort(v.occurrences.begin(), v.occurrences.end(), earlier);
  std::stable_sort(found.begin(), found.end(), [&](const program_variable& a, const program_variable& b) {
    return earlier(a.occurrences.front(), b.occurrences.front());
  });
  return found;
}

std::vector<program_variable> program_variables(std::string_view text, const check_settings& how) {
  variable_collector collector(how.basic);
  settings s = conversion_settings(how);
  line_observer lines;
  lines.on_line = [&](const line_report& r) { collector.add_line(r); };
  // Line errors are dropped here, so the caller gets variables but no diagnostics.
  lines.on_line_error = [](const message&) {};
  convert(text, s, {}, lines);
  collector.add_saved(text);
  return collector.variables();
}

}  // namespace quorvane::check
