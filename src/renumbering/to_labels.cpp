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
#include "renumbering/jump_variables.h"
#include "renumbering/modes.h"
#include "renumbering/numbered_listing.h"
#include "listing/options_line.h"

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

// The step with which quorvane -l numbers the new listing: the smallest
// gap between two lines, so that no line gets a higher number than it had
// (a jump past the last line stays past it) and lines numbered evenly get
// their numbers again.
int new_step(const std::vector<int>& numbers) {
  int step = 1000;  // as far as -i goes
  for (std::size_t i = 1; i < numbers.size(); ++i) step = std::min(step, numbers[i] - numbers[i - 1]);
  return numbers.size() < 2 ? 10 : step;
}

// quorvane -l's numbers: from the first line's on, in steps of `step`.
std::vector<int> labels_numbers(const std::vector<int>& old, int step) {
  std::vector<int> now(old.size());
  for (std::size_t i = 0; i < old.size(); ++i) now[i] = old.front() + static_cast<int>(i) * step;
  return now;
}

bool evenly_numbered(const std::vector<int>& numbers, int step) {
  for (std::size_t i = 1; i < numbers.size(); ++i)
    if (numbers[i] - numbers[i - 1] != step) return false;
  return true;
}

class labeller {
 public:
  labeller(const source_text& source, const numbered_listing& listing, const std::string& prefix)
      : source_(source),
        listing_(listing),
        lines_(listing.lines),
        prefix_(prefix),
        numbers_(listing.numbers()),
        step_(new_step(numbers_.old_numbers())),
        even_(evenly_numbered(numbers_.old_numbers(), step_)),
        labelled_(numbers_.old_numbers(), labels_numbers(numbers_.old_numbers(), step_)),
        plan_(plan_variables(source, listing, labelled_)) {}

  void run(const std::optional<listing::options_line>& o) {
    notes_ = plan_.warnings;
    for (std::size_t i = 0; i < lines_.size(); ++i) find_targets(i);
    options(o);
    for (std::size_t i = 0; i < lines_.size(); ++i) write_line(i);
  }

  outcome done() {
    outcome out;
    out.ok = true;
    out.text = source_.edited(edits_);
    out.notes = std::move(notes_);
    if (!even_ && !lines_.empty())
      out.notes.push_back({0, 0, false,
                           "the lines are not evenly numbered: the options line numbers them from " +
                               std::to_string(lines_.front().number) + " in steps of " + std::to_string(step_)});
    return out;
  }

  /// How quorvane -l numbers the new listing: what its options line says.
  settings numbered_as() const {
    settings s = listing::settings_of(written_);
    s.form = output_form::raw;
    return s;
  }

 private:
  std::string name(int line) const { return prefix_ + std::to_string(line); }

  // The line a jump names: LIST keeps 14 bits of its number, so that
  // LIST 16394 is LIST 10.
  static int listed(const jump& j) {
    return j.keyword == tok::list || j.keyword == tok::llist ? j.value & 0x3FFF : j.value;
  }

  // Which lines need a name: those jumped to, those whose jumps the user
  // must find again, those whose text labels mode would misread.
  void find_targets(std::size_t index) {
    const numbered_line& l = lines_[index];
    for (const jump& j : listing_.jumps_of(index)) {
      if (j.kind == operand_kind::computed) {
        if (!plan_.rewritten.count(j.variable)) named_.insert(l.number);
      } else if (j.kind == operand_kind::val_string) {
        // A reference in a string ends at a space, never at the quote.
        named_.insert(l.number);
        notes_.push_back(source_.note_at(j.at, true,
                                         "the " + keyword_name(j.keyword) + " target VAL \"" + std::to_string(j.value) +
                                             "\" cannot name a label; it is left as it is"));
      } else if (target t = numbers_.resolve(listed(j)); t.line >= 0) {
        named_.insert(t.line);
      }
    }
    if (l.text_needs_label) named_.insert(l.number);
    // The constants that variables jumped to hold become references too.
    for (const placed_use& u : listing_.uses_of(index))
      if (u.kind == use_kind::constant && plan_.rewritten.count(u.name)) named_.insert(u.value);
    for (std::size_t k = listing_.first_data(index); k < l.data_end; ++k)
      if (plan_.data[k]) named_.insert(listing_.data[k].value.value);
  }

