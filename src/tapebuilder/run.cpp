#include "tapebuilder/run.h"

#include <cstdio>
#include <filesystem>

#include "tapebuilder/build.h"
#include "tapebuilder/extract.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/options.h"

namespace quorvane::tapebuilder {

int run(int argc, char* const argv[], std::ostream& err) {
  warning_sink warn = [&](const message& m) { err << m.text; };
  try {
    options o = parse_options(argc, argv);
    if (o.help) {
      std::fputs(usage(), stdout);
      return 0;
    }
    if (o.extract) {
      extraction x = extract_tape(o.tape, o.dir, o.force, warn);
      std::string script = rebuild_script(x.words, o.tape);
      write_file((std::filesystem::path(o.dir) / "rebuild.sh").string(), {script.begin(), script.end()});
      return x.exact ? 0 : 2;
    }
    std::vector<unsigned char> tape = build_tape(o, warn);
    write_file(output_name(o), tape);
    return 0;
  } catch (const fatal_error& e) {
    err << e.what();
    return 1;
  }
}

}  // namespace quorvane::tapebuilder
