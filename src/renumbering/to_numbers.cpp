// A labels-mode listing written with line numbers: each line gets the
// number that quorvane -l gives it, each definition becomes that number,
// each reference the number it stands for.  The program stored is the same.
#include <string>
#include <vector>

#include "core/chars.h"
#include "core/diag.h"
#include "core/limits.h"
#include "renumbering/modes.h"
#include "listing/options_line.h"

namespace quorvane::renumber {
namespace {

class numberer {
 public:
  explicit numberer(const source_text& source) : source_(source), covered_(source.line_count() + 1, false) {}

  void number_line(const line_report& r) {
    for (int l = r.pieces.front().line; l <= r.pieces.back().line; ++l) covered_[l] = true;
    std::string number = std::to_string(r.number);
    std::size_t begin = 0;
    while (begin < r.text.size() && is_white(static_cast<unsigned char>(r.text[begin]))) ++begin;
    if (begin < r.text.size() && r.text[begin] == '@') {
      std::size_t colon = r.text.find(':', begin);
      // What stands behind the definition must not join the line's number:
      // a digit, or a reference that becomes digits.
      if (colon + 1 < r.text.size() && !is_white(static_cast<unsigned char>(r.text[colon + 1]))) number += ' ';
      rewrite(source_.ranges(r, begin, colon + 1), number, edits_);
    } else {
      rewrite(source_.ranges(r, 0, 0), number + " ", edits_);
    }
    references(r);
  }

  // A definition alone on its line names the next line, which now carries
  // the number; the line itself goes.
  void drop_lone_definitions() {
    for (int l = 1; l <= source_.line_count(); ++l) {
      std::string_view t = source_.line_text(l);
      if (covered_[l] || t.empty() || t.front() == '#') continue;
      std::size_t end = l < source_.line_count() ? source_.line_start(l + 1) : source_.text().size();
      edits_.push_back({source_.line_start(l), end - source_.line_start(l), ""});
    }
  }

  // The options line without labels mode, its auto-start line a number;
  // a line left with nothing to say goes.
  void options(const listing::options_line& o, int autostart) {
    listing::listing_options w = o.options;
    w.labels = false;
    w.label_start.reset(), w.label_step.reset();
    if (w.autostart_label) w.autostart_label.reset(), w.autostart = autostart;
    std::string_view text = source_.text();
    if (w != listing::listing_options{}) {
      edits_.push_back({0, o.end, listing::options_line_text(w)});
      return;
    }
    std::size_t end = text.find('\n');
    edits_.push_back({0, end == std::string_view::npos ? text.size() : end + 1, ""});
  }

  outcome done() {
    outcome out;
    out.ok = true;
    out.text = source_.edited(edits_);
    return out;
  }

  /// The edits made, in the order of the text, once done.
  const std::vector<edit>& edits() const { return edits_; }

 private:
  // Each reference the converter replaced becomes the number it stands for.
  void references(const line_report& r) {
    for (const label_reference& ref : r.references)
      rewrite(source_.ranges(r, ref.at, ref.at + ref.length), std::to_string(ref.line), edits_);
  }

  const source_text& source_;
  std::vector<bool> covered_;  // physical lines that a line of the program uses
  std::vector<edit> edits_;
};

// The lines numbered as quorvane -l numbers them: the same program.
outcome numbered_as_stored(const source_text& source, const request& how, std::vector<edit>& edits) {
  settings labels = how.listing;
  labels.form = output_form::raw;
  labels.labels = true;
  std::optional<listing::options_line> o = listing::read_options_line(source.text());
  if (o && o->options.autostart_label) labels.autostart_label = *o->options.autostart_label;
  numberer n(source);
  line_observer observer;
  observer.on_line = [&n](const line_report& r) { n.number_line(r); };
  conversion c = convert(source.text(), labels, {}, observer);
  if (!c.ok) throw fatal_error(c.error);
  n.drop_lone_definitions();
  if (o) n.options(*o, c.autostart);
  outcome out = n.done();
  edits = n.edits();
  return out;
}

// The notes of a renumbering of the numbered text, placed in the listing
// it was made from.
void place_notes(std::vector<note>& notes, const source_text& numbered, const source_text& source,
                 const std::vector<edit>& edits) {
  for (note& n : notes) {
    if (n.line == 0) continue;
    std::size_t at = before_edits(edits, numbered.offset_of(n.line, n.column));
    n.line = source.line_of(at);
    n.column = source.column_of(at);
  }
}

}  // namespace

outcome to_numbers(const source_text& source, const request& how) {
  if (!listing_settings(source.text()).labels)
    fatal("the listing has line numbers already; --to-numbers numbers a labels-mode listing\n");
  std::vector<edit> edits;
  outcome out = numbered_as_stored(source, how, edits);
  settings numbered;
  numbered.form = output_form::raw;
  check_converts(out.text, numbered, "numbered");
  if (!how.new_numbers || (how.start == how.listing.label_start && how.step == how.listing.label_step)) return out;
  // Numbered otherwise, the lines are renumbered as a numbered listing
  // would be, so that the jumps written in digits follow their lines too.
  request all = how;
  all.how = mode::renumber;
  all.listing = settings();
  all.first = 0;
  all.last = max_line_number;
  source_text numbered_text(out.text);
  outcome renumbered = renumber_lines(numbered_text, all);
  place_notes(renumbered.notes, numbered_text, source, edits);
  return renumbered;
}

}  // namespace quorvane::renumber
