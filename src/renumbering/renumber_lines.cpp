// Renumbering a numbered listing: the lines of the range get their new
// numbers, and every constant jump in the program the number of the line
// it reaches, so that the program does what it did.
#include <algorithm>
#include <string>
#include <vector>

#include "core/chars.h"
#include "core/codes.h"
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

class renumberer {
 public:
  renumberer(const source_text& source, const numbering& numbers) : source_(source), numbers_(numbers) {
    edits_.reserve(numbers.old_numbers().size() * 2);
  }

  // The auto-start line of the options line goes where RUN would go.
  void options(const listing::options_line& o) {
    for (const autostart_word& a : autostart_lines(o)) retarget({{a.begin, a.end}}, a.line, a.begin, 0);
  }

  // The variables that jumps go to: those whose values can follow their
  // lines have them rewritten, and their jumps lose their warnings.
  std::vector<note> variables(const numbered_listing& listing) {
    plan_ = plan_variables(source_, listing, numbers_);
    return std::move(plan_.warnings);
  }

  void renumber_line(const numbered_listing& listing, std::size_t index) {
    const numbered_line& l = listing.lines[index];
    int now = numbers_.new_number(index);
    long text_growth = 0, body_growth = 0;
    if (now != l.number && !listing.labels) text_growth += rewrite_number(l.digits, now);
    for (const jump& j : listing.jumps_of(index)) {
      if (j.kind != operand_kind::computed) {
        long grown = retarget(j.digits, j.value, j.at, j.keyword);
        text_growth += grown;
        body_growth += grown;
      }
    }
    std::size_t first_use = index ? listing.lines[index - 1].uses_end : 0;
    for (std::size_t k = first_use; k < l.uses_end; ++k) {
      const placed_use& u = listing.uses[k];
      if (!plan_.rewritten.count(u.name)) continue;
      long grown = 0;
      if (u.kind == use_kind::constant && !u.by_label) grown = held(u.digits, u.value, u.name, u.at);
      if (u.kind == use_kind::loop && plan_.loops[k]) grown = counted(u, *plan_.loops[k]);
      text_growth += grown;
      body_growth += grown;
    }
    std::size_t first_data = listing.first_data(index);
    for (std::size_t k = first_data; k < l.data_end; ++k) {
      const placed_data& d = listing.data[k];
      if (!plan_.data[k]) continue;
      long grown = held(d.value.digits, d.value.value, plan_.data_names[k], d.at);
      text_growth += grown;
      body_growth += grown;
    }
    // Digits only change, so the listing converts as before unless a line
    // or the program grows past a limit; only then is it converted again,
    // for quorvane's own message.
    image_ += 4 + l.body_length + body_growth;
    grown_too_far_ = grown_too_far_ || l.text_length + text_growth > max_line ||
                     (body_growth > 0 && l.body_length + body_growth > safe_body);
  }

  bool may_not_convert() const { return grown_too_far_ || image_ >= image_size; }

  outcome done(std::vector<note> computed, const std::vector<text_range>* order) {
    outcome o;
    o.ok = true;
    o.text = order ? source_.edited_in_order(edits_, *order) : source_.edited(edits_);
    o.notes = std::move(computed);
    o.notes.insert(o.notes.end(), notes_.begin(), notes_.end());
    return o;
  }

 private:
  static constexpr int list_mask = 0x3FFF;
  // The body never stops the encoder below this length (ENTER included).
  static constexpr std::size_t safe_body = 4087;

  // Rewrites the digits; returns how many characters more they have.
  long rewrite_number(const text_ranges& digits, int now) { return rewrite_text(digits, std::to_string(now), edits_); }

  // A jump, or the auto-start line (keyword 0), to where its line is now.
  long retarget(const text_ranges& digits, int value, std::size_t at, unsigned char keyword) {
    bool lists = keyword == tok::list || keyword == tok::llist;
    // LIST keeps 14 bits of its number: LIST 16394 is LIST 10.  The bits
    // above stay as they were written.
    int high = lists ? value & ~list_mask : 0, line = value - high;
    target t = numbers_.resolve(line);
    if (int written = (t.missing && lists ? renumbered_list(line, t) : t.value) + high; high && written != value) {
      std::string what = keyword_name(keyword);
      notes_.push_back(source_.note_at(at, false,
                                       what + " " + std::to_string(value) + " is " + what + " " + std::to_string(line) +
                                           " (the Spectrum takes its number modulo 16384); "
                                           "the target is now " +
                                           std::to_string(written)));
    }
    if (t.missing && lists) return relist(digits, line, high, at, keyword, t);
    if (t.value == line) return 0;
    if ((t.missing || t.line < 0) && !high)
      notes_.push_back(moved_note(source_, at, keyword ? keyword_name(keyword) : "the auto-start line", value, t,
                                  std::to_string(t.value)));
    return rewrite_number(digits, t.value + high);
  }

