#include "front/run.h"

#include <cstdio>

#include "core/diag.h"
#include "front/options.h"
#include "io/files.h"

namespace quorvane {

static std::FILE* open_input(const std::string& name, const io::program_io& io) {
  std::FILE* f = io::open_read(name, io.in);
  if (!f) fatal("[Aborted] Couldn't open \"%s\" input file.\n", name.c_str());
  return f;
}

static conversion convert_input(const command_line& cl, const io::program_io& io) {
  std::FILE* in = open_input(cl.infile, io);
  warning_sink to_err = [&io](const message& m) { std::fputs(printed(m).c_str(), io.err); };
  conversion result = convert(in, cl.infile, cl.how, to_err);
  io::close_read(in, io.in);
  if (!result.ok) throw fatal_error(result.error);
  return result;
}

// The output is written only once the whole input has been translated, and
// through a temporary file renamed into place: an error never leaves a
// partly written file behind, and an earlier file of that name survives a
// failed write.
static void write_output(const std::string& name, const std::vector<unsigned char>& bytes, const io::program_io& io) {
  std::string_view tape(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  io::write_result r = name == "-" ? io::write_stream(io.out, tape) : io::replace_file(name, tape);
  if (!r.opened) fatal("Couldn't open output file.\n");
  if (r.error) fatal("Couldn't write output file.\n");
  std::fprintf(io.err, "\"%s\" : Compiled.\n", name.c_str());
}

int run(io::program_args args, io::program_io& io) {
  try {
    command_line cl = parse_options(args, io.out);
    io.refuse_output_over_input(cl.infile, cl.outfile);  // a tape over its own listing
    write_output(cl.outfile, convert_input(cl, io).output, io);
    return 0;
  } catch (const fatal_error& e) {
    std::fputs(e.what(), io.err);
    return 1;
  }
}

}  // namespace quorvane
