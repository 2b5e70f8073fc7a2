// A numbered listing written as a labels-mode one: the lines that jumps
// reach are named, the jumps refer to the names, the other lines lose
// their numbers.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/chars.h"
#include "core/diag.h"
#include "core/keywords.h"
#include "core/limits.h"
#include "core/tokens.h"
#include "renumbering/modes.h"
#include "renumbering/numbered_listing.h"
#include "renumbering/options_line.h"

namespace quorvane::renumber {
namespace {

// A prefix of letters, followed by the digits of a line number, is a name
// that the tokeniser leaves alone unless the letters are a keyword.
void check_prefix(const std::string& prefix) {
  bool letters =
      !prefix.empty() && prefix.size() + 4 <= max_label &&
      std::all_of(prefix.begin(), prefix.end(), [](char c) { return is_letter(static_cast<unsigned char>(c)); });
  std::string lower = prefix;
  for (char& c : lower) c = static_cast<char>(c | 0x20);
  for (int i = 0; letters && i < 2 * keyword_pairs; ++i) letters = lower != tokens[i];
  if (!letters) fatal("the label prefix `%s' is not 1 to 12 letters that are no keyword\n", prefix.c_str());
}

// The step of lines numbered evenly, which quorvane -l can number again; 0
// when they are not.
int even_step(const std::vector<int>& numbers) {
  if (numbers.size() < 2) return 10;
  int step = numbers[1] - numbers[0];
  for (std::size_t i = 2; i < numbers.size(); ++i)
    if (numbers[i] - numbers[i - 1] != step) return 0;
  return step <= 1000 ? step : 0;
}

class labeller {
 public:
  labeller(const source_text& source, const numbered_listing& listing, const std::string& prefix)
      : source_(source),
        listing_(listing),
        lines_(listing.lines),
        prefix_(prefix),
        numbers_(listing.numbers()),
        step_(even_step(numbers_.old_numbers())) {}

  void run(const std::optional<options_line>& o) {
    // With an options line the listing says how its lines are numbered; else
    // quorvane -l may number them any way.
    pinned_ = o && step_ && !lines_.empty();
    notes_ = listing_.computed;
    for (std::size_t i = 0; i < lines_.size(); ++i) find_targets(i);
    if (o) options(*o);
    for (std::size_t i = 0; i < lines_.size(); ++i) write_line(i);
  }

  outcome done(bool options_line) {
    outcome out;
    out.ok = true;
    out.text = source_.edited(edits_);
    out.notes = std::move(notes_);
    if (!options_line && !lines_.empty())
      out.notes.push_back({0, 0, false,
                           step_ ? "quorvane -l" + numbering_options() + " gives the lines their numbers again"
                                 : "the lines are not evenly numbered: quorvane -l numbers them anew"});
    return out;
  }

  /// How quorvane -l is to number the new listing.
  settings numbered_as() const {
    settings s;
    s.form = output_form::raw;
    s.labels = true;
    s.label_start = step_ && !lines_.empty() ? lines_.front().number : 0;
    s.label_step = step_ ? step_ : 1;
    if (autostart_label_) s.autostart_label = *autostart_label_;
    return s;
  }

 private:
  std::string name(int line) const { return prefix_ + std::to_string(line); }

  std::string numbering_options() const {
    return " -s " + std::to_string(lines_.front().number) + " -i " + std::to_string(step_);
  }

  // Which lines need a name: those jumped to, those whose jumps the user
  // must find again, those whose text labels mode would misread.
  void find_targets(std::size_t index) {
    const numbered_line& l = lines_[index];
    for (const jump& j : listing_.jumps_of(index)) {
      if (j.kind == operand_kind::computed) {
        named_.insert(l.number);
      } else if (j.kind == operand_kind::val_string) {
        // A reference in a string ends at a space, never at the quote.
        named_.insert(l.number);
        notes_.push_back(source_.note_at(j.at, true,
                                         "the " + keyword_name(j.keyword) + " target VAL \"" + std::to_string(j.value) +
                                             "\" cannot name a label; it is left as it is"));
      } else if (target t = numbers_.resolve(j.value); t.line >= 0) {
        named_.insert(t.line);
      }
    }
    if (l.text_needs_label) named_.insert(l.number);
  }

