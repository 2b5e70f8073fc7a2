/*
 * Runs the converter over a listing and turns its report on each line into flat lists of jumps,
 * variable uses, READ names and DATA items, each placed in the source text. The observer hands
 * every report to one line_reader, which appends to the shared lists and stores in the line where
 * its own entries end. Only after the last line are the uses cut down to variables that jumps go
 * to, since a later line may hold the jump that makes an earlier assignment matter. Both entry
 * points differ only in the settings they convert with and in whether '@' signs are gathered.
 */
#include "renumbering/numbered_listing.h"

#include <set>

#include "core/chars.h"
#include "core/codes.h"
#include "core/diag.h"
#include "core/keywords.h"

namespace quorvane::renumber {
namespace {

// The REM that the tokeniser found, by its spelling: a REM code that an
// escape wrote is no comment to labels mode.
std::size_t comment_start(const line_report& r) {
  bool in_string = false;
  for (std::size_t i = 0; i < r.body.size(); ++i) {
    unsigned char c = r.body[i];
    // A doubled quote inside a string flips this twice, so the string is still open after it.
    if (c == '"') in_string = !in_string;
    if (in_string) continue;
    if (c == number_marker) {
      // This lands on the last byte of the form and the loop's ++i steps past it; read as code, a
      // byte of the form could pass for a quote or a REM.
      i += number_form_size;  // the form may hold any byte
      continue;
    }
    std::size_t o = r.origin[i];
    // Setting bit 0x20 folds 'R' (0x52) to 'r' (0x72), so either case counts as a spelled keyword.
    if (c == tok::rem && o + 3 <= r.text.size() && (r.text[o] | 0x20) == 'r') return o;
  }
  return r.text.size();
}

class line_reader {
 public:
  line_reader(const source_text& source, numbered_listing& out, bool at_signs)
      : source_(source), out_(out), at_signs_(at_signs) {}

  void read(const line_report& r) {
    // The reference stays good to the end of read(), because nothing below adds to `lines`.
    numbered_line& l = out_.lines.emplace_back();
    l.number = r.number;
    std::size_t begin = 0;
    while (begin < r.text.size() && is_white(static_cast<unsigned char>(r.text[begin]))) ++begin;
    std::size_t end = begin;
    while (end < r.text.size() && is_digit(static_cast<unsigned char>(r.text[end]))) ++end;
    l.digits = source_.ranges(r, begin, end);
    // Without its number, the line would begin with what follows the
    // digits and one space or tab; a '#' there makes it a comment.
    l.space_after = end < r.text.size() && (r.text[end] == ' ' || r.text[end] == '\t');
    std::size_t rest = l.space_after ? end + 1 : end;
    l.text_length = r.text.size();
    l.runs_on = runs_on(r.body);
    l.first_line = r.pieces.front().line;
    l.last_line = r.pieces.back().line;
    l.body_length = r.body.size();
    std::size_t text = r.text_start;
    l.text_empty = text == r.text.size();
    // For "10 #x" the digits end at 2 and `rest` is 3, where the '#' stands, so the flag is set;
    // with two spaces, `rest` holds the second space and it is not. White space before the number
    // also rules out the '#' case, but not the digit one.
    l.text_needs_label = !l.text_empty && (is_digit(static_cast<unsigned char>(r.text[text])) ||
                                           (begin == 0 && rest < r.text.size() && r.text[rest] == '#'));
    std::vector<operand> operands = find_operands(r.body);
    // The line's jumps go in as its operands come, so operand k is jump first_jump + k; place_use
    // relies on this to name a jump's variable.
    std::size_t first_jump = out_.jumps.size();
    for (const operand& o : operands) out_.jumps.push_back(placed(r, o));
    body_variables found = find_variables(r.body, operands);
    for (const variable_use& u : found.uses) place_use(r, u, operands, first_jump);
    for (std::vector<std::string>& names : found.reads) out_.reads.push_back(std::move(names));
    for (const data_item& d : found.data) place_data(r, d);
    // The ends are running totals: if two lines have 2 and 3 uses, they store 2 and 5, and the
    // second line's uses are those from 2 up to 5. A line without any repeats the total before it.
    l.uses_end = static_cast<std::uint32_t>(out_.uses.size());
    l.reads_end = static_cast<std::uint32_t>(out_.reads.size());
    l.data_end = static_cast<std::uint32_t>(out_.data.size());
    l.data_in_comment = found.data_in_comment;
    for (std::size_t at : find_split_jumps(r.body)) {
      std::string go = r.body[at + 2] == tok::to ? "GO TO" : "GO SUB";
      // These notes have no jump that points to them. As they are appended, the warning indexes
      // already given to jumps still hold.
      out_.computed.push_back(source_.note_at(source_.place(r, r.origin[at]), true,
                                              go + " with more than one space inside is no keyword, and the Spectrum "
                                                   "refuses the line; the number behind it is left as it is"));
    }
    l.jumps_end = static_cast<std::uint32_t>(out_.jumps.size());
    if (at_signs_) {
      std::size_t comment = comment_start(r);
      // The scan stops at the comment, so an '@' in a REM is not gathered, nor is one right behind
      // a backslash.
      for (std::size_t p = r.text_start; p < comment; ++p)
        if (r.text[p] == '@' && r.text[p - 1] != '\\') out_.at_signs.push_back(source_.place(r, p));
    }
    l.at_signs_end = static_cast<std::uint32_t>(out_.at_signs.size());
  }

