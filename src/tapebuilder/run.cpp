#include "tapebuilder/run.h"

#include <cstdio>
#include <filesystem>

#include "tapebuilder/build.h"
#include "tapebuilder/extract.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/options.h"

namespace quorvane::tapebuilder {

int run(io::program_args args, io::program_io& io) {
  warning_sink warn = [&io](const message& m) { std::fputs(printed(m).c_str(), io.err); };
  try {
    options o = parse_options(args);
    if (o.help) return io::answer_help(io, usage());
    if (o.version) return io::answer_version(io, "quorvane-tape");
    if (o.extract) {
      extraction x = extract_tape(o.tape, o.dir, o.force, warn);
      io.write((std::filesystem::path(o.dir) / "rebuild.sh").string(), rebuild_script(x.words, o.tape));
      return x.exact ? 0 : 2;
    }
    std::vector<unsigned char> tape = build_tape(o, warn);
    io.write(output_name(o), {reinterpret_cast<const char*>(tape.data()), tape.size()});
    return 0;
  } catch (const fatal_error& e) {
    std::fputs(e.what(), io.err);
    return 1;
  }
}

}  // namespace quorvane::tapebuilder
