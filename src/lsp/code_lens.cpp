// Code lenses: on every line that jumps reach, how many do (constant
// jumps and label references alike); on the first line of the program,
// "Run", which runs it on the headless Spectrum (workspace/executeCommand
// "quorvane.run" with the document's URI).
#include <map>

#include "lsp/capabilities.h"
#include "lsp/run_program.h"

namespace quorvane::lsp {

namespace {

json lens(const document& d, const program_line& l, json command, encoding e) {
  std::size_t head_end = l.head_size > 0 ? l.head + l.head_size : l.start;
  return {{"range", d.range(l.start, head_end, e)}, {"command", std::move(command)}};
}

std::string jumps_title(int n) { return std::to_string(n) + (n == 1 ? " jump" : " jumps"); }

}  // namespace

json code_lenses(const document& d, const json&, encoding e) {
  const analysis& a = d.facts;
  json lenses = json::array();
  if (!a.lines.empty() && !run_commands().empty())
    lenses.push_back(
        lens(d, a.lines.front(), {{"title", "Run"}, {"command", "quorvane.run"}, {"arguments", {d.uri}}}, e));
  std::map<const program_line*, int> reached;
  for (const line_target& g : a.targets) {
    int number = g.label >= 0 ? a.labels[static_cast<std::size_t>(g.label)].line : g.number;
    if (const program_line* l = a.line_reached(number)) ++reached[l];
  }
  for (const program_line& l : a.lines)
    if (auto it = reached.find(&l); it != reached.end())
      lenses.push_back(lens(d, l, {{"title", jumps_title(it->second)}, {"command", ""}}, e));
  return lenses;
}

}  // namespace quorvane::lsp
