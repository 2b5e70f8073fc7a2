#include "syntax/listing_check.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "syntax/colour_range.h"
#include "syntax/for_next.h"
#include "syntax/joined_strings.h"
#include "syntax/label_hints.h"
#include "syntax/memory_fit.h"
#include "syntax/program_variables.h"
#include "syntax/subscripts.h"
#include "syntax/tiny_numbers.h"
#include "listing/saved_variables.h"
#include "listing/text_positions.h"
#include "syntax/source_text.h"
#include "syntax/utf8_hints.h"
#include "core/keywords.h"
#include "core/limits.h"
#include "io/files.h"
#include "quorvane/quorvane.h"

namespace quorvane::check {

namespace {

// A constant jump, to be compared with the lines of the program at the end.
struct pending_jump {
  int line;
  std::size_t column;
  unsigned char command;
  int target;
};

// The whole input, read again from its start.
std::string whole_text(std::FILE* in) {
  std::rewind(in);
  std::vector<unsigned char> bytes;
  io::read_all(in, bytes);
  return {bytes.begin(), bytes.end()};
}

// Gives the whole text of the listing, when a check needs more of it than
// quorvane gave.
using source_reader = std::function<std::string()>;

class listing_checker {
 public:
  listing_checker(const check_settings& how, source_reader read, const verdict_source& verdicts)
      : how_(how), read_source_(std::move(read)), verdicts_(verdicts), variables_of_program_(how.basic) {}

  void on_line(const line_report& r) {
    ++numbered_;
    if (r.number >= 0 && r.number <= max_line_number) lines_.set(static_cast<std::size_t>(r.number));
    for (utf8_character c = next_utf8_character(r.text, 0); c.size; c = next_utf8_character(r.text, c.at + c.size))
      add(r, c.at, severity::warning, utf8_warning(c, r.text), message_code::utf8_character);
    if (how_.labels) warn_empty_label(r);
    verdict own;
    const verdict& v = verdicts_ ? verdicts_(r, how_.basic) : (own = check_body(r.body, how_.basic));
    if (!v.ok) {
      add(r, origin_of(r, v.at), severity::error, v.message, v.code);
      any_error_ = true;
    }
    merges_ = merges_ || v.merges;
    // Only -W typed asks for these: a program loaded from tape is never typed.
    for (std::size_t at : how_.warn_typed ? v.long_bins : std::vector<std::size_t>{})
      add(r, origin_of(r, at), severity::warning,
          "BIN of more than 16 digits: the line runs as stored, but the Spectrum refuses it typed or edited, "
          "with 6 Number too big",
          message_code::refused_when_typed);
    warn_of(r, how_.warn_colours, colour_warnings(r.body, v));
    warn_of(r, how_.warn_joined, joined_string_warnings(r, v));
    placer at = [&r](std::size_t offset) { return place(r, origin_of(r, offset)); };
    subscripts_.on_line(r.body, v, at);
    memory_.on_line(r.body, v, at);
    pairs_.on_line(v, at);
    variables_of_program_.add_line(r, v);
    for (const variable_use& u : v.variables) {
      if (u.role == variable_role::def_fn || u.role == variable_role::fn_call) continue;  // functions, no variables
      auto [it, added] = variables_.try_emplace(u.name);
      variable_record& rec = it->second;
      if (u.assigned) {
        rec.assigned = true;
      } else if (!rec.read) {
        rec.read = true;
        std::tie(rec.line, rec.column) = place(r, origin_of(r, u.at));
      }
    }
    for (const line_jump& j : v.jumps) {
      auto [line, column] = place(r, origin_of(r, j.at));
      jumps_.push_back({line, column, j.command, j.target});
    }
  }

  void on_message(const message& m) {
    if (m.kind == severity::error && m.line > 0)
      (m.code == message_code::missing_line_number ? unnumbered_ : numbered_) += 1;
    found_.push_back({m.line, 1, m.kind, shown(m.text), true, m.code});
    any_error_ = any_error_ || m.kind == severity::error;
  }

