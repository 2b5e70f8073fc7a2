#include "tapebuilder/run.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "io/files.h"
#include "io/entry.h"
#include "io/messages.h"
#include "io/options.h"

#include "tapebuilder/build.h"
#include "tapebuilder/extract.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/options.h"
#include "tapebuilder/part_word.h"
#include "tapebuilder/tape_sound.h"

namespace quorvane::tapebuilder {
namespace {

// Every file a part reads: its own and its variables= file.
void note_part_files(const options& o, io::program_io& io) {
  for (const part_word& p : o.parts) {
    io.note_input(p.file);
    if (std::optional<std::string> variables = part_settings(p).text("variables")) io.note_input(*variables);
  }
}

// -x writes files of names the tape chose into DIR, and with -f over those
// there: the tape itself is not among them.
void refuse_directory_of_tape(const options& o) {
  std::filesystem::path dir = o.dir.empty() ? "." : o.dir;
  std::filesystem::path holder = std::filesystem::path(o.tape).parent_path();
  if (holder.empty()) holder = ".";
  if (o.tape != "-" && io::same_file(holder.string(), dir.string()))
    throw io::cannot_try("quorvane-tape: " + o.dir + ": the directory holds the tape " + o.tape +
                         " itself; -x writes the files of a tape into another directory\n");
}

// Every mistake of the command line is one the job could not be tried with.
options command_line(io::program_args args) {
  try {
    return parse_options(args);
  } catch (const io::cannot_try&) {
    throw;
  } catch (const fatal_error& e) {
    throw io::cannot_try(e.what());
  }
}

}  // namespace

int run(io::program_args args, io::program_io& io) {
  warning_sink warn = [&io](const message& m) { std::fputs(printed(m).c_str(), io.err); };
  return io::entered(io, "quorvane-tape", [&]() -> int {
    if (io::answer_standard_options(args, io.program, usage(), io, option_table)) return io::done;
    options o = command_line(args);
    if (o.extract) {
      refuse_directory_of_tape(o);
      io.note_input(o.tape);
      extraction x = extract_tape(o.tape, o.dir, o.force, warn);
      io.write((std::filesystem::path(o.dir) / "rebuild.sh").string(), rebuild_script(x.words, o.tape));
      return io::done;  // a rebuild that differs has said so in warnings
    }
    note_part_files(o, io);
    io.refuse_over_input(output_name(o));
    std::vector<unsigned char> tape = build_tape(o, warn);
    if (writes_sound(o)) tape = tape_sound(tape, output_name(o));
    io.write(output_name(o), {reinterpret_cast<const char*>(tape.data()), tape.size()});
    return io::done;
  });
}

}  // namespace quorvane::tapebuilder
