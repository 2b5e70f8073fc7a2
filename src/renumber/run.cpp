#include "renumber/run.h"

#include <cstdio>
#include <string>

#include "core/diag.h"
#include "io/messages.h"
#include "renumber/options.h"
#include "quorvane/renumber.h"

namespace quorvane::renumber {
namespace {

// "FILE:LINE:COL: warning: TEXT", as compilers write it, for editors to find.
void print_notes(const outcome& out, const std::string& file, std::FILE* err) {
  for (const note& n : out.notes) {
    const char* kind = n.warning ? "warning" : "note";
    if (n.line > 0)
      std::fprintf(err, "%s:%d:%d: %s: %s\n", file.c_str(), n.line, n.column, kind, n.text.c_str());
    else
      std::fprintf(err, "%s: %s: %s\n", file.c_str(), kind, n.text.c_str());
  }
}

int renumber_file(const options& o, io::program_io& io) {
  std::vector<unsigned char> bytes = io.read(o.input);
  std::string_view listing(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  outcome out = renumber(listing, request_for(o, listing));
  if (!out.ok) {
    std::fputs(out.error.c_str(), io.err);
    return io::input_at_fault;
  }
  if (o.in_place)
    io.write_over_input(o.input, out.text);
  else
    io.write(o.output.value_or("-"), out.text);
  print_notes(out, o.input == "-" ? "<stdin>" : o.input, io.err);
  return io::done;  // warnings alone leave it done
}

}  // namespace

int run(io::program_args args, io::program_io& io) {
  io.program = "quorvane-renumber";
  // -o -h names a file -h: the options that take the next word say so.
  if (io::answer_standard_options(args, io.program, usage, io, option_table)) return io::done;
  try {
    return renumber_file(parse_options(args), io);
  } catch (const io::cannot_try& e) {
    std::fputs(e.what(), io.err);
    return io::not_tried;
  } catch (const fatal_error& e) {
    std::fputs(e.what(), io.err);
    return io::input_at_fault;
  }
}

}  // namespace quorvane::renumber
