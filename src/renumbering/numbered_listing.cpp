#include "renumbering/numbered_listing.h"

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
    if (c == '"') in_string = !in_string;
    if (in_string) continue;
    if (c == number_marker) {
      i += number_form_size;  // the form may hold any byte
      continue;
    }
    std::size_t o = r.origin[i];
    if (c == tok::rem && o + 3 <= r.text.size() && (r.text[o] | 0x20) == 'r') return o;
  }
  return r.text.size();
}

class line_reader {
 public:
  line_reader(const source_text& source, numbered_listing& out, bool at_signs)
      : source_(source), out_(out), at_signs_(at_signs) {}

  void read(const line_report& r) {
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
    l.body_length = r.body.size();
    std::size_t text = r.text_start;
    l.text_empty = text == r.text.size();
    l.text_needs_label = !l.text_empty && (is_digit(static_cast<unsigned char>(r.text[text])) ||
                                           (begin == 0 && rest < r.text.size() && r.text[rest] == '#'));
    for (const operand& o : find_operands(r.body)) out_.jumps.push_back(placed(r, o));
    l.jumps_end = static_cast<std::uint32_t>(out_.jumps.size());
    if (at_signs_) {
      std::size_t comment = comment_start(r);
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
      std::size_t end = r.body[o.end] == enter ? r.text.size() : r.origin[o.end];
      std::string_view written = r.text.substr(start, end > start ? end - start : 0);
      while (!written.empty() && is_white(static_cast<unsigned char>(written.back()))) written.remove_suffix(1);
      warn_computed(j, written);
    } else if (plain_digits(r, o)) {
      j.digits = source_.ranges(r, r.origin[o.digits], r.origin[o.digits_end - 1] + 1);
    } else {
      j.kind = operand_kind::computed;  // digits an escape wrote: not to be rewritten as text
      warn_computed(j, r.text.substr(start, r.origin[o.digits_end - 1] + 1 - start));
    }
    return j;
  }

  void warn_computed(const jump& j, std::string_view written) const {
    out_.computed.push_back(source_.note_at(j.at, true,
                                            "the " + keyword_name(j.keyword) + " target `" + std::string(written) +
                                                "' is not a line number in digits; it is left as it is"));
  }

  // Each digit of the body is the same character of the text, one after the other.
  static bool plain_digits(const line_report& r, const operand& o) {
    for (std::size_t i = o.digits; i < o.digits_end; ++i) {
      std::size_t from = r.origin[i];
      if (from >= r.text.size() || static_cast<unsigned char>(r.text[from]) != r.body[i]) return false;
      if (i > o.digits && from != r.origin[i - 1] + 1u) return false;
    }
    return true;
  }

  const source_text& source_;
  numbered_listing& out_;
  bool at_signs_;
};

}  // namespace

numbered_listing read_numbered(const source_text& source, bool at_signs) {
  numbered_listing listing;
  listing.lines.reserve(source.line_count());
  line_reader reader(source, listing, at_signs);
  line_observer observer;
  observer.on_line = [&reader](const line_report& r) { reader.read(r); };
  settings how;
  how.form = output_form::raw;
  conversion c = convert(source.text(), how, {}, observer);
  if (!c.ok) throw fatal_error(c.error);
  return listing;
}

std::vector<int> numbered_listing::numbers() const {
  std::vector<int> n;
  n.reserve(lines.size());
  for (const numbered_line& l : lines) n.push_back(l.number);
  return n;
}

}  // namespace quorvane::renumber
