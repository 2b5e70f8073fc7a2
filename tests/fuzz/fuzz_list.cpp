// A tape or program image through quorvane-list's reading and listing, in
// process.  The first byte chooses: bit 0 reads the file as a raw program
// image (-r), bit 1 lists readably (-R), bit 2 also makes the catalogue
// (-c) of a file that is a tape.  The rest is the file.
//
// A fatal error (no tape, a truncated tape, a damaged program) is a normal
// end.  Every program that can be read is listed, and a listing that
// calls itself exact must convert back into the very program it came
// from: that is the lister's one promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/diag.h"
#include "unparse/catalogue.h"
#include "unparse/listing.h"
#include "unparse/programs_on_tape.h"
#include "quorvane/quorvane.h"
#include "tape/read_tape.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The listing of an exact program gives back the same line records.
void check_rebuilds(const quorvane::list::program& p, const quorvane::list::listing& l) {
  quorvane::settings how;
  how.form = quorvane::output_form::raw;
  quorvane::conversion c = quorvane::convert(l.text, how);
  check(c.ok);
  check(c.program.size() == p.image.size());
  check(std::equal(c.program.begin(), c.program.end(), p.image.begin()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  bool raw = data[0] & 1, readable = data[0] & 2, catalogue = data[0] & 4;
  std::vector<unsigned char> file(data + 1, data + size);
  // Every note and warning is one line of words: a tape name or a byte
  // of the program never breaks it.
  quorvane::list::notice_sink quiet = [](const quorvane::list::notice& n) {
    check(!n.text.empty() && n.text.find('\n') == std::string::npos);
  };

  if (catalogue) {
    if (std::optional<quorvane::tape::image_form> form = quorvane::tape::form_of(file)) {
      std::string table = quorvane::list::catalogue(quorvane::tape::read_tape(file, *form));
      check(!table.empty() && table.back() == '\n');
    }
  }
  try {
    quorvane::list::tape t = quorvane::list::read_tape(file, raw, quiet);
    check(!t.programs.empty());
    for (const quorvane::list::program& p : t.programs) {
      if (!p.fault.empty()) continue;
      quorvane::list::listing l = quorvane::list::list_program(p, t.form, quiet, readable);
      if (l.exact) check_rebuilds(p, l);
    }
  } catch (const quorvane::list::unlistable& e) {
    check(!e.words.empty() && e.words.find('\n') == std::string::npos);
  }
  return 0;
}
