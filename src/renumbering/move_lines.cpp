// Moving a block of lines elsewhere in the program: the block's text goes
// before the line given, its lines get numbers between their new
// neighbours, and every constant jump follows its line.  A jump to a
// missing number lands where it landed before (on the line the Spectrum
// went on at), and a line that ran on into the next one runs on into
// another once the block has moved, which is warned about.
#include <string>
#include <vector>

#include "core/diag.h"
#include "core/limits.h"
#include "renumbering/modes.h"
#include "renumbering/numbered_listing.h"
#include "listing/options_line.h"

namespace quorvane::renumber {
namespace {

// The lines of the listing, by index: [begin, end) the block, `before` the
// line it goes in front of (lines.size() for the end of the program).
struct block {
  std::size_t begin = 0, end = 0, before = 0;
  std::size_t size() const { return end - begin; }
};

block block_of(const numbered_listing& listing, const request& how) {
  const std::vector<numbered_line>& lines = listing.lines;
  block b;
  while (b.begin < lines.size() && lines[b.begin].number < how.first) ++b.begin;
  b.end = b.begin;
  while (b.end < lines.size() && lines[b.end].number <= how.last) ++b.end;
  if (b.size() == 0) fatal("there is no line from %d to %d to move\n", how.first, how.last);
  while (b.before < lines.size() && lines[b.before].number < how.to) ++b.before;
  if (b.before > b.begin && b.before < b.end)
    fatal("line %d, where the lines are to go, is among the lines moved\n", lines[b.before].number);
  if (b.before == b.begin || b.before == b.end)
    fatal("lines %d to %d stand there already\n", lines[b.begin].number, lines[b.end - 1].number);
  return b;
}

// The numbers that the block takes between `below` and `above` (both
// taken, -1 and 10000 at the ends): the given start and step, else the
// largest round step that fits.
std::vector<int> numbers_between(int below, int above, std::size_t count, const request& how) {
  auto fits = [&](long start, long step) {
    return start > below && start + static_cast<long>(count - 1) * step < above;
  };
  long start = 0, step = 0;
  if (how.new_numbers) {
    start = how.start, step = how.step;
    if (!fits(start, step))
      fatal("the %zu lines moved numbered from %ld in steps of %ld do not fit between %s and %s\n", count, start, step,
            below < 0 ? "the start" : ("line " + std::to_string(below)).c_str(),
            above > max_line_number ? "the end" : ("line " + std::to_string(above)).c_str());
  } else {
    for (long s : {10L, 5L, 2L, 1L}) {
      start = (below / s + 1) * s;  // the first multiple of the step above the line before
      step = s;
      if (fits(start, step)) break;
    }
    if (!fits(start, step))
      fatal("the %zu lines moved need %zu free numbers between %s and %s, which leave %d; renumber to make room\n",
            count, count, below < 0 ? "the start" : ("line " + std::to_string(below)).c_str(),
            above > max_line_number ? "the end" : ("line " + std::to_string(above)).c_str(), above - below - 1);
  }
  std::vector<int> numbers;
  for (std::size_t i = 0; i < count; ++i) numbers.push_back(static_cast<int>(start + static_cast<long>(i) * step));
  return numbers;
}

class mover {
 public:
  mover(const source_text& source, const numbered_listing& listing, const block& b)
      : source_(source),
        lines_(listing.lines),
        b_(b),
        options_line_(listing::read_options_line(source.text()).has_value()),
        labels_(listing.labels) {}

  // In labels mode a line's number is its place: quorvane -l numbers the
  // lines from the start in steps of the step, in their new order.
  numbering placed_numbers(const settings& labels) const {
    std::vector<int> now(lines_.size());
    int place = 0;
    auto number = [&](std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i) now[i] = labels.label_start + place++ * labels.label_step;
    };
    if (b_.before < b_.begin)
      number(0, b_.before), number(b_.begin, b_.end), number(b_.before, b_.begin), number(b_.end, lines_.size());
    else
      number(0, b_.begin), number(b_.end, b_.before), number(b_.begin, b_.end), number(b_.before, lines_.size());
    return numbering(numbers(), std::move(now));
  }

  numbering new_numbers(const request& how) const {
    std::vector<int> old = numbers(), now = old;
    int below = b_.before > 0 ? lines_[b_.before - 1].number : -1;
    int above = b_.before < lines_.size() ? lines_[b_.before].number : max_line_number + 1;
    std::vector<int> moved = numbers_between(below, above, b_.size(), how);
    for (std::size_t i = 0; i < b_.size(); ++i) now[b_.begin + i] = moved[i];
    return numbering(std::move(old), std::move(now));
  }

