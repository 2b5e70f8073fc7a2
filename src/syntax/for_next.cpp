/*
 * Finds FOR, NEXT and RETURN statements with no partner anywhere in the program, by comparing what
 * occurs and not by following the flow of control. loop_warnings works on a finished list of
 * variables, while statement_pairs gathers its facts through on_line and should be asked for
 * warnings only after the last line.
 */
#include "syntax/for_next.h"

#include "core/tokens.h"

namespace quorvane::check {

// Each occurrence is judged on its own, so two FORs of one variable with no NEXT give two
// findings. Findings come grouped by variable, and a caller that wants text order must sort them.
std::vector<variable_finding> loop_warnings(const std::vector<program_variable>& variables, bool next, bool for_) {
  std::vector<variable_finding> found;
  for (const program_variable& v : variables) {
    if (v.kind != variable_kind::number) continue;
    auto has = [&v](variable_role role) {
      for (const variable_occurrence& o : v.occurrences)
        if (o.role == role) return true;
      return false;
    };
    bool nexts = has(variable_role::next);
    for (const variable_occurrence& o : v.occurrences) {
      // A FOR variable saved with the program may be gone on to with NEXT.
      if (next && o.role == variable_role::next && !v.loop)
        found.push_back({o.place,
                         "NEXT " + v.name + ", but no FOR in the program sets " + v.name +
                             ": the program stops here with 1 NEXT without FOR (or 2 Variable not found, where " +
                             v.name + " has no value)",
                         message_code::next_without_for});
      if (for_ && o.role == variable_role::for_loop && !nexts)
        found.push_back({o.place, "FOR " + v.name + ", but no NEXT in the program names " + v.name,
                         message_code::for_without_next});
    }
  }
  return found;
}

void statement_pairs::on_line(const verdict& v, const placer& place) {
  for (const statement_use& s : v.statements) {
    // Once raised, the flag stays up. A GO SUB may stand after the RETURN it serves, so places are
    // kept until warnings decides.
    go_sub_ = go_sub_ || s.command == tok::go_sub;
    if (s.command == tok::return_) returns_.push_back(place(s.at));
  }
}

std::vector<diagnostic> statement_pairs::warnings() const {
  std::vector<diagnostic> found;
  if (go_sub_) return found;
  for (const place_in_text& p : returns_)
    found.push_back({p.first, p.second, severity::warning,
                     "RETURN in a program without GO SUB: run, it stops with 7 RETURN without GO SUB", false,
                     message_code::return_without_go_sub});
  return found;
}

}  // namespace quorvane::check