  // What LIST n is rewritten to: to a missing line, a free number below
  // the line it lists from where there is one (see relist).
  int renumbered_list(int value, const target& t) const {
    if (!t.missing) return t.value;
    int below = numbers_.new_number_below(t.value);
    int now = value > below && value < t.value ? value : t.value - (t.line - value);
    return now <= below ? std::min(below + 1, t.value) : now;
  }

  // LIST n makes line n the current one, which the listing marks with its
  // '>' cursor; to a missing line it lists from the next line and marks
  // none.  So its target stays a free number below that line's new one:
  // n itself where it is free still, else as far below as it was.
  long relist(const text_ranges& digits, int value, int high, std::size_t at, unsigned char keyword, const target& t) {
    int now = renumbered_list(value, t);
    std::string what = keyword_name(keyword), n = std::to_string(value);
    if (now < t.value) {
      if (now == value) return 0;
      notes_.push_back(source_.note_at(at, false,
                                       "there is no line " + n + ": " + what + " listed from the next line, " +
                                           std::to_string(t.line) + ", with no line current; the target is now " +
                                           std::to_string(now + high) + ", a free number below it"));
      return rewrite_number(digits, now + high);
    }
    notes_.push_back(source_.note_at(at, true,
                                     "there is no line " + n + ": " + what + " listed from the next line, " +
                                         std::to_string(t.line) + ", with no line current; no number below it is " +
                                         "free now, so " + what + " " + std::to_string(t.value + high) +
                                         " makes it current, marked with >"));
    return rewrite_number(digits, t.value + high);
  }

  // A constant that a variable jumped to holds, to its line's new number.
  long held(const text_ranges& digits, int value, const std::string& name, std::size_t at) {
    int now = numbers_.resolve(value).value;
    if (now == value) return 0;
    notes_.push_back(source_.note_at(at, false,
                                     "`" + name + "' holds a line number that the program jumps to: " +
                                         std::to_string(value) + " is now " + std::to_string(now)));
    return rewrite_number(digits, now);
  }

  // A FOR loop counted through lines, to count through their new numbers.
  long counted(const placed_use& u, const loop_rewrite& r) {
    std::string said;
    std::optional<long> grown = rewrite_loop(u, r, edits_, said);
    if (!grown) return 0;
    notes_.push_back(source_.note_at(u.at, false, said));
    return *grown;
  }

  const source_text& source_;
  const numbering& numbers_;
  variable_plan plan_;
  std::vector<edit> edits_;
  std::vector<note> notes_;
  std::size_t image_ = 0;
  bool grown_too_far_ = false;
};

}  // namespace

outcome rewrite_numbers(const source_text& source, numbered_listing& listing, const numbering& numbers,
                        const std::vector<text_range>* order) {
  renumberer r(source, numbers);
  if (std::optional<listing::options_line> o = listing::read_options_line(source.text())) r.options(*o);
  std::vector<note> computed = r.variables(listing);
  for (std::size_t i = 0; i < listing.lines.size(); ++i) r.renumber_line(listing, i);
  outcome out = r.done(std::move(computed), order);
  if (r.may_not_convert()) {
    settings raw;
    raw.form = output_form::raw;
    check_converts(out.text, raw, "renumbered");
  }
  return out;
}

outcome renumber_lines(const source_text& source, const request& how) {
  check_request(how);
  if (how.listing.labels)
    fatal("a labels-mode listing has no line numbers to renumber; --to-numbers gives it numbers\n");
  numbered_listing listing = read_numbered(source);
  return rewrite_numbers(source, listing, numbering(listing.numbers(), how), nullptr);
}

}  // namespace quorvane::renumber