  // A listing of labels mode checked without -l: no line has a number.
  // One error says so, in place of one for every line.
  void check_numbering() {
    if (how_.labels || unnumbered_ == 0 || numbered_ > 0) return;
    auto missing = [](const diagnostic& d) { return d.code == message_code::missing_line_number; };
    auto first = std::find_if(found_.begin(), found_.end(), missing);
    first->text += ", and no line of the listing has one: for a listing in labels mode, check it with -l";
    first->code = message_code::no_line_numbers;
    found_.erase(std::remove_if(first + 1, found_.end(), missing), found_.end());
  }

  // quorvane's label errors with the label named and the place it stands,
  // and its numbers too near to 0 with what the Spectrum makes of them.
  void explain_labels() {
    for (diagnostic& d : found_) {
      if (d.code == message_code::number_out_of_range && d.quorvane && d.line > 0 &&
          static_cast<std::size_t>(d.line) <= source_lines().size())
        d.text += shown(tiny_number_hint(source_lines()[static_cast<std::size_t>(d.line) - 1]));
      if (d.code != message_code::undefined_label && d.code != message_code::label_redefined &&
          d.code != message_code::label_too_long)
        continue;
      const std::vector<std::string_view>& lines = source_lines();
      if (std::optional<label_fault> f = explain_label_error(d.code, lines, d.line)) {
        d.text = shown(f->text);
        d.column = character_column(lines[static_cast<std::size_t>(d.line) - 1], f->offset);
      }
    }
  }

  // Variables read but given a value nowhere in the program, nor saved
  // with it as the listing's comments show.  When a line could not be
  // checked, or a MERGE may bring lines and variables of another program,
  // nothing can be said without false alarms.
  void check_variables() {
    if (!how_.warn_unassigned || any_error_ || merges_) return;
    auto unset = [&] {
      return std::any_of(variables_.begin(), variables_.end(),
                         [](const auto& v) { return v.second.read && !v.second.assigned; });
    };
    if (!unset()) return;
    for (const std::string& name : listing::saved_variables(source()))
      if (auto it = variables_.find(name); it != variables_.end()) it->second.assigned = true;
    for (const auto& [name, rec] : variables_)
      if (rec.read && !rec.assigned)
        found_.push_back(
            {rec.line, rec.column, severity::warning, unassigned(name), false, message_code::unassigned_variable});
  }

  // The jumps to lines that the program does not have.  The Spectrum goes
  // on at the next line that exists, which programs use on purpose: only
  // -W jumps asks for these.
  void check_jumps() {
    if (!how_.warn_jumps) return;
    for (const pending_jump& j : jumps_) {
      if (j.target <= max_line_number && lines_.test(static_cast<std::size_t>(j.target))) continue;
      std::string text = keyword_name(j.command) + " " + std::to_string(j.target) + ": there is no line " +
                         std::to_string(j.target) + " in the program";
      int next = j.target + 1;
      while (next <= max_line_number && !lines_.test(static_cast<std::size_t>(next))) ++next;
      if (next <= max_line_number)
        text += "; the jump lands on line " + std::to_string(next) + ", the next one";
      else
        text += ", nor any line after it";
      found_.push_back(
          {j.line, j.column, severity::warning, std::move(text), false, message_code::jump_to_missing_line});
    }
  }

  // What needs the whole program: subscripts against the DIMs, RETURN
  // against GO SUB, the memory the program takes.  A line that could not
  // be checked may hold what would change the verdict.
  void check_program(const conversion& c) {
    if (any_error_) return;
    auto take = [this](bool wanted, std::vector<diagnostic> found) {
      if (wanted) found_.insert(found_.end(), found.begin(), found.end());
    };
    if (!merges_) take(how_.warn_subscripts, subscripts_.warnings(listing::saved_variables(source())));
    if (!merges_) take(how_.warn_return, pairs_.warnings());
    if (!merges_ && (how_.warn_next || how_.warn_for)) {
      variables_of_program_.add_saved(source());
      for (variable_finding& f : loop_warnings(variables_of_program_.variables(), how_.warn_next, how_.warn_for)) {
        const std::vector<std::string_view>& lines = source_lines();
        std::size_t line = static_cast<std::size_t>(f.place.line);
        std::size_t column = line >= 1 && line <= lines.size() ? character_column(lines[line - 1], f.place.offset) : 1;
        // The NEXT says it too of a variable with no value: one warning there.
        std::erase_if(found_, [&](const diagnostic& d) {
          return d.code == message_code::unassigned_variable && d.line == f.place.line && d.column == column;
        });
        found_.push_back({f.place.line, column, severity::warning, std::move(f.text), false, f.code});
      }
    }
    if (c.ok) take(how_.warn_memory, memory_.warnings(c.program.size()));
  }

