// Renumbering a numbered listing: the lines of the range get their new
// numbers, and every constant jump in the program the number of the line
// it reaches, so that the program does what it did.
#include <string>
#include <vector>

#include "core/chars.h"
#include "core/diag.h"
#include "renumber/modes.h"
#include "renumber/numbered_listing.h"
#include "renumber/options_line.h"

namespace quorvane::renumber {
namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!is_digit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Collects edits against the original text and applies them together in done(), so the ranges
// found in the source stay valid throughout. It holds references: the source and the numbering
// must outlive it. done() moves the notes out, so it comes last and once.
class renumberer {
 public:
  renumberer(const source_text& source, const numbering& numbers) : source_(source), numbers_(numbers) {}

  // The auto-start line of the options line goes where RUN would go.
  void options(const options_line& o) {
    std::string_view text = source_.text();
    std::optional<std::size_t> a = o.index_of(text, "-a");
    // At most five digits, so std::stoi cannot overflow an int; a missing or non-numeric word
    // leaves the options line as it is.
    if (!a || *a + 1 >= o.words.size() || !all_digits(o.word(text, *a + 1)) || o.word(text, *a + 1).size() > 5) return;
    const option_word& w = o.words[*a + 1];
    int value = std::stoi(std::string(o.word(text, *a + 1)));
    retarget({{w.begin, w.end}}, value, 1, source_.column_of(w.begin), "the auto-start line");
  }

  void line(const numbered_line& l, std::size_t index) {
    int now = numbers_.new_number(index);
    if (now != l.number) rewrite(l.digits, std::to_string(now), edits_);
    // Jumps are followed even on a line that keeps its number, since their targets may have got
    // new ones.
    for (const jump& j : l.jumps) {
      if (j.kind == operand_kind::computed)
        notes_.push_back(computed_warning(j));
      else
        retarget(j.digits, j.value, j.line, j.column, keyword_text(j.keyword));
    }
  }

  outcome done() {
    outcome o;
    o.ok = true;
    o.text = source_.edited(edits_);
    o.notes = std::move(notes_);
    return o;
  }

 private:
  void retarget(const text_ranges& digits, int value, int line, int column, const std::string& what) {
    target t = numbers_.resolve(value);
    if (t.value == value) return;
    std::string now = std::to_string(t.value);
    // A number that named no line, or lay past the last one, is noted as well as rewritten.
    if (t.missing || t.line < 0) notes_.push_back(moved_note(line, column, what, value, t, now));
    rewrite(digits, now, edits_);
  }

  const source_text& source_;
  const numbering& numbers_;
  std::vector<edit> edits_;
  std::vector<note> notes_;
};

}  // namespace

outcome renumber_lines(const source_text& source, const request& how) {
  check_request(how);
  // Refused before read_numbered, which converts in line-number mode.
  if (how.listing.labels)
    fatal("a labels-mode listing has no line numbers to renumber; --to-numbers gives it numbers\n");
  std::vector<numbered_line> lines = read_numbered(source);
  std::vector<int> old;
  old.reserve(lines.size());
  for (const numbered_line& l : lines) old.push_back(l.number);
  numbering numbers(std::move(old), how);
  renumberer r(source, numbers);
  if (std::optional<options_line> o = find_options_line(source)) r.options(*o);
  // The index ties each line to its new number, as old was filled in the same order.
  for (std::size_t i = 0; i < lines.size(); ++i) r.line(lines[i], i);
  outcome out = r.done();
  settings raw;
  raw.form = output_form::raw;
  check_converts(out.text, raw, "renumbered");
  return out;
}

}  // namespace quorvane::renumber
