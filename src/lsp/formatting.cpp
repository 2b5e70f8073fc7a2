// Formatting: program lines rewritten into the form quorvane-list writes
// them (keywords in capitals, spaced as the Spectrum lists them), through
// the lister's own engine on each line's stored body.  What the text says
// in its own way stays as it is: the contents of strings, the comment
// behind REM, label definitions and references, comment lines, the
// options line, and lines continued over several text lines.  The
// document is converted before and after, and a line whose stored bytes
// would change in any way gets no edit.
#include <algorithm>
#include <map>
#include <optional>

#include "core/codes.h"
#include "core/tokens.h"
#include "lsp/capabilities.h"
#include "quorvane/quorvane.h"
#include "syntax/listing_check.h"
#include "unparse/list_line.h"

namespace quorvane::lsp {

namespace {

// A program line as the converter translated it.
struct stored_line {
  int number = 0;
  int text_line = 0;                  // its physical line, from 0
  bool continued = false;             // it spans more than one
  std::string text;                   // the logical line
  std::size_t text_start = 0;         // where its statements begin
  std::vector<unsigned char> body;    // ENTER included
  std::vector<std::uint16_t> origin;  // into text
  std::vector<label_reference> references;
};

// Every line that converts, by its physical line.
std::map<int, stored_line> stored_lines(std::string_view text, const check::check_settings& how) {
  std::map<int, stored_line> found;
  line_observer observer;
  observer.on_line = [&](const line_report& r) {
    stored_line l{r.number,
                  r.pieces.front().line - 1,
                  r.pieces.size() > 1,
                  std::string(r.text),
                  r.text_start,
                  {r.body.begin(), r.body.end()},
                  {r.origin.begin(), r.origin.end()},
                  {r.references.begin(), r.references.end()}};
    found.emplace(l.text_line, std::move(l));
  };
  observer.on_line_error = [](const message&) {};
  convert(text, check::conversion_settings(how), {}, observer);
  return found;
}

// A piece of the body, [from, to), whose text the formatting keeps.
struct kept_piece {
  std::size_t from, to;
  std::size_t text_from, text_to;  // the text it came from, in the logical line
};

std::size_t text_of_byte(const stored_line& l, std::size_t i) {
  return i + 1 < l.body.size() ? l.origin[i] : l.text.size();
}

// The contents of strings and the comment behind REM, stepping over the
// hidden number forms and the parameters of control codes as the ROM does.
std::vector<kept_piece> kept_pieces(const stored_line& l) {
  std::vector<kept_piece> kept;
  const auto& b = l.body;
  std::size_t end = b.size() - 1, open = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < end;) {
    unsigned char c = b[i];
    if (c == '"' && l.text[l.origin[i]] == '"') {
      if (in_string && i > open + 1) kept.push_back({open + 1, i, text_of_byte(l, open + 1), text_of_byte(l, i)});
      in_string = !in_string;
      open = i++;
    } else if (in_string) {
      ++i;
    } else if (c == number_marker) {
      i += hidden_size;
    } else if (c == tok::rem) {
      if (i + 1 < end) kept.push_back({i + 1, end, text_of_byte(l, i + 1), l.text.size()});
      break;
    } else if (c >= 0x10 && c <= 0x15) {
      i += 2;
    } else if (c == 0x16 || c == 0x17) {
      i += 3;
    } else {
      ++i;
    }
  }
  for (const label_reference& r : l.references) {
    std::size_t from = b.size(), to = 0;
    for (std::size_t i = 0; i < end; ++i)
      if (l.origin[i] >= r.at && l.origin[i] < r.at + r.length) from = std::min(from, i), to = i + 1;
    if (from < to) kept.push_back({from, to, r.at, r.at + r.length});
  }
  // A label replaced inside a string stays with the string's text.
  std::erase_if(kept, [&](const kept_piece& k) {
    return std::any_of(kept.begin(), kept.end(), [&](const kept_piece& o) {
      return &o != &k && o.from <= k.from && k.to <= o.to && (o.from != k.from || o.to != k.to);
    });
  });
  return kept;
}

// The statements as the lister writes them, with the kept pieces put back.
std::optional<std::string> listed_statements(const stored_line& l) {
  std::span<const unsigned char> body(l.body.data(), l.body.size() - 1);
  std::string listed = list::list_body(body, list::escape_level::plain).text;
  translated_line back = translate_line(listed, l.number);
  if (!back.ok || back.body.size() != l.body.size()) return std::nullopt;
  std::vector<kept_piece> kept = kept_pieces(l);
  std::sort(kept.begin(), kept.end(), [](const kept_piece& x, const kept_piece& y) { return x.from > y.from; });
  for (const kept_piece& k : kept) {
    std::size_t from = back.origin[k.from], to = k.to + 1 < back.body.size() ? back.origin[k.to] : listed.size();
    if (from > to || to > listed.size()) return std::nullopt;
    listed.replace(from, to - from, l.text.substr(k.text_from, k.text_to - k.text_from));
  }
  return listed;
}

std::string head_of(const stored_line& l, bool labels) {
  if (labels) return l.text.substr(0, l.text_start);
  return std::to_string(l.number) + " ";
}

}  // namespace

json format_lines(const document& d, int first, int last, encoding e) {
  const check::check_settings& how = d.facts.how;
  std::map<int, stored_line> before = stored_lines(d.text, how);
  std::map<int, std::string> rewritten;
  for (const auto& [line, l] : before) {
    if (line < first || line > last || l.continued) continue;
    std::optional<std::string> statements = listed_statements(l);
    if (!statements) continue;
    std::string text = head_of(l, how.labels) + *statements;
    if (text != d.lines.text_of(d.text, line)) rewritten[line] = std::move(text);
  }
  if (rewritten.empty()) return json::array();
  std::string after;
  for (int k = 0; k < d.lines.lines(); ++k) {
    auto it = rewritten.find(k);
    after += it != rewritten.end() ? std::string_view(it->second) : d.lines.text_of(d.text, k);
    after += '\n';
  }
  std::map<int, stored_line> check = stored_lines(after, how);
  json edits = json::array();
  for (const auto& [line, text] : rewritten) {
    auto was = before.find(line), now = check.find(line);
    if (now == check.end() || now->second.number != was->second.number || now->second.body != was->second.body)
      continue;
    std::size_t start = d.lines.start(line);
    edits.push_back({{"range", d.range(start, start + d.lines.text_of(d.text, line).size(), e)}, {"newText", text}});
  }
  return edits;
}

json formatting(const document& d, const json&, encoding e) { return format_lines(d, 0, d.lines.lines(), e); }

json range_formatting(const document& d, const json& params, encoding e) {
  if (!params.contains("range") || !params["range"].is_object() || !params["range"].contains("start") ||
      !params["range"].contains("end"))
    throw request_error{invalid_params, "a range formatting needs its range"};
  int first = d.lines.line_of(d.offset_of(params["range"]["start"], e));
  const json& end = params["range"]["end"];
  int last = d.lines.line_of(d.offset_of(end, e));
  // A range that ends at the start of a line (a selection of whole lines)
  // leaves that line out.
  if (last > first && end.is_object() && end.value("character", -1) == 0) --last;
  return format_lines(d, first, last, e);
}

}  // namespace quorvane::lsp
