// Which variable a place of the document names.
#include "lsp/variables.h"

namespace quorvane::lsp {

// A place counts its lines from 1 and the line index counts from 0, hence the minus one.
std::size_t offset_of(const document& d, const check::text_place& p) { return d.lines.start(p.line - 1) + p.offset; }

std::optional<variable_here> variable_at(const document& d, std::size_t offset) {
  for (const check::program_variable& v : d.facts.variables)
    for (const check::variable_occurrence& o : v.occurrences) {
      std::size_t at = offset_of(d, o.place);
      // Both ends count, so an offset just behind the name still finds it: a name of 3 bytes at 10
      // matches 10 to 13.
      if (at <= offset && offset <= at + o.place.size) return variable_here{&v, &o, at, o.place.size};
    }
  return std::nullopt;
}

}  // namespace quorvane::lsp
