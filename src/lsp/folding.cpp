// Folding ranges, on the program's own structure:
//  - a heading, a line whose first statement is a REM with text, folds
//    the lines behind it up to the next heading, an empty line or a '#'
//    comment line, whichever comes first;
//  - a routine, a line that a label names or a GO SUB reaches, folds up to
//    the first line behind it that holds a RETURN, unless another routine
//    begins before it.
#include <algorithm>

#include "core/tokens.h"
#include "lsp/capabilities.h"

namespace quorvane::lsp {

namespace {

struct fold {
  int from, to;
  bool heading;
};

bool is_heading(const document& d, const program_line& l) {
  const analysis& a = d.facts;
  const token* t = a.first_token_from(l.text_start);
  if (!t || t->at > l.end || t->kind != token_kind::keyword || t->code != tok::rem) return false;
  const token* c = a.first_token_from(t->at + t->size);
  return c && c->kind == token_kind::comment && c->at < l.end &&
         std::string_view(d.text).substr(c->at, c->size).find_first_not_of(" \t\r") != std::string_view::npos;
}

bool holds_return(const analysis& a, const program_line& l) {
  const token* t = a.first_token_from(l.text_start);
  for (std::size_t k = t ? static_cast<std::size_t>(t - a.tokens.data()) : a.tokens.size();
       k < a.tokens.size() && a.tokens[k].at < l.end; ++k)
    if (a.tokens[k].kind == token_kind::keyword && a.tokens[k].code == tok::return_) return true;
  return false;
}

// A routine folds from its label's definition, which may stand alone on
// the lines above it.
int first_definition_line(const document& d, const program_line& l) {
  int first = l.first;
  for (const label_definition& def : d.facts.labels)
    if (def.line == l.number) first = std::min(first, d.lines.line_of(def.at));
  return first;
}

// Is a physical line between two program lines empty or a comment?
bool separated(const document& d, int from, int to) {
  for (int k = from; k < to; ++k) {
    std::string_view line = d.lines.text_of(d.text, k);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos || line[0] == '#') return true;
  }
  return false;
}

void headings(const document& d, std::vector<fold>& out) {
  const auto& lines = d.facts.lines;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!is_heading(d, lines[k])) continue;
    std::size_t last = k;
    while (last + 1 < lines.size() && !is_heading(d, lines[last + 1]) &&
           !separated(d, lines[last].last + 1, lines[last + 1].first))
      ++last;
    if (lines[last].last > lines[k].first) out.push_back({lines[k].first, lines[last].last, true});
  }
}

std::vector<bool> routine_starts(const analysis& a) {
  std::vector<bool> starts(a.lines.size(), false);
  auto mark = [&](int number) {
    const program_line* l = a.line_reached(number);
    if (l) starts[static_cast<std::size_t>(l - a.lines.data())] = true;
  };
  for (const label_definition& l : a.labels) mark(l.line);
  for (const line_target& t : a.targets)
    if (t.command == tok::go_sub) mark(t.number);
  return starts;
}

void routines(const document& d, std::vector<fold>& out) {
  const auto& lines = d.facts.lines;
  std::vector<bool> starts = routine_starts(d.facts);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!starts[k]) continue;
    for (std::size_t e = k; e < lines.size() && (e == k || !starts[e]); ++e)
      if (holds_return(d.facts, lines[e])) {
        int from = std::min(lines[k].first, first_definition_line(d, lines[k]));
        if (lines[e].last > from) out.push_back({from, lines[e].last, false});
        break;
      }
  }
}

}  // namespace

json folding_ranges(const document& d, const json&, encoding) {
  std::vector<fold> found;
  headings(d, found);
  routines(d, found);
  std::stable_sort(found.begin(), found.end(), [](const fold& x, const fold& y) { return x.from < y.from; });
  json ranges = json::array();
  for (const fold& f : found) {
    json r = {{"startLine", f.from}, {"endLine", f.to}};
    if (f.heading) r["kind"] = "region";
    ranges.push_back(r);
  }
  return ranges;
}

}  // namespace quorvane::lsp
