// The public door to the lister's engine: the file read as a tape or an
// image, its first program listed, every failure returned, never thrown.
#include <vector>

#include "core/diag.h"
#include "quorvane/list.h"
#include "unparse/listing.h"
#include "unparse/notices.h"
#include "unparse/programs_on_tape.h"

namespace quorvane::list {

listed list_file(std::span<const unsigned char> file, const std::string& name) {
  listed out;
  notice_sink notes = [&](const notice& n) { out.notes += name + ": " + severity_word(n.kind) + ": " + n.text + "\n"; };
  try {
    tape t = read_tape(std::vector<unsigned char>(file.begin(), file.end()), false, notes);
    const program& p = t.programs.front();
    if (!p.fault.empty()) {
      out.error = name + ": block " + std::to_string(p.fault_block) + ": " + p.fault + "\n";
      return out;
    }
    if (!p.note.empty()) notes({severity::note, p.note});
    listing l = list_program(p, t.form, notes, false);
    out.ok = true;
    out.text = std::move(l.text);
    out.exact = l.exact;
  } catch (const unlistable& e) {
    out.error = name + ": " + e.words + "\n";
  } catch (const fatal_error& e) {
    out.error = e.what();
  }
  return out;
}

}  // namespace quorvane::list
