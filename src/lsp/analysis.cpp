#include "lsp/analysis.h"

#include <algorithm>
#include <optional>

#include "lsp/line_tokens.h"
#include "lsp/untranslated.h"
#include "quorvane/quorvane.h"

namespace quorvane::lsp {

namespace {

bool is_white(char c) { return c == ' ' || c == '\t'; }

// Labels mode: the definitions, and the number each names, found as the
// converter finds them: every line that is neither empty nor a comment
// takes the next number, and a definition alone on its line gives it back,
// so that it names the next line with text.
std::vector<label_definition> find_labels(std::string_view text, const line_index& lines,
                                          const check::check_settings& how) {
  std::vector<label_definition> found;
  int number = how.label_start - how.label_step;
  bool continued = false;
  std::vector<std::size_t> waiting;  // lone definitions, waiting for their line
  for (int l = 0; l < lines.lines(); ++l) {
    std::string_view line = lines.text_of(text, l);
    bool was_continued = continued;
    continued = !line.empty() && line.back() == '\\' && line[0] != '#';
    if (was_continued || line.empty() || line[0] == '#') continue;
    number += how.label_step;
    std::size_t p = 0;
    while (p < line.size() && is_white(line[p])) ++p;
    for (std::size_t w : waiting) found[w].line = number;
    if (p >= line.size() || line[p] != '@') {
      waiting.clear();
      continue;
    }
    std::size_t colon = line.find(':', p);
    if (colon == std::string_view::npos) continue;
    found.push_back({std::string(line.substr(p + 1, colon - p - 1)), lines.start(l) + p, number});
    std::size_t rest = colon + 1;
    while (rest < line.size() && is_white(line[rest])) ++rest;
    if (rest < line.size()) {
      waiting.clear();
    } else {
      waiting.push_back(found.size() - 1);
      number -= how.label_step;
    }
  }
  for (std::size_t w : waiting) found[w].line = number + how.label_step;
  return found;
}

// Document offsets of the offsets in a line's logical text, through its
// physical pieces.
class document_offsets {
 public:
  document_offsets(const line_report& r, const line_index& lines) : r_(r), lines_(lines) {
    if (r.pieces.size() == 1) alone_ = lines.start(r.pieces[0].line - 1);
  }
  std::size_t operator()(std::size_t o) const {
    if (alone_ != none) return alone_ + o;
    std::size_t k = 0;
    while (k + 1 < r_.pieces.size() && r_.pieces[k + 1].offset <= o) ++k;
    return lines_.start(r_.pieces[k].line - 1) + (o - r_.pieces[k].offset);
  }

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);
  const line_report& r_;
  const line_index& lines_;
  std::size_t alone_ = none;  // a line of one piece: where it starts
};

}  // namespace

// A line of the program in the analysis, its facts at document offsets.
void place_line(analysis& a, const line_report& r, const line_facts& f, const line_index& lines) {
  document_offsets to_document(r, lines);
  program_line p;
  p.number = r.number;
  p.first = r.pieces.front().line - 1;
  p.last = r.pieces.back().line - 1;
  p.start = lines.start(p.first);
  p.text_start = to_document(r.text_start);
  p.end = to_document(r.text.size());
  if (f.head_size > 0) p.head = to_document(f.head), p.head_size = f.head_size;
  a.lines.push_back(p);
  if (f.head_is_token) a.tokens.push_back(token{p.head, p.head_size, token_kind::line_number});
  for (const token& t : f.tokens) {
    token& placed = a.tokens.emplace_back(t);
    placed.at = to_document(t.at);
    placed.size = to_document(t.at + t.size) - placed.at;
  }
  for (const line_target& t : f.targets) {
    line_target& placed = a.targets.emplace_back(t);
    placed.at = to_document(t.at);
    placed.size = to_document(t.at + t.size) - placed.at;
  }
}

namespace {

// The comment lines, which the converter skips without a word.
void find_comments(std::string_view text, const line_index& lines, analysis& a) {
  for (int l = 0; l < lines.lines(); ++l) {
    std::string_view line = lines.text_of(text, l);
    if (!line.empty() && line[0] == '#') {
      a.comments.push_back(lines.start(l));
      a.tokens.push_back({lines.start(l), line.size(), token_kind::comment});
    }
  }
}

// The tokens by their offsets, those of the same offset in the order they
// were made: the labels' definitions, the lines' tokens, the comments, the
// tokens of the lines not translated.  Each run (from runs[k] to
// runs[k + 1]) comes in the order of the text already, and they are merged.
void in_text_order(std::vector<token>& tokens, const std::vector<std::size_t>& runs) {
  auto by_offset = [](const token& x, const token& y) { return x.at < y.at; };
  auto at = [&](std::size_t k) { return tokens.begin() + static_cast<long>(k); };
  for (std::size_t k = 0; k + 1 < runs.size(); ++k)
    if (!std::is_sorted(at(runs[k]), at(runs[k + 1]), by_offset)) {
      std::stable_sort(tokens.begin(), tokens.end(), by_offset);
      return;
    }
  for (std::size_t k = 1; k + 1 < runs.size(); ++k) std::inplace_merge(at(0), at(runs[k]), at(runs[k + 1]), by_offset);
}

}  // namespace

