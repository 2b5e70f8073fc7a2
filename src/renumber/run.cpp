#include "renumber/run.h"

#include <cstdio>
#include <string>

#include "core/diag.h"
#include "io/entry.h"
#include "io/messages.h"
#include "renumber/options.h"
#include "quorvane/renumber.h"

namespace quorvane::renumber {
namespace {

constexpr char program[] = "quorvane-renumber";

// "FILE:LINE:COL: warning: TEXT" for a place, as compilers write it for
// editors to find; "quorvane-renumber: FILE: note: TEXT" for the whole listing.
void print_notes(const outcome& out, const std::string& file, std::FILE* err) {
  for (const note& n : out.notes) {
    const char* kind = n.warning ? "warning" : "note";
    std::string said = n.line > 0 ? io::about_place(file, n.line, n.column, kind, n.text)
                                  : io::about_file(program, file, std::string(kind) + ": " + n.text);
    std::fputs(said.c_str(), err);
  }
}

// A refusal: at its place in the listing where it has one.
void print_refusal(const outcome& out, const std::string& file, std::FILE* err) {
  const message& m = out.problem;
  std::string text = m.code == message_code::other ? m.text : out.error;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  std::string said = m.line > 0 && m.code != message_code::other
                         ? io::about_place(file, m.line, m.column > 0 ? m.column : 1, "error", m.text)
                         : io::about_file(program, file, text);
  std::fputs(said.c_str(), err);
}

int renumber_file(const options& o, io::program_io& io) {
  std::vector<unsigned char> bytes = io.read(o.input);
  std::string_view listing(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  outcome out = renumber(listing, request_for(o, listing));
  std::string file = io::shown_name(o.input);
  if (!out.ok) {
    print_refusal(out, file, io.err);
    return io::input_at_fault;
  }
  if (o.in_place)
    io.write_over_input(o.input, out.text);
  else
    io.write(o.output.value_or("-"), out.text);
  print_notes(out, file, io.err);
  return io::done;  // warnings alone leave it done
}

}  // namespace

int run(io::program_args args, io::program_io& io) {
  return io::entered(io, "quorvane-renumber", [&]() -> int {
    // -o -h names a file -h: the options that take the next word say so.
    if (io::answer_standard_options(args, io.program, usage, io, option_table)) return io::done;
    return renumber_file(parse_options(args), io);
  });
}

}  // namespace quorvane::renumber