 private:
  jump placed(const line_report& r, const operand& o) const {
    jump j;
    j.kind = o.kind;
    j.keyword = o.keyword;
    j.value = o.value;
    std::size_t start = r.origin[o.start];
    j.at = source_.place(r, start);
    if (o.kind == operand_kind::computed) {
      // An operand that runs to the ENTER of the body is taken to the end of the line's text,
      // instead of asking for the origin of the ENTER.
      std::size_t end = r.body[o.end] == enter ? r.text.size() : r.origin[o.end];
      std::string_view written = r.text.substr(start, end > start ? end - start : 0);
      while (!written.empty() && is_white(static_cast<unsigned char>(written.back()))) written.remove_suffix(1);
      warn_computed(j, written);
    } else if (plain_digits(r, o.digits, o.digits_end)) {
      // The end is one past the last digit's own origin, not the origin of the next body byte,
      // which may lie further on in the text.
      j.digits = source_.ranges(r, r.origin[o.digits], r.origin[o.digits_end - 1] + 1);
    } else if (by_label(r, o.digits, o.digits_end)) {
      j.kind = operand_kind::computed;  // nothing to rewrite, nothing to warn of
      j.by_label = true;
    } else {
      j.kind = operand_kind::computed;  // digits an escape wrote: not to be rewritten as text
      warn_computed(j, r.text.substr(start, r.origin[o.digits_end - 1] + 1 - start));
    }
    return j;
  }

  void place_use(const line_report& r, const variable_use& u, const std::vector<operand>& operands,
                 std::size_t first_jump) {
    placed_use p;
    p.name = u.name;
    p.kind = u.kind;
    p.keyword = u.keyword;
    p.at = source_.place(r, r.origin[u.at]);
    // A constant whose digits can't be rewritten counts as an ordinary assignment, unless a label
    // reference gave it; then it stays a constant with no digits placed and value 0.
    if (u.kind == use_kind::constant && !place_constant(r, u.value, p.digits, p.value)) {
      p.by_label = by_label(r, u.value.digits, u.value.digits_end);
      if (!p.by_label) p.kind = use_kind::assigned;
    }
    if (u.kind == use_kind::loop) {
      placed_loop& l = p.loop;
      l.has_step = u.loop.has_step, l.step_negative = u.loop.step_negative;
      // One constant that can't be placed is enough to make the whole loop an assignment. The &&
      // stops at the first failure, so `loop` may then be only partly filled and is of use only
      // while the kind is still loop.
      bool plain = place_constant(r, u.loop.start, l.start.digits, l.start.value) &&
                   place_constant(r, u.loop.limit, l.limit.digits, l.limit.value) &&
                   (!l.has_step || place_constant(r, u.loop.step, l.step.digits, l.step.value));
      if (!plain) p.kind = use_kind::assigned;
    } else if (u.kind == use_kind::jump) {
      // The use and the operand are matched by where they begin in the body.
      for (std::size_t k = 0; k < operands.size(); ++k)
        if (operands[k].start == u.at) out_.jumps[first_jump + k].variable = u.name;
    }
    out_.uses.push_back(std::move(p));
  }

  void place_data(const line_report& r, const data_item& d) {
    placed_data& p = out_.data.emplace_back();
    p.constant = d.constant && place_constant(r, d.value, p.value.digits, p.value.value);
    if (p.constant) p.at = p.value.digits.first.begin;
    // This must be worked out before the next statement widens `constant` to take in label
    // references. For those, `at`, the digits and the value keep their defaults, so by_label has
    // to be looked at before any of them is used.
    p.by_label = d.constant && !p.constant && by_label(r, d.value.digits, d.value.digits_end);
    p.constant = p.constant || p.by_label;
  }

