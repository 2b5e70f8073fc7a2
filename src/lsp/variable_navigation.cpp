// Hover, definition, references and highlight of the program's variables.
#include <string>

#include "lsp/capabilities.h"
#include "lsp/variables.h"

namespace quorvane::lsp {

namespace {

using check::variable_kind;
using check::variable_role;

// How a statement gives a variable its value, in words.
std::string giver(variable_role r) {
  switch (r) {
    case variable_role::let:
      return "LET";
    case variable_role::input:
      return "INPUT";
    case variable_role::input_line:
      return "INPUT LINE";
    case variable_role::read:
      return "READ";
    case variable_role::for_loop:
      return "FOR";
    case variable_role::dim:
      return "DIM";
    case variable_role::load_data:
      return "LOAD ... DATA";
    // The roles that are no such statement end here with an empty string; variable_hover words
    // saved, parameter and def_fn itself before it calls this.
    default:
      return "";
  }
}

std::string where(const check::variable_occurrence& o) {
  // The leading space lets the callers append this directly, and an occurrence with a negative
  // line adds nothing to the sentence.
  return o.program_line >= 0 ? " in line " + std::to_string(o.program_line) : "";
}

// The DIMs that make an array, with their bounds as written.
std::string dims_of(const check::program_variable& v) {
  std::string s;
  for (const check::variable_occurrence& o : v.occurrences)
    if (o.role == variable_role::dim) s += (s.empty() ? "" : "; ") + ("`DIM " + v.name + o.bounds + "`") + where(o);
  return s;
}

// What happens where nothing gives the variable a value.
std::string unassigned(const check::program_variable& v) {
  // The texts name the Spectrum's own error reports, P for a function and 2 for a variable.
  if (v.kind == variable_kind::function) return "No DEF FN defines it: calling it stops with P FN without DEF.";
  return "Nothing in the program gives it a value: reading it stops with 2 Variable not found.";
}

json location(const document& d, std::size_t at, std::size_t size, encoding e) {
  return {{"uri", d.uri}, {"range", d.range(at, at + size, e)}};
}

json occurrence_location(const document& d, const check::variable_occurrence& o, encoding e) {
  // The place is turned into an offset in the document first, because location works on offsets
  // and converts to the client's encoding itself.
  return location(d, offset_of(d, o.place), o.place.size, e);
}

}  // namespace

json variable_hover(const document& d, const variable_here& here, encoding e) {
  const check::program_variable& v = *here.variable;
  // The text is built as markdown paragraphs with a blank line between them: the name and kind,
  // the DIMs if there are any, then one sentence on where the value comes from.
  std::string text = "`" + v.shown() + "`: " + check::kind_name(v);
  if (v.kind == variable_kind::parameter && v.function_line >= 0)
    text += " (DEF FN in line " + std::to_string(v.function_line) + ")";
  std::string dims = dims_of(v);
  if (!dims.empty()) text += "\n\n" + dims + ".";
  // The first assignment alone picks the sentence below. When it is a DIM no branch adds one, as
  // the DIMs are already in the text.
  const check::variable_occurrence* first = v.first_assignment();
  if (!first)
    text += "\n\n" + unassigned(v);
  else if (first->role == variable_role::saved)
    text += "\n\nSaved with the program, as the listing's comments show; no statement gives it a value.";
  else if (first->role == variable_role::parameter)
    text += "\n\nGiven its value by each call of FN " + v.function + ".";
  else if (first->role == variable_role::def_fn)
    text += "\n\nDefined by DEF FN" + where(*first) + ".";
  else if (first->role != variable_role::dim)
    text += "\n\nFirst given a value by " + giver(first->role) + where(*first) + ".";
  // The range is that of the word under the cursor, not of the place where the value is given.
  return {{"contents", {{"kind", "markdown"}, {"value", text}}}, {"range", d.range(here.at, here.at + here.size, e)}};
}

json variable_definition(const document& d, const variable_here& here, encoding e) {
  const check::variable_occurrence* first = here.variable->first_assignment();
  // A variable that nothing assigns has no definition to go to, and the answer is a JSON null.
  return first ? occurrence_location(d, *first, e) : json(nullptr);
}

json variable_references(const document& d, const variable_here& here, bool declaration, encoding e) {
  json found = json::array();
  // The first assignment counts as the declaration. It is told apart by its address, not its
  // contents, so the loop must go over the occurrences by reference. Later assignments are listed
  // as references in either case, and with no assignment at all nothing is left out.
  const check::variable_occurrence* first = here.variable->first_assignment();
  for (const check::variable_occurrence& o : here.variable->occurrences)
    if (declaration || &o != first) found.push_back(occurrence_location(d, o, e));
  return found;
}

json document_highlight(const document& d, const json& params, encoding e) {
  // Unlike the functions above, this one gets the raw request and has to find the variable itself;
  // a position on no variable answers null.
  std::optional<variable_here> here = variable_at(d, position_param(d, params, e));
  if (!here) return nullptr;
  // The protocol's numbers for read and write highlights, sent to the client as they are.
  enum { read_kind = 2, write_kind = 3 };
  json found = json::array();
  for (const check::variable_occurrence& o : here->variable->occurrences) {
    std::size_t at = offset_of(d, o.place);
    found.push_back(
        {{"range", d.range(at, at + o.place.size, e)}, {"kind", check::gives_value(o.role) ? write_kind : read_kind}});
  }
  return found;
}

}  // namespace quorvane::lsp