  void options(const options_line& o) {
    std::string_view text = source_.text();
    edits_.push_back({o.end_of_command, 0, " -l" + (step_ && !lines_.empty() ? numbering_options() : "")});
    std::optional<int> n = o.line_number(text, "-a");
    if (!n) return;
    const option_word& w = o.words[*o.argument_index(text, "-a")];
    target t = numbers_.resolve(*n);
    if (t.line < 0) {
      past_the_end({{w.begin, w.end}}, *n, w.begin, "the auto-start line", max_line_number);
      return;
    }
    named_.insert(t.line);
    autostart_label_ = name(t.line);
    refer({{w.begin, w.end}}, *n, t, w.begin, "the auto-start line");
  }

  void write_line(std::size_t index) {
    const numbered_line& l = lines_[index];
    if (named_.count(l.number))
      rewrite(l.digits, "@" + name(l.number) + ":", edits_);
    else if (l.text_empty)
      rewrite(l.digits, " ", edits_);  // an empty line would be skipped; a blank one is an empty line
    else
      delete_number(l);
    for (const jump& j : listing_.jumps_of(index)) {
      if (j.kind != operand_kind::number) continue;
      target t = numbers_.resolve(j.value);
      if (t.missing && (j.keyword == tok::list || j.keyword == tok::llist))
        relist(j, t);
      else
        refer(j.digits, j.value, t, j.at, keyword_name(j.keyword));
    }
    for (std::size_t at : listing_.at_signs_of(index)) edits_.push_back({at, 0, "\\"});  // a plain '@', as typed
  }

  // The digits go, and the one space or tab behind them.
  void delete_number(const numbered_line& l) {
    rewrite(l.digits, "", edits_);
    const text_range& last = l.digits.more.empty() ? l.digits.first : l.digits.more.back();
    if (l.space_after) edits_.push_back({last.end, 1, ""});
  }

  void refer(const text_ranges& digits, int value, const target& t, std::size_t at, const std::string& what) {
    if (t.line < 0) {
      past_the_end(digits, value, at, what, max_line_number + 1);
      return;
    }
    std::string reference = "@" + name(t.line);
    if (t.missing) notes_.push_back(moved_note(source_, at, what, value, t, reference));
    rewrite(digits, reference, edits_);
  }

  // LIST to a missing line marks no line current; to a label it would mark
  // that line.  Where the lines keep their numbers the number stays.
  void relist(const jump& j, const target& t) {
    if (pinned_) return;
    rewrite(j.digits, "@" + name(t.line), edits_);
    notes_.push_back(source_.note_at(j.at, true,
                                     "there is no line " + std::to_string(j.value) + ": " + keyword_name(j.keyword) +
                                         " listed from the next line, " + std::to_string(t.line) +
                                         ", with no line current; now it makes that line current, marked with >"));
  }

  // A target past the last line must stay past it.  Where the listing
  // does not say how quorvane -l numbers it, the last line may get any
  // number up to 9999: the target is made one that no line can have.
  void past_the_end(const text_ranges& digits, int value, std::size_t at, const std::string& what, int past_any) {
    std::string said = what + " " + std::to_string(value) + " is past the last line";
    if (pinned_ || value >= past_any) {
      notes_.push_back(source_.note_at(at, false, said + "; it is kept as a number"));
      return;
    }
    notes_.push_back(source_.note_at(at, false,
                                     said + ", which quorvane -l may number otherwise; it is now " +
                                         std::to_string(past_any) + ", past every line"));
    rewrite(digits, std::to_string(past_any), edits_);
  }

  const source_text& source_;
  const numbered_listing& listing_;
  const std::vector<numbered_line>& lines_;
  std::string prefix_;
  numbering numbers_;
  int step_;  // of lines numbered evenly, else 0
  bool pinned_ = false;  // the options line gives the lines their old numbers again
  std::set<int> named_;
  std::optional<std::string> autostart_label_;
  std::vector<edit> edits_;
  std::vector<note> notes_;
};

}  // namespace

outcome to_labels(const source_text& source, const request& how) {
  if (how.listing.labels) fatal("the listing is in labels mode already\n");
  check_prefix(how.label_prefix);
  numbered_listing listing = read_numbered(source, true);
  labeller l(source, listing, how.label_prefix);
  std::optional<options_line> o = find_options_line(source);
  l.run(o);
  outcome out = l.done(o.has_value());
  check_converts(out.text, l.numbered_as(), "labels-mode");
  return out;
}

}  // namespace quorvane::renumber
