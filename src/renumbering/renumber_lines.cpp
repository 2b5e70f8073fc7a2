// Renumbering a numbered listing: the lines of the range get their new
// numbers, and every constant jump in the program the number of the line
// it reaches, so that the program does what it did.
#include <map>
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

  // The variables that jumps go to: those given only constants that are
  // line numbers, and used for nothing else, have those constants
  // rewritten; the warnings of their jumps go.  The others keep them, and
  // each place that gives such a variable a value is warned about too.
  std::vector<note> variables(const numbered_listing& listing) {
    std::map<std::string, bool> rewritable;
    for (const placed_use& u : listing.uses) {
      bool& ok = rewritable.try_emplace(u.name, true).first->second;
      if (u.kind == use_kind::assigned || u.kind == use_kind::read) ok = false;
      if (u.kind == use_kind::constant) ok = ok && is_line(u.value);
    }
    for (const placed_use& u : listing.uses)
      if (u.kind == use_kind::constant) any_constant_.insert(u.name);
    std::vector<note> kept;
    std::set<std::size_t> dropped;
    for (const jump& j : listing.jumps)
      if (!j.variable.empty() && rewritable[j.variable] && any_constant_.count(j.variable)) dropped.insert(j.warning);
    for (std::size_t i = 0; i < listing.computed.size(); ++i)
      if (!dropped.count(i)) kept.push_back(listing.computed[i]);
    for (const auto& [name, ok] : rewritable)
      if (ok && any_constant_.count(name)) rewritten_.insert(name);
    for (const placed_use& u : listing.uses)
      if ((u.kind == use_kind::constant || u.kind == use_kind::assigned) && !rewritten_.count(u.name))
        kept.push_back(source_.note_at(
            u.at, true, "`" + u.name + "' is given a value here, and jumped to: the value " + "is left as it is"));
    return kept;
  }

  void renumber_line(const numbered_listing& listing, std::size_t index) {
    const numbered_line& l = listing.lines[index];
    int now = numbers_.new_number(index);
    long text_growth = 0, body_growth = 0;
    if (now != l.number) text_growth += rewrite_number(l.digits, now);
    for (const jump& j : listing.jumps_of(index)) {
      if (j.kind != operand_kind::computed) {
        long grown = retarget(j.digits, j.value, j.at, j.keyword);
        text_growth += grown;
        body_growth += grown;
      }
    }
    for (const placed_use& u : listing.uses_of(index)) {
      if (u.kind != use_kind::constant || !rewritten_.count(u.name)) continue;
      int value = numbers_.resolve(u.value).value;
      if (value == u.value) continue;
      long grown = rewrite_number(u.digits, value);
      text_growth += grown;
      body_growth += grown;
      notes_.push_back(source_.note_at(u.at, false,
                                       "`" + u.name + "' holds a line number that the program jumps to: " +
                                           std::to_string(u.value) + " is now " + std::to_string(value)));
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
  // The body never stops the encoder below this length (ENTER included).
  static constexpr std::size_t safe_body = 4087;

  // Rewrites the digits; returns how many characters more they have.
  long rewrite_number(const text_ranges& digits, int now) {
    std::size_t old = digits.first.end - digits.first.begin;
    for (const text_range& r : digits.more) old += r.end - r.begin;
    std::string text = std::to_string(now);
    long growth = static_cast<long>(text.size()) - static_cast<long>(old);
    rewrite(digits, std::move(text), edits_);
    return growth;
  }

  // A jump, or the auto-start line (keyword 0), to where its line is now.
  long retarget(const text_ranges& digits, int value, std::size_t at, unsigned char keyword) {
    target t = numbers_.resolve(value);
    if (t.missing && (keyword == tok::list || keyword == tok::llist)) return relist(digits, value, at, keyword, t);
    if (t.value == value) return 0;
    if (t.missing || t.line < 0)
      notes_.push_back(moved_note(source_, at, keyword ? keyword_name(keyword) : "the auto-start line", value, t,
                                  std::to_string(t.value)));
    return rewrite_number(digits, t.value);
  }

  // LIST n makes line n the current one, which the listing marks with its
  // '>' cursor; to a missing line it lists from the next line and marks
  // none.  So its target stays a free number below that line's new one:
  // n itself where it is free still, else as far below as it was.
  long relist(const text_ranges& digits, int value, std::size_t at, unsigned char keyword, const target& t) {
    int below = numbers_.new_number_below(t.value);
    int now = value > below && value < t.value ? value : t.value - (t.line - value);
    if (now <= below) now = below + 1;
    std::string what = keyword_name(keyword), n = std::to_string(value);
    if (now < t.value) {
      if (now == value) return 0;
      notes_.push_back(source_.note_at(at, false,
                                       "there is no line " + n + ": " + what + " listed from the next line, " +
                                           std::to_string(t.line) + ", with no line current; the target is now " +
                                           std::to_string(now) + ", a free number below it"));
      return rewrite_number(digits, now);
    }
    notes_.push_back(source_.note_at(at, true,
                                     "there is no line " + n + ": " + what + " listed from the next line, " +
                                         std::to_string(t.line) + ", with no line current; no number below it is " +
                                         "free now, so " + what + " " + std::to_string(t.value) +
                                         " makes it current, marked with >"));
    return rewrite_number(digits, t.value);
  }

  bool is_line(int value) const {
    target t = numbers_.resolve(value);
    return t.line >= 0 && !t.missing;
  }

  const source_text& source_;
  const numbering& numbers_;
  std::set<std::string> any_constant_, rewritten_;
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
