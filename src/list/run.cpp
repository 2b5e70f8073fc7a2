#include "list/run.h"

#include <cstdio>
#include <ostream>
#include <utility>

#include "unparse/catalogue.h"
#include "core/diag.h"
#include "unparse/text.h"
#include "io/messages.h"
#include "list/files.h"
#include "unparse/listing.h"
#include "list/options.h"
#include "unparse/programs_on_tape.h"
#include "tape/read_tape.h"

namespace quorvane::list {
namespace {

namespace qt = quorvane::tape;

// The names of the programs, for a message about a name that is not there.
std::string names_of(const tape& t) {
  std::string names;
  for (const program& p : t.programs) names += (names.empty() ? "\"" : ", \"") + shown_name(p.name) + "\"";
  return names;
}

const program& choose(const tape& t, const options& o) {
  if (o.by_name) {
    for (const program& p : t.programs) {
      std::string shown = quorvane::tape::trimmed_name(p.name);
      if (shown == o.program_name || p.name == o.program_name) return p;
    }
    fatal("no program named \"%s\" on the tape, which holds %s\n", o.program_name.c_str(), names_of(t).c_str());
  }
  int n = o.program_number ? o.program_number : 1;
  if (n > static_cast<int>(t.programs.size()))
    fatal("no program %d on the tape, which holds %zu\n", n, t.programs.size());
  return t.programs[static_cast<std::size_t>(n - 1)];
}

struct result {
  std::string text;
  bool exact = true;
};

void list_one(const program& p, tape_form form, bool readable, result& r, std::ostream& err) {
  err << p.note;
  listing l = list_program(p, form, err, readable);
  if (r.text.empty())
    r.text = std::move(l.text);  // the usual one program: no copy of its listing
  else
    r.text += l.text;
  if (!l.exact) r.exact = false;
}

// Every program, one listing after the other.  A damaged one is left out
// with a warning, and the others are still listed.
void list_every(const tape& t, bool readable, result& r, std::ostream& err) {
  bool any = false;
  for (const program& p : t.programs) {
    if (!p.fault.empty()) {
      err << "block " << p.fault_block << ": warning: " << p.fault << "; program " << p.number << " is not listed\n";
      r.exact = false;
      continue;
    }
    if (any) r.text += "\n";
    list_one(p, t.form, readable, r, err);
    any = true;
  }
  if (!any) fatal("no program of the tape can be listed\n");
}

int catalogue_run(const options& o, const std::vector<unsigned char>& bytes, const io::program_io& io,
                  std::ostream& err) {
  std::optional<qt::image_form> form = qt::form_of(bytes);
  if (!form) fatal("%s is not a TAP or TZX tape, so it has no catalogue\n", shown_file(o.input).c_str());
  qt::tape_image t = qt::read_tape(bytes, *form);
  write_output(o.output, catalogue(t), io);
  if (!t.error.empty()) err << "warning: " << t.error << "; the catalogue ends with the block before\n";
  return io::done;
}

int list_run(const options& o, io::program_io& io) {
  io::file_ostream err(io.err);
  std::vector<unsigned char> bytes = read_input(o.input, io);
  io.refuse_over_input(o.output);
  if (o.catalogue) return catalogue_run(o, bytes, io, err);
  tape t = read_tape(bytes, o.input, o.force_raw, err);
  result r;
  if (o.every) {
    list_every(t, o.readable, r, err);
  } else {
    const program& p = choose(t, o);
    if (t.programs.size() > 1)
      err << "note: the tape holds " << t.programs.size() << " programs; listing number " << p.number << "\n";
    if (!p.fault.empty()) fatal("block %d: %s\n", p.fault_block, p.fault.c_str());
    list_one(p, t.form, o.readable, r, err);
  }
  write_output(o.output, r.text, io);
  // A listing that does not rebuild exactly has said so in warnings.
  return r.exact || !o.exact ? io::done : io::input_at_fault;
}

}  // namespace

int run(io::program_args args, io::program_io& io) {
  io.program = "quorvane-list";
  try {
    if (io::answer_standard_options(args, io.program, usage(), io, option_table)) return io::done;
    return list_run(parse_options(args), io);
  } catch (const io::cannot_try& e) {
    std::fputs(e.what(), io.err);
    return io::not_tried;
  } catch (const fatal_error& e) {
    std::fputs(e.what(), io.err);
    return io::input_at_fault;
  }
}

}  // namespace quorvane::list
