#include "list/run.h"

#include <cstdio>
#include <utility>

#include "core/diag.h"
#include "core/escaped.h"
#include "io/entry.h"
#include "io/messages.h"
#include "list/files.h"
#include "list/options.h"
#include "tape/read_tape.h"
#include "unparse/catalogue.h"
#include "unparse/listing.h"
#include "unparse/notices.h"
#include "unparse/programs_on_tape.h"
#include "unparse/text.h"

namespace quorvane::list {
namespace {

namespace qt = quorvane::tape;

constexpr char program_name[] = "quorvane-list";

// Says each notice of the engine about the input as every companion says
// things about a file: "quorvane-list: FILE: warning: TEXT".
notice_sink reporter(const std::string& input, std::FILE* err) {
  return [&input, err](const notice& n) {
    std::fputs(io::about_file(program_name, input, std::string(severity_word(n.kind)) + ": " + n.text).c_str(), err);
  };
}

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
    throw unlistable("no program named \"" + escaped(o.program_name, kept_bytes::ascii) +
                     "\" on the tape, which holds " + names_of(t));
  }
  int n = o.program_number ? o.program_number : 1;
  if (n > static_cast<int>(t.programs.size()))
    throw unlistable(text("no program %d on the tape, which holds %zu", n, t.programs.size()));
  return t.programs[static_cast<std::size_t>(n - 1)];
}

struct result {
  std::string text;
  bool exact = true;
};

void list_one(const program& p, tape_form form, bool readable, result& r, const notice_sink& notes) {
  if (!p.note.empty()) notes({severity::note, p.note});
  listing l = list_program(p, form, notes, readable);
  if (r.text.empty())
    r.text = std::move(l.text);  // the usual one program: no copy of its listing
  else
    r.text += l.text;
  if (!l.exact) r.exact = false;
}

// Every program, one listing after the other.  A damaged one is left out
// with a warning, and the others are still listed.
void list_every(const tape& t, bool readable, result& r, const notice_sink& notes) {
  bool any = false;
  for (const program& p : t.programs) {
    if (!p.fault.empty()) {
      notes({severity::warning,
             text("block %d: %s; program %d is not listed", p.fault_block, p.fault.c_str(), p.number)});
      r.exact = false;
      continue;
    }
    if (any) r.text += "\n";
    list_one(p, t.form, readable, r, notes);
    any = true;
  }
  if (!any) throw unlistable("no program of the tape can be listed");
}

int catalogue_run(const options& o, const std::vector<unsigned char>& bytes, const io::program_io& io,
                  const notice_sink& notes) {
  std::optional<qt::image_form> form = qt::form_of(bytes);
  if (!form) throw unlistable("is not a TAP or TZX tape, so it has no catalogue");
  qt::tape_image t = qt::read_tape(bytes, *form);
  write_output(o.output, catalogue(t), io);
  if (!t.error.empty()) notes({severity::warning, t.error + "; the catalogue ends with the block before"});
  return io::done;
}

int list_input(const options& o, io::program_io& io, const notice_sink& notes) {
  std::vector<unsigned char> bytes = read_input(o.input, io);
  io.refuse_over_input(o.output);
  if (o.catalogue) return catalogue_run(o, bytes, io, notes);
  tape t = read_tape(bytes, o.force_raw, notes);
  result r;
  if (o.every) {
    list_every(t, o.readable, r, notes);
  } else {
    const program& p = choose(t, o);
    if (t.programs.size() > 1)
      notes({severity::note, text("the tape holds %zu programs; listing number %d", t.programs.size(), p.number)});
    if (!p.fault.empty()) throw unlistable(text("block %d: %s", p.fault_block, p.fault.c_str()));
    list_one(p, t.form, o.readable, r, notes);
  }
  write_output(o.output, r.text, io);
  // A listing that does not rebuild exactly has said so in warnings.
  return r.exact || !o.exact ? io::done : io::input_at_fault;
}

// What cannot be listed is said of the input file.
int list_run(const options& o, io::program_io& io) {
  try {
    return list_input(o, io, reporter(o.input, io.err));
  } catch (const unlistable& e) {
    std::fputs(io::about_file(program_name, o.input, e.words).c_str(), io.err);
    return io::input_at_fault;
  }
}

}  // namespace

int run(io::program_args args, io::program_io& io) {
  return io::entered(io, program_name, [&]() -> int {
    if (io::answer_standard_options(args, io.program, usage(), io, option_table)) return io::done;
    return list_run(parse_options(args), io);
  });
}

}  // namespace quorvane::list
