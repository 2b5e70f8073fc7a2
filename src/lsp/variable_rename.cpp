// Rename of a variable under the Spectrum's naming rules: a string, an
// array, a FOR's control variable, a function and a parameter have one
// letter; a number a letter and then letters and digits, spaces ignored.
// A word of the new name that a listing reads as a keyword is written
// with one letter escaped, as the checker suggests.  The renamed text is
// analysed again: a rename that would make any name of the program mean
// another variable (a clash, a parameter's capture, a name the tokeniser
// takes apart) is refused.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "lsp/capabilities.h"
#include "lsp/variables.h"
#include "quorvane/quorvane.h"
#include "syntax/check_line.h"
#include "syntax/listing_check.h"

namespace quorvane::lsp {

namespace {

using check::program_variable;
using check::variable_kind;

[[noreturn]] void refuse(std::string why) { throw request_error{request_failed, std::move(why)}; }

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool is_string(const program_variable& v) {
  return v.kind == variable_kind::string || v.kind == variable_kind::string_array || v.name.back() == '$';
}

// The new name checked against the variable's kind: its letters (and
// spaces) as the user gave them, without the $.
std::string letters_of(const program_variable& v, std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  name.erase(0, name.find_first_not_of(' '));
  bool dollar = !name.empty() && name.back() == '$';
  if (dollar) {
    name.pop_back();
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  std::string what = check::kind_name(v);
  if (dollar && !is_string(v)) refuse("a " + what + " has no $ in its name: a string is another variable");
  bool one_letter = v.kind != variable_kind::number || v.loop;
  if (one_letter) {
    if (name.size() != 1 || !is_letter(name[0]))
      refuse("the name of a " + what + " is one letter" + (is_string(v) ? " and $" : ""));
    return name;
  }
  if (name.empty() || !is_letter(name[0])) refuse("a variable's name begins with a letter");
  for (char c : name)
    if (!is_letter(c) && !is_digit(c) && c != ' ') refuse("a variable's name is letters and digits");
  return name;
}

// The name as the Spectrum sees it: no spaces, one case, the $.
std::string folded(const program_variable& v, const std::string& letters) {
  std::string s;
  for (char c : letters)
    if (c != ' ') s += lower(c);
  return is_string(v) ? s + "$" : s;
}

// The keyword that a run of letters reads as, or 0.
unsigned char keyword_of(std::string_view run) {
  std::string low;
  for (char c : run) low += lower(c);
  for (int pair = 0; pair < keyword_pairs; ++pair)
    for (int alt = 0; alt < 2; ++alt)
      if (const char* s = tokens[2 * pair + alt]; s && low == s) return static_cast<unsigned char>(token_code(pair));
  return 0;
}

// The new name as the program's lines write it: each run of letters that
// stands for a keyword with one letter escaped.
std::string written(const program_variable& v, const std::string& letters) {
  std::string out;
  for (std::size_t i = 0; i < letters.size();) {
    if (!is_letter(letters[i])) {
      out += letters[i++];
      continue;
    }
    std::size_t j = i;
    while (j < letters.size() && is_letter(letters[j])) ++j;
    std::string_view run = std::string_view(letters).substr(i, j - i);
    if (unsigned char code = keyword_of(run)) {
      std::string spelling = check::variable_spelling(code);
      if (spelling.empty())
        refuse(std::string(run) + " is the keyword " + keyword_name(code) + ", which a listing cannot escape");
      out += spelling;
    } else {
      out += run;
    }
    i = j;
  }
  return is_string(v) ? out + "$" : out;
}

// Do the two variables share the Spectrum's names?  A string and a string
// array do; a parameter shares only with its function's others.
bool same_names(const program_variable& a, const program_variable& b) {
  auto space = [](const program_variable& v) {
    switch (v.kind) {
      case variable_kind::string:
      case variable_kind::string_array:
        return 1;
      case variable_kind::numeric_array:
        return 2;
      case variable_kind::function:
        return 3;
      case variable_kind::parameter:
        return 4;
      default:
        return 0;
    }
  };
  if (space(a) != space(b)) return false;
  return a.kind != variable_kind::parameter || (a.function == b.function && a.function_line == b.function_line);
}

struct edit {
  std::size_t at, size;
  std::string text;
};

// Where an offset of the text before the edits stands after them.
std::size_t moved(const std::vector<edit>& edits, std::size_t offset) {
  std::size_t to = offset;
  for (const edit& x : edits)
    if (x.at + x.size <= offset) to = to + x.text.size() - x.size;
  return to;
}

// Each variable as the set of places that name it.
using partition = std::vector<std::vector<std::size_t>>;

partition places_of(const std::vector<program_variable>& vars, const line_index& lines,
                    const std::vector<edit>* edits) {
  partition p;
  for (const program_variable& v : vars) {
    std::vector<std::size_t>& set = p.emplace_back();
    for (const check::variable_occurrence& o : v.occurrences) {
      std::size_t at = lines.start(o.place.line - 1) + o.place.offset;
      set.push_back(edits ? moved(*edits, at) : at);
    }
    std::sort(set.begin(), set.end());
  }
  std::sort(p.begin(), p.end());
  return p;
}

int conversion_errors(std::string_view text, const check::check_settings& how) {
  settings s = check::conversion_settings(how);
  int errors = 0;
  line_observer count;
  count.on_line_error = [&](const message&) { ++errors; };
  if (!convert(text, s, {}, count).ok) ++errors;
  return errors;
}

// The first line the analysis cannot follow to its end and that holds the
// name's letters: a line the checker refuses (the names behind its error
// are unknown) or one quorvane cannot convert.  0 when there is none.
int unfollowed_line(const document& d, const std::string& name) {
  std::string letters;
  for (char c : name)
    if (c != '$') letters += c;
  auto holds = [&](std::string_view text) {
    std::string s;
    for (char c : text)
      if (c != ' ' && c != '\t') s += lower(c);
    return s.find(letters) != std::string::npos;
  };
  settings s;
  s.form = output_form::raw;
  s.labels = d.facts.how.labels;
  s.label_start = d.facts.how.label_start;
  s.label_step = d.facts.how.label_step;
  int found = 0;
  line_observer lines;
  lines.on_line = [&](const line_report& r) {
    if (found == 0 && !r.pieces.empty() && holds(r.text) && !check::check_body(r.body, d.facts.how.basic).ok)
      found = r.pieces.front().line;
  };
  lines.on_line_error = [&](const message& m) {
    if (found == 0 && m.line > 0 && m.line <= d.lines.lines() && holds(d.lines.text_of(d.text, m.line - 1)))
      found = m.line;
  };
  convert(d.text, s, {}, lines);
  return found;
}

// The renamed text must name the same variables at the same places.
void check_renamed(const document& d, const std::vector<edit>& edits, const std::string& name) {
  std::string renamed = d.text;
  for (auto it = edits.rbegin(); it != edits.rend(); ++it) renamed.replace(it->at, it->size, it->text);
  if (conversion_errors(renamed, d.facts.how) > conversion_errors(d.text, d.facts.how))
    refuse("the program would not convert with " + name + " in it");
  std::vector<program_variable> after = check::program_variables(renamed, d.facts.how);
  if (places_of(after, line_index(renamed), nullptr) == places_of(d.facts.variables, d.lines, &edits)) return;
  refuse(name +
         " would not name the same variable at every place: it would be taken apart or read as another "
         "variable of the program");
}

}  // namespace

json prepare_variable_rename(const document& d, const variable_here& v, encoding e) {
  return {{"range", d.range(v.at, v.at + v.size, e)}, {"placeholder", d.text.substr(v.at, v.size)}};
}

json rename_variable(const document& d, const variable_here& here, const std::string& name, encoding e) {
  const program_variable& v = *here.variable;
  if (int line = unfollowed_line(d, v.name))
    refuse("line " + std::to_string(line) + " has an error, and the names behind it are not known: correct it first");
  std::string letters = letters_of(v, name);
  std::string spectrum = folded(v, letters);
  for (const program_variable& other : d.facts.variables)
    if (&other != &v && same_names(other, v) && other.name == spectrum)
      refuse("there is a " + check::kind_name(other) + " " + other.shown() + " already");
  std::string text = written(v, letters);
  std::vector<edit> edits;
  for (const check::variable_occurrence& o : v.occurrences) {
    // The saved-variable comments show the name as the Spectrum keeps it.
    bool comment = o.role == check::variable_role::saved;
    edits.push_back({offset_of(d, o.place), o.place.size, comment ? spectrum : text});
  }
  std::sort(edits.begin(), edits.end(), [](const edit& a, const edit& b) { return a.at < b.at; });
  check_renamed(d, edits, spectrum);
  json changes = json::array();
  for (const edit& x : edits) changes.push_back({{"range", d.range(x.at, x.at + x.size, e)}, {"newText", x.text}});
  return {{"changes", {{d.uri, changes}}}};
}

}  // namespace quorvane::lsp