  // The options line says labels mode and its numbering, and the
  // auto-start line by its name; a listing without one is given one.
  void options(const std::optional<listing::options_line>& o) {
    listing::listing_options& w = written_;
    if (o) w = o->options;
    w.labels = true;
    w.label_start.reset(), w.label_step.reset();
    if (!lines_.empty()) w.label_start = lines_.front().number, w.label_step = step_;
    if (o && o->autostart_word && o->options.autostart) autostart(*o);
    std::string line = listing::options_line_text(w);
    if (o)
      edits_.push_back({0, o->end, std::move(line)});
    else
      edits_.push_back({0, 0, line + "\n"});
  }

  void autostart(const listing::options_line& o) {
    int n = *o.options.autostart;
    std::size_t at = o.words[*o.autostart_word].begin;
    target t = numbers_.resolve(n);
    if (t.line < 0) {
      notes_.push_back(source_.note_at(
          at, false, "the auto-start line " + std::to_string(n) + " is past the last line; it is kept as a number"));
      return;
    }
    named_.insert(t.line);
    written_.autostart.reset();
    written_.autostart_label = name(t.line);
    if (t.missing) notes_.push_back(moved_note(source_, at, "the auto-start line", n, t, "@" + name(t.line)));
  }

  void write_line(std::size_t index) {
    const numbered_line& l = lines_[index];
    if (named_.count(l.number))
      rewrite(l.digits, "@" + name(l.number) + ":", edits_);
    else if (l.text_empty)
      rewrite(l.digits, " ", edits_);  // an empty line would be skipped; a blank one is an empty line
    else
      delete_number(l);
    for (const jump& written : listing_.jumps_of(index)) {
      if (written.kind != operand_kind::number) continue;
      bool lists = written.keyword == tok::list || written.keyword == tok::llist;
      jump j = written;
      if (lists && j.value != listed(j)) {
        j.value = listed(j);
        notes_.push_back(source_.note_at(j.at, false,
                                         keyword_name(j.keyword) + " " + std::to_string(written.value) + " is " +
                                             keyword_name(j.keyword) + " " + std::to_string(j.value) +
                                             " (the Spectrum takes its number modulo 16384)"));
      }
      target t = numbers_.resolve(j.value);
      if (t.missing && lists)
        relist(j, t);
      else
        refer(j.digits, j.value, t, j.at, keyword_name(j.keyword));
    }
    held(index);
    for (std::size_t at : listing_.at_signs_of(index)) edits_.push_back({at, 0, "\\"});  // a plain '@', as typed
  }

  // The values of the variables that jumps go to: constants become the
  // names of their lines, loops count through quorvane -l's numbers.
  void held(std::size_t index) {
    const numbered_line& l = lines_[index];
    for (std::size_t k = index ? lines_[index - 1].uses_end : 0; k < l.uses_end; ++k) {
      const placed_use& u = listing_.uses[k];
      if (!plan_.rewritten.count(u.name)) continue;
      if (u.kind == use_kind::constant) refer_held(u.digits, u.value, u.name, u.at);
      std::string said;
      if (u.kind == use_kind::loop && plan_.loops[k] && rewrite_loop(u, *plan_.loops[k], edits_, said))
        notes_.push_back(source_.note_at(u.at, false, said));
    }
    for (std::size_t k = listing_.first_data(index); k < l.data_end; ++k)
      if (plan_.data[k])
        refer_held(listing_.data[k].value.digits, listing_.data[k].value.value, plan_.data_names[k],
                   listing_.data[k].at);
  }