  // The diagnostics in the order of the text.
  std::vector<diagnostic> sorted() {
    std::stable_sort(found_.begin(), found_.end(), [](const diagnostic& a, const diagnostic& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return std::move(found_);
  }

 private:
  static std::string unassigned(const std::string& name) {
    if (name.back() == '(') return "the array " + name + ") is read, but no DIM in the program makes it";
    if (name.back() == '$')
      return "the string variable " + name + " is read, but nothing in the program gives it a value";
    return "the variable " + name + " is read, but nothing in the program gives it a value";
  }

  struct variable_record {
    bool assigned = false, read = false;
    int line = 0;  // where it is first read
    std::size_t column = 0;
  };

  static std::size_t origin_of(const line_report& r, std::size_t at) {
    if (r.origin.empty()) return r.text_start;
    return r.origin[std::min(at, r.origin.size() - 1)];
  }

  // The physical line and the column of an offset in the logical line.
  static std::pair<int, std::size_t> place(const line_report& r, std::size_t offset) {
    std::size_t k = listing::piece_of(r.pieces, offset);
    if (r.pieces.empty()) return {0, character_column(r.text, offset)};
    std::string_view physical = r.text.substr(std::min(r.pieces[k].offset, r.text.size()));
    return {r.pieces[k].line, character_column(physical, offset - r.pieces[k].offset)};
  }

  // "@:" defines a label of no name, which quorvane takes: every '@' with a
  // space, a colon or the end of the line behind it then names this line.
  void warn_empty_label(const line_report& r) {
    std::size_t at = r.text.find_first_not_of(" \t");
    if (at == std::string_view::npos || r.text.compare(at, 2, "@:") != 0) return;
    add(r, at, severity::warning,
        "an empty label: @: names this line, and so does every @ with a space, a colon or the end of the line "
        "behind it",
        message_code::empty_label);
  }

  void warn_of(const line_report& r, bool wanted, const std::vector<line_finding>& found) {
    if (!wanted) return;
    for (const line_finding& f : found) add(r, origin_of(r, f.at), severity::warning, f.text, f.code);
  }

  void add(const line_report& r, std::size_t offset, severity kind, std::string text, message_code code) {
    auto [line, column] = place(r, offset);
    found_.push_back({line, column, kind, std::move(text), false, code});
  }

  // The whole input, read when a check needs more of it than quorvane gave.
  const std::string& source() {
    if (!source_read_) source_ = read_source_(), source_read_ = true;
    return source_;
  }

  const std::vector<std::string_view>& source_lines() {
    if (lines_of_source_.empty()) {
      std::string_view text = source();
      while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines_of_source_.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      }
    }
    return lines_of_source_;
  }

  const check_settings& how_;
  source_reader read_source_;
  const verdict_source& verdicts_;
  std::string source_;
  bool source_read_ = false;
  std::vector<std::string_view> lines_of_source_;
  int numbered_ = 0, unnumbered_ = 0;  // lines with a number (or an error of theirs), lines without
  std::bitset<max_line_number + 1> lines_;
  std::vector<pending_jump> jumps_;
  std::vector<diagnostic> found_;
  std::map<std::string, variable_record> variables_;
  subscript_check subscripts_;
  memory_fit memory_;
  statement_pairs pairs_;
  variable_collector variables_of_program_;
  bool any_error_ = false, merges_ = false;
};

// Reads the next physical line into line, without its line end; false at
// the end of the input.
bool read_physical_line(std::FILE* in, std::string& line) {
  line.clear();
  int c;
  while ((c = std::getc(in)) != EOF && c != '\n') line += static_cast<char>(c);
  if (c == EOF && line.empty()) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Writes each diagnostic, with its source line read again from in: those
// are read in one pass at the end, so that no line of the listing is kept.
check_counts write(const std::vector<diagnostic>& found, std::FILE* in, std::string_view name, const text_sink& out) {
  check_counts counts;
  std::rewind(in);
  std::string source;
  int read = 0;
  bool more = true;
  for (const diagnostic& d : found) {
    ++(d.kind == severity::error ? counts.errors : counts.warnings);
    const char* kind = d.kind == severity::error ? "error" : "warning";
    if (d.line <= 0) {
      out(std::string(name) + ": " + kind + ": " + d.text + "\n");
      continue;
    }
    while (more && read < d.line) more = read_physical_line(in, source), ++read;
    out(std::string(name) + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " + kind + ": " +
        d.text + "\n");
    if (more && read == d.line) out(shown(source) + "\n" + caret_line(source, d.column));
  }
  return counts;
}

}  // namespace

settings conversion_settings(const check_settings& how) {
  settings s;
  s.form = output_form::raw;
  s.labels = how.labels;
  s.label_start = how.label_start;
  s.label_step = how.label_step;
  return s;
}

namespace {

// Checks the listing that run converts.
std::vector<diagnostic> diagnose(const check_settings& how, source_reader read_source, const conversion_run& run,
                                 const verdict_source& verdicts = {}) {
  listing_checker checker(how, std::move(read_source), verdicts);
  settings s = conversion_settings(how);
  line_observer lines;
  lines.on_line = [&](const line_report& r) { checker.on_line(r); };
  lines.on_line_error = [&](const message& m) { checker.on_message(m); };
  warning_sink warn = [&](const message& m) { checker.on_message(m); };
  conversion c = run(s, warn, lines);
  if (!c.ok) checker.on_message(c.error);
  checker.check_numbering();
  checker.explain_labels();
  checker.check_jumps();
  checker.check_variables();
  checker.check_program(c);
  return checker.sorted();
}

}  // namespace

std::vector<diagnostic> diagnose_listing(std::string_view text, const check_settings& how) {
  return diagnose(
      how, [text] { return std::string(text); },
      [text](const settings& s, const warning_sink& warn, const line_observer& lines) {
        return convert(text, s, warn, lines);
      });
}

std::vector<diagnostic> diagnose_run(std::string_view text, const check_settings& how, const conversion_run& run,
                                     const verdict_source& verdicts) {
  return diagnose(
      how, [text] { return std::string(text); }, run, verdicts);
}

check_settings with_options_line(const listing::listing_options& line, const listing::listing_options& given,
                                 check_settings how) {
  listing::listing_options o = listing::overlaid(line, given);
  how.labels = how.labels || o.labels;
  how.label_start = o.label_start.value_or(how.label_start);
  how.label_step = o.label_step.value_or(how.label_step);
  if (o.machine) how.basic = *o.machine == 128 ? machine::zx128 : machine::zx48;
  return how;
}

check_counts check_listing(std::FILE* in, std::string_view name, const check_settings& how, const text_sink& out,
                           const listing::listing_options& given) {
  std::string first;
  read_physical_line(in, first);
  std::rewind(in);
  std::optional<listing::options_line> line = listing::read_options_line(first);
  check_settings used = line ? with_options_line(line->options, given, how) : how;
  std::vector<diagnostic> found = diagnose(
      used, [in] { return whole_text(in); },
      [&](const settings& s, const warning_sink& warn, const line_observer& lines) {
        return convert(in, name, s, warn, lines);
      });
  if (line && !line->problems.empty()) {
    for (const listing::option_problem& p : line->problems)
      found.push_back({1, listing::utf8_column(first, p.at), severity::error, p.text});
    std::stable_sort(found.begin(), found.end(), [](const diagnostic& a, const diagnostic& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
  }
  return write(found, in, name, out);
}

}  // namespace quorvane::check
