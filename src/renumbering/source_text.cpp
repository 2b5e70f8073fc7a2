#include "renumbering/source_text.h"

#include <algorithm>
#include <cstring>

namespace quorvane::renumber {

source_text::source_text(std::string_view text) : text_(text) {
  starts_.reserve(text.size() / 24 + 1);
  starts_.push_back(0);
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* p = begin; p < end;) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (!lf) break;
    p = static_cast<const char*>(lf) + 1;
    if (p < end) starts_.push_back(static_cast<std::size_t>(p - begin));
  }
}

std::string_view source_text::line_text(int line) const {
  std::size_t from = line_start(line);
  std::size_t to = line < line_count() ? line_start(line + 1) : text_.size();
  std::string_view s = text_.substr(from, to - from);
  if (s.ends_with('\n')) s.remove_suffix(1);
  if (s.ends_with('\r')) s.remove_suffix(1);
  return s;
}

int source_text::line_of(std::size_t at) const {
  return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin());
}

int source_text::column_of(std::size_t at) const {
  int column = 1;
  for (std::size_t p = line_start(line_of(at)); p < at; ++p)
    if ((static_cast<unsigned char>(text_[p]) & 0xC0) != 0x80) ++column;  // not a UTF-8 continuation byte
  return column;
}

// The pieces are in order of their offsets; the last one at or before
// the offset holds it.
static std::size_t piece_of(const line_report& r, std::size_t offset) {
  std::size_t k = 0;
  while (k + 1 < r.pieces.size() && r.pieces[k + 1].offset <= offset) ++k;
  return k;
}

std::size_t source_text::place(const line_report& r, std::size_t offset) const {
  const line_piece& p = r.pieces[piece_of(r, offset)];
  return line_start(p.line) + (offset - p.offset);
}

text_ranges source_text::ranges(const line_report& r, std::size_t begin, std::size_t end) const {
  std::size_t k = piece_of(r, begin);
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

std::size_t source_text::offset_of(int line, int column) const {
  std::size_t at = line_start(line);
  for (int c = 1; c < column && at < text_.size(); ++c) {
    ++at;
    while (at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) ++at;  // a UTF-8 continuation
  }
  return at;
}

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