  // A constant's digits in the text, unless an escape wrote them: those
  // are not to be rewritten as text.
  bool place_constant(const line_report& r, const body_constant& c, text_ranges& digits, int& value) const {
    if (!plain_digits(r, c.digits, c.digits_end)) return false;
    digits = source_.ranges(r, r.origin[c.digits], r.origin[c.digits_end - 1] + 1);
    value = c.value;
    return true;
  }

  void warn_computed(jump& j, std::string_view written) const {
    // The index is taken before the push, so it is that of the note about to be added; j.at must
    // be set by then.
    j.warning = out_.computed.size();
    out_.computed.push_back(source_.note_at(j.at, true,
                                            "the " + keyword_name(j.keyword) + " target `" + std::string(written) +
                                                "' is not a line number in digits; it is left as it is"));
  }

  // The digits are those of a label reference that the converter replaced.
  static bool by_label(const line_report& r, std::size_t digits, std::size_t digits_end) {
    // All the digits must come from one and the same reference; a number only partly inside it
    // does not count.
    for (const label_reference& ref : r.references) {
      bool inside = true;
      for (std::size_t i = digits; i < digits_end; ++i)
        inside = inside && r.origin[i] >= ref.at && r.origin[i] < ref.at + ref.length;
      if (inside) return true;
    }
    return false;
  }

  // Each digit of the body is the same character of the text, one after the other.
  static bool plain_digits(const line_report& r, std::size_t digits, std::size_t digits_end) {
    for (std::size_t i = digits; i < digits_end; ++i) {
      std::size_t from = r.origin[i];
      if (from >= r.text.size() || static_cast<unsigned char>(r.text[from]) != r.body[i]) return false;
      // Digits from text positions 7, 8, 9 pass; from 7, 8, 10 they fail, as rewriting 7 to 10
      // would also overwrite the character at 9.
      if (i > digits && from != r.origin[i - 1] + 1u) return false;
    }
    return true;
  }

  // Both are references, so the text and the listing must outlive the reader.
  const source_text& source_;
  numbered_listing& out_;
  bool at_signs_;
};

// Only the uses of the variables that jumps go to are kept.
void keep_jump_variables(numbered_listing& listing) {
  std::set<std::string> jumped_to;
  for (const jump& j : listing.jumps)
    if (!j.variable.empty()) jumped_to.insert(j.variable);
  std::vector<placed_use> kept;
  std::size_t from = 0;
  // `from` walks the old list while each line's end is changed from an old index to one in `kept`;
  // the inner loop must therefore read uses_end before it is overwritten. With old ends 3 and 5,
  // and 1 and 2 uses kept, the new ends are 1 and 3.
  for (numbered_line& l : listing.lines) {
    for (; from < l.uses_end; ++from)
      if (jumped_to.count(listing.uses[from].name)) kept.push_back(std::move(listing.uses[from]));
    l.uses_end = static_cast<std::uint32_t>(kept.size());
  }
  listing.uses = std::move(kept);
}

}  // namespace

namespace {

numbered_listing read_listing(const source_text& source, bool at_signs, const settings& how) {
  numbered_listing listing;
  listing.labels = how.labels;
  listing.lines.reserve(source.line_count());
  line_reader reader(source, listing, at_signs);
  line_observer observer;
  // The lambda holds the reader by reference, which works because convert() is called while the
  // reader is still in scope.
  observer.on_line = [&reader](const line_report& r) { reader.read(r); };
  conversion c = convert(source.text(), how, {}, observer);
  // On failure the lines read so far are dropped with the listing, so a caller never gets a
  // partial one.
  if (!c.ok) throw fatal_error(c.error);
  keep_jump_variables(listing);
  return listing;
}

}  // namespace

numbered_listing read_numbered(const source_text& source, bool at_signs) {
  settings how;
  how.form = output_form::raw;
  return read_listing(source, at_signs, how);
}

numbered_listing read_labelled(const source_text& source, const settings& how) {
  // The caller's settings are copied, so its numbering choices apply while the output form and the
  // mode are forced here.
  settings labels = how;
  labels.form = output_form::raw;
  labels.labels = true;
  return read_listing(source, false, labels);
}

// Entry i belongs to lines[i].
std::vector<int> numbered_listing::numbers() const {
  std::vector<int> n;
  n.reserve(lines.size());
  for (const numbered_line& l : lines) n.push_back(l.number);
  return n;
}

}  // namespace quorvane::renumber
