/*
 * Answers a request for code actions on a range with one list: quick fixes from a new run of the
 * checker, then rewrites of line numbers and line order. A rewrite is carried out in full while
 * the list is built, because its result shows whether it can be offered at all. Its edit goes into
 * the action list, and its text and diagnostics go into offered, where the new text identifies it.
 */
#include "lsp/code_actions.h"

#include "syntax/listing_check.h"
#include "syntax/check_line.h"
#include "syntax/source_text.h"
#include "syntax/utf8_hints.h"
#include "core/limits.h"
#include "lsp/mode.h"

namespace quorvane::lsp {

namespace {

json action(std::string title, const char* kind, json edit) {
  return {{"title", std::move(title)}, {"kind", kind}, {"edit", std::move(edit)}};
}

// With from equal to to the range is empty and the edit inserts, as the options line does at
// offset 0.
json replace(const document& d, std::size_t from, std::size_t to, const std::string& text, encoding e) {
  return {{"changes", {{d.uri, json::array({{{"range", d.range(from, to, e)}, {"newText", text}}})}}}};
}

// The checker's fixes for the diagnostics on the lines of [from, to].
void fixes(const document& d, std::size_t from, std::size_t to, json& actions, encoding e) {
  int first = d.lines.line_of(from), last = d.lines.line_of(to);
  for (const check::diagnostic& f : check::diagnose_listing(d.text, d.facts.how)) {
    if (f.line - 1 < first || f.line - 1 > last) continue;
    std::string_view line = d.lines.text_of(d.text, f.line - 1);
    std::size_t at = d.lines.start(f.line - 1) + check::column_offset(line, f.column);
    if (f.code == message_code::no_line_numbers && !d.facts.how.labels) {
      check::check_settings labels = d.facts.how;
      labels.labels = true;
      actions.push_back(action("Add the options line of labels mode", "quickfix",
                               replace(d, 0, 0, labels_options_line(labels) + "\n", e)));
    } else if (f.code == message_code::keyword_as_variable) {
      // The edit overwrites t->size bytes at the diagnostic's place, so a token that merely covers
      // that place, or is no keyword, gets no fix.
      const token* t = d.facts.token_at(at);
      if (!t || t->at != at || t->kind != token_kind::keyword) continue;
      std::string fix = check::variable_spelling(t->code);
      if (!fix.empty())
        actions.push_back(
            action("Write " + fix + " to keep it a variable", "quickfix", replace(d, at, at + t->size, fix, e)));
    } else if (f.code == message_code::utf8_character) {
      // The search can stop at a character further on, so its place is compared with at before its
      // escape is used.
      check::utf8_character c = check::next_utf8_character(d.text, at);
      std::string fix = c.size && c.at == at ? check::utf8_escape(c.code) : "";
      if (fix.empty()) continue;
      std::size_t size = c.size;
      actions.push_back(
          action("Write " + fix + " for " + d.text.substr(at, size), "quickfix", replace(d, at, at + size, fix, e)));
    }
  }
}

// A rewrite by the renumberer, offered when it succeeds.
void rewrite(const document& d, std::string title, const renumber::request& how, json& actions,
             std::vector<offered_rewrite>& offered, encoding e) {
  renumbered r;
  try {
    r = renumber_document(d, how);
  } catch (const request_error&) {
    return;  // nothing to offer where the renumberer refuses
  }
  // An unchanged text would be an edit without effect, so a program already numbered as asked gets
  // no such action.
  if (r.text == d.text) return;
  // The notes are placed in the rewritten text, so they need its line index and not that of d.
  document after;
  after.text = r.text;
  after.lines = line_index(after.text);
  offered.push_back({r.text, notes_as_diagnostics(d, r, after, e)});
  actions.push_back(action(std::move(title), "refactor.rewrite", whole_text_edit(d, r.text, e)));
}

// The selected lines moved up before the line above them, or down behind
// the line below them, by the renumberer's move: numbered to fit, every
// jump following.
void move_actions(const document& d, const program_line& a, const program_line& b, json& actions,
                  std::vector<offered_rewrite>& offered, encoding e) {
  const std::vector<program_line>& lines = d.facts.lines;
  // The indexes come from pointer subtraction, so a and b must be elements of d.facts.lines
  // itself, not copies.
  std::size_t first = static_cast<std::size_t>(&a - lines.data()), last = static_cast<std::size_t>(&b - lines.data());
  std::string which = a.number == b.number ? "line " + std::to_string(a.number)
                                           : "lines " + std::to_string(a.number) + " to " + std::to_string(b.number);
  renumber::request move;
  move.how = renumber::mode::move;
  move.first = a.number, move.last = b.number;
  if (first > 0) {
    move.to = lines[first - 1].number;
    rewrite(d, "Move " + which + " up, before line " + std::to_string(move.to), move, actions, offered, e);
  }
  if (last + 1 < lines.size()) {
    move.to = last + 2 < lines.size() ? lines[last + 2].number : max_line_number + 1;
    rewrite(d, "Move " + which + " down, after line " + std::to_string(lines[last + 1].number), move, actions, offered,
            e);
  }
}

void rewrites(const document& d, std::size_t from, std::size_t to, json& actions, std::vector<offered_rewrite>& offered,
              encoding e) {
  renumber::request how;
  if (d.facts.how.labels) {
    how.how = renumber::mode::to_numbers;
    rewrite(d, "Give the lines their numbers (leave labels mode)", how, actions, offered, e);
    return;
  }
  rewrite(d, "Renumber the program from 10 in steps of 10", how, actions, offered, e);
  const program_line* a = d.facts.line_at(from);
  const program_line* b = d.facts.line_at(to);
  if (a && b && b->number > a->number) {
    const program_line* next = d.facts.line_reached(b->number + 1);
    int count = static_cast<int>(b - a) + 1, room = (next ? next->number : 10000) - a->number;
    renumber::request part;
    part.first = a->number, part.last = b->number, part.start = a->number;
    part.step = std::max(1, std::min(10, room / count));
    rewrite(d, "Renumber lines " + std::to_string(a->number) + " to " + std::to_string(b->number), part, actions,
            offered, e);
  }
  // A bare cursor, where from equals to, gets no move; a selection within one line does.
  if (a && b && b >= a && to > from) move_actions(d, *a, *b, actions, offered, e);
  renumber::request labels;
  labels.how = renumber::mode::to_labels;
  labels.start = labels.step = 10;
  rewrite(d, "Convert to labels mode", labels, actions, offered, e);
}

}  // namespace

json code_actions(const document& d, const json& params, encoding e, std::vector<offered_rewrite>& offered) {
  if (!params.contains("range") || !params["range"].is_object() || !params["range"].contains("start") ||
      !params["range"].contains("end"))
    throw request_error{invalid_params, "range missing"};
  std::size_t from = d.offset_of(params["range"]["start"], e), to = d.offset_of(params["range"]["end"], e);
  // A range given backwards is accepted; the steps below rely on from not being behind to.
  if (to < from) std::swap(from, to);
  json actions = json::array();
  fixes(d, from, to, actions, e);
  rewrites(d, from, to, actions, offered, e);
  return actions;
}

}  // namespace quorvane::lsp