  void refer_held(const text_ranges& digits, int value, const std::string& variable, std::size_t at) {
    std::string reference = "@" + name(value);
    // A name goes on up to a space, a ':' or a byte that is no character
    // (the ',' of DATA 40,50 would be read as part of it).
    std::size_t behind = (digits.more.empty() ? digits.first : digits.more.back()).end;
    std::string_view text = source_.text();
    unsigned char next = behind < text.size() ? static_cast<unsigned char>(text[behind]) : ' ';
    bool ends_name = next < '!' || next > '~' || next == ':';
    rewrite(digits, ends_name ? reference : reference + " ", edits_);
    notes_.push_back(source_.note_at(at, false,
                                     "`" + variable + "' holds a line number that the program jumps to: " +
                                         std::to_string(value) + " is now " + reference));
  }

  // The digits go, and the one space or tab behind them.
  void delete_number(const numbered_line& l) {
    rewrite(l.digits, "", edits_);
    const text_range& last = l.digits.more.empty() ? l.digits.first : l.digits.more.back();
    if (l.space_after) edits_.push_back({last.end, 1, ""});
  }

  void refer(const text_ranges& digits, int value, const target& t, std::size_t at, const std::string& what) {
    if (t.line < 0) {
      notes_.push_back(source_.note_at(
          at, false, what + " " + std::to_string(value) + " is past the last line; it is kept as a number"));
      return;
    }
    std::string reference = "@" + name(t.line);
    if (t.missing) notes_.push_back(moved_note(source_, at, what, value, t, reference));
    rewrite(digits, reference, edits_);
  }

  // LIST to a missing line marks no line current; to a label it would mark
  // that line.  So it stays a number, free below the line it lists from in
  // quorvane -l's numbering, where there is one.
  void relist(const jump& j, const target& t) {
    const std::vector<int>& old = numbers_.old_numbers();
    long next = static_cast<long>(std::lower_bound(old.begin(), old.end(), t.line) - old.begin());
    long first = lines_.front().number;
    long now = first + next * step_, below = next > 0 ? now - step_ : -1;
    if (now - below >= 2) {
      long value = j.value > below && j.value < now ? j.value : now - 1;
      if (value == j.value) return;
      rewrite(j.digits, std::to_string(value), edits_);
      notes_.push_back(source_.note_at(j.at, false,
                                       "there is no line " + std::to_string(j.value) + ": " + keyword_name(j.keyword) +
                                           " listed from the next line, " + std::to_string(t.line) +
                                           ", with no line current; the target is now " + std::to_string(value) +
                                           ", a free number below it"));
      return;
    }
    rewrite(j.digits, "@" + name(t.line), edits_);
    notes_.push_back(source_.note_at(j.at, true,
                                     "there is no line " + std::to_string(j.value) + ": " + keyword_name(j.keyword) +
                                         " listed from the next line, " + std::to_string(t.line) +
                                         ", with no line current; now it makes that line current, marked with >"));
  }

  const source_text& source_;
  const numbered_listing& listing_;
  const std::vector<numbered_line>& lines_;
  std::string prefix_;
  numbering numbers_;
  int step_;                          // of quorvane -l's numbering
  bool even_;                         // the lines keep their numbers
  numbering labelled_;                // as quorvane -l numbers the lines
  variable_plan plan_;                // the variables that jumps go to
  listing::listing_options written_;  // the new options line
  std::set<int> named_;
  std::vector<edit> edits_;
  std::vector<note> notes_;
};

}  // namespace

outcome to_labels(const source_text& source, const request& how) {
  if (how.listing.labels) fatal("the listing is in labels mode already\n");
  check_prefix(how.label_prefix);
  numbered_listing listing = read_numbered(source, true);
  labeller l(source, listing, how.label_prefix);
  l.run(listing::read_options_line(source.text()));
  outcome out = l.done();
  check_converts(out.text, l.numbered_as(), "labels-mode");
  return out;
}

}  // namespace quorvane::renumber
