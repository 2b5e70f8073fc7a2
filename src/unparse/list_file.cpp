// The public door to the lister's engine: the file read as a tape or an
// image, its first program listed, every failure returned, never thrown.
#include <sstream>
#include <vector>

#include "core/diag.h"
#include "quorvane/list.h"
#include "unparse/listing.h"
#include "unparse/programs_on_tape.h"

namespace quorvane::list {

listed list_file(std::span<const unsigned char> file, const std::string& name) {
  listed out;
  std::ostringstream notes;
  try {
    tape t = read_tape(std::vector<unsigned char>(file.begin(), file.end()), name, false, notes);
    const program& p = t.programs.front();
    if (!p.fault.empty()) {
      out.error = p.fault;
      return out;
    }
    notes << p.note;
    listing l = list_program(p, t.form, notes, false);
    out.ok = true;
    out.text = std::move(l.text);
    out.exact = l.exact;
  } catch (const fatal_error& e) {
    out.error = e.what();
  }
  out.notes = notes.str();
  return out;
}

}  // namespace quorvane::list