line_facts facts_of_line(const line_report& r, const std::vector<label_definition>& labels, bool labels_mode) {
  line_facts f;
  // The line number in front of the statements, or the label definition.
  // (The definitions' tokens are made with the labels, lone ones too.)
  std::size_t p = 0;
  while (p < r.text_start && is_white(r.text[p])) ++p;
  if (labels_mode) {
    if (p < r.text.size() && r.text[p] == '@') f.head = p, f.head_size = r.text.find(':', p) - p;
  } else {
    std::size_t q = p;
    while (q < r.text_start && r.text[q] >= '0' && r.text[q] <= '9') ++q;
    if (q > p) f.head = p, f.head_size = q - p, f.head_is_token = true;
  }
  line_tokens(
      r, [](std::size_t o) { return o; }, labels, f.tokens, f.targets);
  return f;
}

analysis analyse_lines(std::string_view text, const line_index& lines, const check::check_settings& how,
                       const line_sources& from) {
  analysis a;
  a.how = how;
  if (how.labels) a.labels = find_labels(text, lines, how);
  for (const label_definition& l : a.labels) a.tokens.push_back({l.at, 1 + l.name.size(), token_kind::label});
  std::vector<std::size_t> runs = {0, a.tokens.size()};
  check::variable_collector variables(how.basic);
  line_observer observer;
  observer.on_line = [&](const line_report& r) {
    from.place(a, r);
    if (from.verdicts)
      variables.add_line(r, from.verdicts(r, how.basic));
    else
      variables.add_line(r);
  };
  observer.on_line_error = [](const message&) {};  // the diagnostics report them
  from.run(observer);
  variables.add_saved(text);
  a.variables = variables.variables();
  runs.push_back(a.tokens.size());
  find_comments(text, lines, a);
  runs.push_back(a.tokens.size());
  from.others(a);
  runs.push_back(a.tokens.size());
  in_text_order(a.tokens, runs);
  return a;
}

analysis analyse(std::string_view text, const line_index& lines, const check::check_settings& how) {
  settings s = check::conversion_settings(how);
  line_sources from;
  from.run = [&](const line_observer& observer) { convert(text, s, {}, observer); };
  from.place = [&](analysis& a, const line_report& r) {
    place_line(a, r, facts_of_line(r, a.labels, how.labels), lines);
  };
  from.others = [&](analysis& a) { add_untranslated_tokens(text, lines, a); };
  return analyse_lines(text, lines, how, from);
}

const token* analysis::token_at(std::size_t offset) const {
  auto it =
      std::upper_bound(tokens.begin(), tokens.end(), offset, [](std::size_t o, const token& t) { return o < t.at; });
  if (it == tokens.begin()) return nullptr;
  --it;
  return offset <= it->at + it->size ? &*it : nullptr;
}

const token* analysis::first_token_from(std::size_t offset) const {
  auto it =
      std::lower_bound(tokens.begin(), tokens.end(), offset, [](const token& t, std::size_t o) { return t.at < o; });
  return it == tokens.end() ? nullptr : &*it;
}

const program_line* analysis::line_at(std::size_t offset) const {
  auto it = std::upper_bound(lines.begin(), lines.end(), offset,
                             [](std::size_t o, const program_line& l) { return o < l.start; });
  if (it == lines.begin()) return nullptr;
  --it;
  return offset <= it->end ? &*it : nullptr;
}

const program_line* analysis::line_reached(int number) const {
  auto it =
      std::lower_bound(lines.begin(), lines.end(), number, [](const program_line& l, int n) { return l.number < n; });
  return it == lines.end() ? nullptr : &*it;
}

int analysis::label_named(std::string_view name) const {
  for (std::size_t k = 0; k < labels.size(); ++k)
    if (labels[k].name == name) return static_cast<int>(k);
  return -1;
}

}  // namespace quorvane::lsp
