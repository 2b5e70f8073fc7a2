#include "lsp/converted_lines.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>

#include "core/chars.h"
#include "core/limits.h"
#include "lsp/untranslated.h"

namespace quorvane::lsp {

namespace {

// A line longer than this is never converted on its own: near the
// converter's limits the whole text decides.
constexpr std::size_t longest_alone = 2000;

bool same_conversion(const check::check_settings& a, const check::check_settings& b) {
  return a.basic == b.basic && a.labels == b.labels && a.label_start == b.label_start && a.label_step == b.label_step;
}

// Records what a conversion says, each thing as an event of its line; the
// conversion's line 1 is physical line 1 + shift.
struct recorder {
  std::vector<line_event>& out;
  int shift = 0;
  std::size_t image = 0;

  void said(line_event::kind_t kind, const message& m) {
    line_event& e = out.emplace_back();
    e.kind = kind;
    e.said = m;
    if (e.said.line > 0) e.said.line += shift;
    e.tag = e.said.line;
  }

  void line(const line_report& r) {
    line_event& e = out.emplace_back();
    e.number = r.number;
    e.text = r.text;
    e.pieces.assign(r.pieces.begin(), r.pieces.end());
    for (line_piece& p : e.pieces) p.line += shift;
    e.tag = e.pieces.back().line;
    e.text_start = r.text_start;
    e.body.assign(r.body.begin(), r.body.end());
    e.origin.assign(r.origin.begin(), r.origin.end());
    e.references.assign(r.references.begin(), r.references.end());
    image += 4 + r.body.size();  // the line record: number, length, body
  }

