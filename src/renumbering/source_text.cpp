/*
 * Translates between byte offsets, physical lines with columns, and reported logical lines, and
 * applies byte edits to a text. Offsets in an edit always refer to the unedited text, so edits can
 * be collected in any order and applied together at the end. Applying them sorts the caller's
 * vector, and before_edits() relies on that order to map back.
 */
#include "renumbering/source_text.h"

#include <algorithm>

namespace quorvane::renumber {

source_text::source_text(std::string_view text) : text_(text), starts_(text) {}

std::string_view source_text::line_text(int line) const {
  std::string_view s = starts_.text_of(text_, line - 1);
  if (s.ends_with('\r')) s.remove_suffix(1);  // the last line's, with no LF behind it
  return s;
}

// An offset just behind a final LF would fall on the empty line that line_count() leaves out, so
// it is held to the last line.
int source_text::line_of(std::size_t at) const { return std::min(starts_.line_of(at) + 1, line_count()); }

int source_text::column_of(std::size_t at) const {
  int line = line_of(at);
  return static_cast<int>(listing::utf8_column(text_.substr(line_start(line)), at - line_start(line)));
}

std::size_t source_text::place(const line_report& r, std::size_t offset) const {
  const line_piece& p = r.pieces[listing::piece_of(r.pieces, offset)];
  return line_start(p.line) + (offset - p.offset);
}

// With pieces at offsets 0 and 10, the part [8, 14) gives 2 bytes in `first` and 4 in `more`.
text_ranges source_text::ranges(const line_report& r, std::size_t begin, std::size_t end) const {
  std::size_t k = listing::piece_of(r.pieces, begin);
  std::size_t first_end = k + 1 < r.pieces.size() ? std::min(end, r.pieces[k + 1].offset) : end;
  text_ranges out({place(r, begin), place(r, begin) + (first_end - begin)});
  for (std::size_t at = first_end; at < end;) {
    ++k;
    std::size_t piece_end = k + 1 < r.pieces.size() ? std::min(end, r.pieces[k + 1].offset) : end;
    std::size_t from = place(r, at);
    out.more.push_back({from, from + (piece_end - at)});
    at = piece_end;
  }
  return out;
}

void rewrite(const text_ranges& ranges, std::string with, std::vector<edit>& edits) {
  edits.push_back({ranges.first.begin, ranges.first.end - ranges.first.begin, std::move(with)});
  for (const text_range& r : ranges.more) edits.push_back({r.begin, r.end - r.begin, std::string()});
}

std::string source_text::edited(std::vector<edit>& edits) const {
  auto before = [](const edit& a, const edit& b) { return a.at < b.at; };
  // Edits at the same offset keep the order they were added in: an options line inserted at 0
  // stays ahead of a later edit to the first line's number.
  if (!std::is_sorted(edits.begin(), edits.end(), before)) std::stable_sort(edits.begin(), edits.end(), before);
  std::size_t grown = 0;
  for (const edit& e : edits) grown += e.with.size();
  std::string out;
  out.reserve(text_.size() + grown);
  std::size_t at = 0;
  for (const edit& e : edits) {
    out.append(text_, at, e.at - at);
    out += e.with;
    at = e.at + e.length;
  }
  out.append(text_, at);
  return out;
}

std::string source_text::edited_in_order(std::vector<edit>& edits, const std::vector<text_range>& order) const {
  auto before = [](const edit& a, const edit& b) { return a.at < b.at; };
  std::stable_sort(edits.begin(), edits.end(), before);
  std::string out;
  out.reserve(text_.size());
  for (const text_range& r : order) {
    std::size_t at = r.begin;
    // Each range searches afresh, so ranges may come in any order. An edit at r.begin belongs to
    // this range, one at r.end does not.
    auto e = std::lower_bound(edits.begin(), edits.end(), edit{r.begin, 0, {}}, before);
    for (; e != edits.end() && e->at < r.end; ++e) {
      out.append(text_, at, e->at - at);
      out += e->with;
      at = e->at + e->length;
    }
    out.append(text_, at, r.end - at);
  }
  return out;
}

std::size_t source_text::offset_of(int line, int column) const {
  std::size_t at = line_start(line);
  // Line ends count as characters here, so a column past its line runs on into the next, up to the
  // end of the text.
  for (int c = 1; c < column && at < text_.size(); ++c) {
    ++at;
    while (at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) ++at;  // a UTF-8 continuation
  }
  return at;
}

// With the edit {5, 4, "70"}, bytes 5 and 6 give 5, and byte 7 gives 9, as `moved` is -2.
std::size_t before_edits(const std::vector<edit>& edits, std::size_t at) {
  long moved = 0;  // how far the edits so far have moved the text behind them
  for (const edit& e : edits) {
    std::size_t begins = static_cast<std::size_t>(static_cast<long>(e.at) + moved);
    if (at < begins) break;
    if (at < begins + e.with.size()) return e.at;
    moved += static_cast<long>(e.with.size()) - static_cast<long>(e.length);
  }
  return static_cast<std::size_t>(static_cast<long>(at) - moved);
}

}  // namespace quorvane::renumber