  // The text in its new order: the block cut out and put before its line.
  // A comment right above a line belongs to it: the block's go with the
  // block, and the block goes above its line's.
  std::vector<text_range> order() const {
    std::size_t from = start_with_comments(b_.begin), to = end_of(b_.end - 1), at = start_with_comments(b_.before);
    std::size_t end = source_.text().size();
    if (at < from) return {{0, at}, {from, to}, {at, from}, {to, end}};
    return {{0, from}, {to, at}, {from, to}, {at, end}};
  }

  // The three places where a line that ran on into the next one runs on
  // into another now.
  void warn_of_running_on(std::vector<note>& notes) const {
    std::size_t last = b_.end - 1;
    if (b_.begin > 0) ran_on(notes, b_.begin - 1, b_.begin, b_.end);
    ran_on(notes, last, b_.end, b_.before);
    if (b_.before > 0) ran_on(notes, b_.before - 1, b_.before, b_.begin);
  }

 private:
  std::vector<int> numbers() const {
    std::vector<int> n;
    for (const numbered_line& l : lines_) n.push_back(l.number);
    return n;
  }

  // Where line i's text begins with the comment lines right above it: no
  // empty line between, and never the options line.  In labels mode a
  // definition alone on its line names the next line: from the first such
  // definition above the line on, and the comments right above it, the
  // text goes with the line.
  std::size_t start_with_comments(std::size_t i) const {
    if (i >= lines_.size()) return source_.text().size();
    int first = lines_[i].first_line;
    int floor = i > 0 ? lines_[i - 1].last_line + 1 : options_line_ ? 2 : 1;
    if (labels_)
      for (int l = floor; l < first; ++l)
        if (std::string_view t = source_.line_text(l); !t.empty() && !t.starts_with('#')) {
          first = l;
          break;
        }
    while (first > floor && source_.line_text(first - 1).starts_with('#')) --first;
    return source_.line_start(first);
  }

  // Where the text behind line i begins: the comments behind the block
  // stay where they are.
  std::size_t end_of(std::size_t i) const {
    int next = lines_[i].last_line + 1;
    return next <= source_.line_count() ? source_.line_start(next) : source_.text().size();
  }

  std::string name_of(std::size_t i) const {
    return i < lines_.size() ? "line " + std::to_string(lines_[i].number) : "the end of the program";
  }

  void ran_on(std::vector<note>& notes, std::size_t line, std::size_t was, std::size_t now) const {
    if (!lines_[line].runs_on || was == now) return;
    notes.push_back(source_.note_at(lines_[line].digits.first.begin, true,
                                    "line " + std::to_string(lines_[line].number) + " ran on into " + name_of(was) +
                                        "; with the lines moved it runs on into " + name_of(now)));
  }

  const source_text& source_;
  const std::vector<numbered_line>& lines_;
  block b_;
  bool options_line_;  // the first line says the options, and stays first
  bool labels_;        // a labels-mode listing
};

outcome move_in(const source_text& source, const request& how) {
  if (how.listing.labels && how.new_numbers)
    fatal("in labels mode a line's number is its place in the listing; -s and -i do not apply to --move\n");
  numbered_listing listing = how.listing.labels ? read_labelled(source, how.listing) : read_numbered(source);
  block b = block_of(listing, how);
  mover m(source, listing, b);
  numbering numbers = how.listing.labels ? m.placed_numbers(how.listing) : m.new_numbers(how);
  std::vector<text_range> order = m.order();
  outcome out = rewrite_numbers(source, listing, numbers, &order);
  m.warn_of_running_on(out.notes);
  if (how.listing.labels) {
    settings labels = how.listing;
    labels.form = output_form::raw;
    check_converts(out.text, labels, "moved");
  }
  return out;
}

}  // namespace

outcome move_lines(const source_text& source, const request& how) {
  std::string_view text = source.text();
  if (text.empty() || text.back() == '\n') return move_in(source, how);
  // The last line is moved as a whole line, its line end given back after.
  std::string ended = std::string(text) + "\n";
  outcome out = move_in(source_text(ended), how);
  if (out.text.ends_with('\n')) out.text.pop_back();
  return out;
}

}  // namespace quorvane::renumber