  conversion run(std::string_view text, const settings& s) {
    line_observer observer;
    observer.on_line = [this](const line_report& r) { line(r); };
    observer.on_line_error = [this](const message& m) { said(line_event::error, m); };
    return convert(
        text, s, [this](const message& m) { said(line_event::warning, m); }, observer);
  }
};

// Whether a physical line, changed within itself, stays one logical line
// of its own that the converter reads in one piece: no comment, no empty
// line, no continuation, no CR that is no line end.
bool stands_alone(std::string_view line) {
  return !line.empty() && line[0] != '#' && line.back() != '\\' && line.back() != '\r' &&
         line.size() <= longest_alone && line.find('\0') == std::string_view::npos;
}

// The line number as the converter reads it: white space, then digits.
std::string_view number_part(std::string_view line) {
  std::size_t p = 0;
  while (p < line.size() && is_white(static_cast<unsigned char>(line[p]))) ++p;
  while (p < line.size() && is_digit(static_cast<unsigned char>(line[p]))) ++p;
  return line.substr(0, p);
}

bool is_number_error(message_code c) {
  return c == message_code::missing_line_number || c == message_code::line_number_not_ascending ||
         c == message_code::line_number_out_of_range;
}

std::size_t line_key(const line_event& e) {
  std::size_t h = std::hash<std::string_view>{}(e.text);
  std::string_view body(reinterpret_cast<const char*>(e.body.data()), e.body.size());
  return h ^ (std::hash<std::string_view>{}(body)*31);
}

bool same_line(const line_event& a, const line_event& b) {
  return a.text == b.text && a.body == b.body && a.origin == b.origin && a.text_start == b.text_start;
}

// The line of one piece that began at from in the analysis before, put in
// the analysis at start: its tokens and targets are those of [from, end of
// the line] there, but for its label definition's, which goes with the
// labels, and a comment line's.  False when before has no such line.
bool copy_line(analysis& a, const analysis& before, std::size_t from, const line_report& r, std::size_t start) {
  auto line = std::lower_bound(before.lines.begin(), before.lines.end(), from,
                               [](const program_line& l, std::size_t o) { return l.start < o; });
  if (line == before.lines.end() || line->start != from || line->first != line->last ||
      line->end - line->start != r.text.size())
    return false;
  auto moved = [&](std::size_t o) { return o - from + start; };
  program_line& p = a.lines.emplace_back(*line);
  p.number = r.number;
  p.first = p.last = r.pieces.front().line - 1;
  p.start = start, p.text_start = moved(p.text_start), p.end = moved(p.end);
  if (p.head_size > 0) p.head = moved(p.head);
  auto first_token = std::lower_bound(before.tokens.begin(), before.tokens.end(), from,
                                      [](const token& t, std::size_t o) { return t.at < o; });
  for (auto t = first_token; t != before.tokens.end() && t->at <= line->end; ++t) {
    if (before.how.labels && line->head_size > 0 && t->at == line->head && t->kind == token_kind::label) continue;
    // A continued line may go on in a line that starts with '#', which is
    // a comment line's token as well.
    if (t->kind == token_kind::comment && std::binary_search(before.comments.begin(), before.comments.end(), t->at))
      continue;
    a.tokens.emplace_back(*t).at = moved(t->at);
  }
  auto first_target = std::lower_bound(before.targets.begin(), before.targets.end(), from,
                                       [](const line_target& t, std::size_t o) { return t.at < o; });
  for (auto t = first_target; t != before.targets.end() && t->at <= line->end; ++t)
    a.targets.emplace_back(*t).at = moved(t->at);
  return true;
}

// The tokens of a line not translated, of size bytes, that began at from
// in the analysis before, put in the analysis at start: those of [from,
// from + size] there but for a label definition's, which goes with the
// labels.  False when before has none.
bool copy_others(analysis& a, const analysis& before, std::size_t from, std::size_t size, std::size_t start) {
  auto first = std::lower_bound(before.tokens.begin(), before.tokens.end(), from,
                                [](const token& t, std::size_t o) { return t.at < o; });
  auto definition = [&](std::size_t at) {
    auto d = std::lower_bound(before.labels.begin(), before.labels.end(), at,
                              [](const label_definition& l, std::size_t o) { return l.at < o; });
    return d != before.labels.end() && d->at == at;
  };
  for (auto t = first; t != before.tokens.end() && t->at <= from + size; ++t)
    if (!(t->kind == token_kind::label && definition(t->at))) a.tokens.emplace_back(*t).at = t->at - from + start;
  return true;
}

}  // namespace

line_report line_event::report() const {
  line_report r;
  r.number = number;
  r.text = text;
  r.pieces = pieces;
  r.text_start = text_start;
  r.body = body;
  r.origin = origin;
  r.references = references;
  return r;
}

// The physical lines [from, to) touches are new; those behind them move.
void converted_lines::note_lines(const line_index& lines, std::size_t from, std::size_t to, std::string_view with) {
  if (others_.empty()) return;
  std::size_t first = std::min(others_.size(), static_cast<std::size_t>(lines.line_of(from)));
  std::size_t last = std::min(others_.size(), static_cast<std::size_t>(lines.line_of(to)) + 1);
  auto at = [&](std::size_t k) { return others_.begin() + static_cast<long>(k); };
  others_.erase(at(first), at(last));
  others_.insert(at(first), static_cast<std::size_t>(std::count(with.begin(), with.end(), '\n')) + 1, other_line{});
}

void converted_lines::note_change(std::string_view text, const line_index& lines, std::size_t from, std::size_t to,
                                  std::string_view with) {
  note_lines(lines, from, to, with);
  if (whole_) return;
  int l = lines.line_of(from);
  std::string_view before = lines.text_of(text, l);
  std::size_t start = lines.start(l);
  if (to < from || to > start + before.size() || with.find_first_of("\r\n") != std::string_view::npos) {
    whole_ = true;
    return;
  }
  std::string after(before);
  after.replace(from - start, to - from, with);
  bool keeps = stands_alone(before) && stands_alone(after) && (l == 0 || !lines.text_of(text, l - 1).ends_with('\\'));
  // Labels mode numbers lines by their places and names them by their
  // definitions: a line without '@' neither defines nor refers.  A
  // numbered line keeps the number that the next line is compared with.
  if (keeps && how_.labels)
    keeps = before.find('@') == std::string_view::npos && after.find('@') == std::string::npos;
  else if (keeps)
    keeps = number_part(before) == number_part(after);
  if (keeps)
    changed_.insert(l);
  else
    whole_ = true;
}

void converted_lines::update(std::string_view text, const line_index& lines, const check::check_settings& how) {
  if (!same_conversion(how, how_)) {
    whole_ = true;
    ++labels_;  // no facts of another mode are taken over
  }
  how_ = how;
  last_whole_ = whole_ || !convert_changed(text, lines);
  if (last_whole_) convert_whole(text);
  whole_ = false;
  changed_.clear();
}

// Each changed line converted on its own in place of its events; false when
// the whole text must be converted instead.
bool converted_lines::convert_changed(std::string_view text, const line_index& lines) {
  if (stopped_) {
    // A program too big ends the conversion at the line that does not fit:
    // the lines past it are never read, and a change there changes nothing.
    // (Labels mode reads every line in its first pass all the same.)
    if (stopped_->code != message_code::program_too_big || how_.labels) return false;
    int next = events_.empty() ? 0 : events_.back().tag;  // from 0: the line after the last event
    while (next < lines.lines()) {
      std::string_view line = lines.text_of(text, next);
      std::size_t first = line.find_first_not_of(" \t");
      if (!line.empty() && line[0] != '#' && first != std::string_view::npos && line[first] != '@') break;
      ++next;
    }
    return std::all_of(changed_.begin(), changed_.end(), [&](int l) { return l > next; });
  }
  for (int l : changed_) {
    auto by_tag = [](const line_event& e, int tag) { return e.tag < tag; };
    auto b = std::lower_bound(events_.begin(), events_.end(), l + 1, by_tag);
    auto e = b;
    while (e != events_.end() && e->tag == l + 1) ++e;
    if (b == e) return false;
    auto was = std::find_if(b, e, [](const line_event& x) { return x.kind == line_event::line; });
    if (how_.labels && was == e) return false;  // its number is known from its line alone
    if (std::any_of(b, e,
                    [](const line_event& x) { return x.kind == line_event::error && is_number_error(x.said.code); }))
      return false;
    // The line alone, numbered as it is in the listing.
    settings s = check::conversion_settings(how_);
    if (how_.labels) s.label_start = was->number;
    std::vector<line_event> got;
    recorder rec{got, l};
    std::string alone(lines.text_of(text, l));
    alone += '\n';
    if (!rec.run(alone, s).ok) return false;
    image_ = image_ - (was == e ? 0 : 4 + was->body.size()) + rec.image;
    if (e - b == static_cast<long>(got.size())) {
      std::move(got.begin(), got.end(), b);
    } else {
      std::size_t at = static_cast<std::size_t>(b - events_.begin());
      events_.erase(b, e);
      events_.insert(events_.begin() + static_cast<long>(at), std::make_move_iterator(got.begin()),
                     std::make_move_iterator(got.end()));
    }
  }
  return image_ < image_size;
}

void converted_lines::convert_whole(std::string_view text) {
  std::vector<line_event> old = std::move(events_);
  events_.clear();
  recorder rec{events_};
  conversion c = rec.run(text, check::conversion_settings(how_));
  stopped_ = c.ok ? std::nullopt : std::optional<message>(c.error);
  image_ = rec.image;
  // The second pass of labels mode hands out its lines after the first
  // pass's errors: by their places, every line's events stand together.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const line_event& a, const line_event& b) { return a.tag < b.tag; });
  // What was kept of a line goes to a line of the same text and body.
  std::unordered_multimap<std::size_t, const line_event*> kept;
  for (const line_event& e : old)
    if (e.kind == line_event::line && (e.verdict || e.placed_labels)) kept.emplace(line_key(e), &e);
  for (line_event& e : events_) {
    if (e.kind != line_event::line) continue;
    auto [b, end] = kept.equal_range(line_key(e));
    for (auto it = b; it != end; ++it)
      if (same_line(*it->second, e)) {
        e.verdict = it->second->verdict, e.verdict_for = it->second->verdict_for;
        e.placed_at = it->second->placed_at, e.placed_labels = it->second->placed_labels;
        break;
      }
  }
}

analysis converted_lines::facts(std::string_view text, const line_index& lines, const analysis& before) {
  line_event* current = nullptr;
  bool labels_seen = false;
  auto run = [&](const line_observer& observer) {
    for (line_event& e : events_)
      if (e.kind == line_event::line) {
        current = &e;
        observer.on_line(e.report());
      }
  };
  auto place = [&](analysis& a, const line_report& r) {
    if (!labels_seen) {
      labels_seen = true;
      a.tokens.reserve(before.tokens.size()), a.lines.reserve(before.lines.size());
      std::vector<std::string> names;
      for (const label_definition& d : a.labels) names.push_back(d.name);
      if (names != label_names_) label_names_ = std::move(names), ++labels_;
    }
    line_event& e = *current;
    std::size_t start = lines.start(r.pieces.front().line - 1);
    bool copied = e.placed_labels == labels_ && r.pieces.size() == 1 && copy_line(a, before, e.placed_at, r, start);
    if (!copied) place_line(a, r, facts_of_line(r, a.labels, how_.labels), lines);
    e.placed_at = start;
    e.placed_labels = labels_;
  };
  // The tokens of the lines not translated, as the analysis before had
  // them where a line is the same.
  auto others = [&](analysis& a) {
    a.tokens.reserve(before.tokens.size());
    std::vector<bool> done = translated_lines(a, lines.lines());
    others_.resize(static_cast<std::size_t>(lines.lines()));
    std::unique_ptr<line_context> ctx;
    bool continued = false;  // the line before ended in a backslash
    for (int l = 0; l < lines.lines(); ++l) {
      std::string_view line = lines.text_of(text, l);
      other_line& known = others_[static_cast<std::size_t>(l)];
      std::size_t start = lines.start(l);
      bool continuation = continued;
      continued = ends_continued(line);
      bool wanted = !done[static_cast<std::size_t>(l)] && !line.empty() && line[0] != '#';
      bool same = known.labels == labels_ && known.continuation == continuation;
      if (wanted && !(same && copy_others(a, before, known.start, line.size(), start))) {
        if (!ctx) ctx = std::make_unique<line_context>();
        add_untranslated_line(*ctx, line, start, how_.labels, continuation, a.tokens);
      }
      known = {start, wanted ? labels_ : 0, continuation};
    }
  };
  line_sources from{
      run, place,
      [&](const line_report&, check::machine m) -> const check::verdict& { return verdict_of(*current, m); }, others};
  return analyse_lines(text, lines, how_, from);
}

const check::verdict& converted_lines::verdict_of(line_event& e, check::machine m) {
  if (!e.verdict || e.verdict_for != m) e.verdict = check::check_body(e.body, m);
  e.verdict_for = m;
  return *e.verdict;
}

std::vector<check::diagnostic> converted_lines::diagnose(std::string_view text) {
  line_event* current = nullptr;
  auto run = [&](const settings&, const warning_sink& warn, const line_observer& observer) {
    for (line_event& e : events_) {
      if (e.kind == line_event::warning) {
        if (warn) warn(e.said);
      } else if (e.kind == line_event::error) {
        observer.on_line_error(e.said);
      } else {
        current = &e;
        observer.on_line(e.report());
      }
    }
    conversion c;
    c.ok = !stopped_;
    if (stopped_) c.error = *stopped_;
    return c;
  };
  return check::diagnose_run(text, how_, run, [&](const line_report&, check::machine m) -> const check::verdict& {
    return verdict_of(*current, m);
  });
}

}  // namespace quorvane::lsp
