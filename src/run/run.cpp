#include "run/run.h"

#include <cinttypes>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/diag.h"
#include "io/files.h"
#include "io/messages.h"
#include "listing/variables_text.h"
#include "run/options.h"
#include "run/statement_files.h"
#include "spectrum/edit_line.h"
#include "spectrum/program_file.h"
#include "spectrum/screen.h"
#include "spectrum/session.h"
#include "spectrum/snapshot.h"
#include "spectrum/snapshot_in.h"
#include "spectrum/statement_tally.h"
#include "spectrum/system_vars.h"

#ifndef QUORVANE_DEFAULT_ROM
#define QUORVANE_DEFAULT_ROM "/usr/share/spectrum-roms/opense.rom"
#endif

namespace quorvane::run {

using namespace spectrum;
namespace {

constexpr const char* no_rom =
    "quorvane-run: no ROM to run on: install the free OpenSE BASIC ROM (apt-get install opense-basic),\n"
    "or name a 16K ROM image with --rom FILE or in QUORVANE_ROM\n";

struct rom_image {
  std::string name;
  std::vector<unsigned char> bytes;
};

rom_image read_rom(const options& o, io::program_io& io) {
  std::string name;
  if (o.rom) {
    name = *o.rom;
  } else if (const char* env = std::getenv("QUORVANE_ROM"); env && *env) {
    name = env;
  } else {
    name = QUORVANE_DEFAULT_ROM;
    std::FILE* f = io.open(name);
    if (!f) throw fatal_error(no_rom);
    io::close_read(f, io.in);
  }
  rom_image rom{name, {}};
  try {
    rom.bytes = io.read(name, 16384);
  } catch (const io::cannot_try& e) {
    // Said of the ROM: "quorvane-run: ROM NAME: reason".
    if (!e.names_file) throw;
    throw fatal_error(io::about_file(io.program, "ROM " + e.file, e.text));
  }
  if (rom.bytes.size() != 16384)
    throw fatal_error("quorvane-run: ROM " + name + ": " + std::to_string(rom.bytes.size()) +
                      " bytes, not the 16384 of a 16K ROM image\n");
  return rom;
}

// The variables area, from VARS up to the edit line.
std::string variables(const machine& m) {
  listing::decoded_variables d = listing::decode_variables(variables_bytes(m));
  std::string out;
  for (const auto& line : d.lines) out += line + "\n";
  if (!d.fault.empty()) out += "# " + d.fault + "\n";
  return out;
}

// The statements that ran, for --coverage and --profile; the file by the
// path that lcov's tools find it at.
void write_statement_files(const options& o, const machine& m, const statement_tally& tally, const tape_to_load& tape,
                           io::program_io& io) {
  if (o.coverage.empty() && o.profile.empty()) return;
  std::error_code failed;
  std::filesystem::path where =
      o.program == "-" ? std::filesystem::path(o.program) : std::filesystem::absolute(o.program, failed);
  program_source src{where.lexically_normal().string(), tape.source};
  std::vector<statement_stats> ran = tally.statements();
  if (!o.coverage.empty()) io.write(o.coverage, lcov_tracefile(src, m, ran));
  if (!o.profile.empty()) io.write(o.profile, profile_table(src, ran));
}

// Where --save-to puts what the program saved.
std::string saved_tape(const options& o) { return (std::filesystem::path(o.save_to) / "saved.tap").string(); }

// Every file the run writes.  Each is refused before the machine starts
// when it is one of the files read, so that a refused run writes nothing:
// an output added to the options belongs in this list.
std::vector<std::string> output_files(const options& o) {
  std::vector<std::string> files;
  for (const std::string* name : {&o.scr, &o.png, &o.snapshot, &o.coverage, &o.profile})
    if (!name->empty()) files.push_back(*name);
  if (!o.save_to.empty()) files.push_back(saved_tape(o));
  for (std::string& name : recording_files(o.record, o.png, o.program)) files.push_back(std::move(name));
  return files;
}

void write_outputs(const options& o, const session& s, const rom_image& rom, io::program_io& io) {
  const machine& m = s.state();
  std::string out;
  if (o.text) out += screen_text(m, s.rom_chars());
  if (o.vars) out += variables(m);
  if (!out.empty()) io.write("-", out);
  if (!o.scr.empty()) io.write(o.scr, screen_bytes(m));
  if (!o.png.empty()) io.write(o.png, screen_png(m));
  if (!o.snapshot.empty()) {
    std::string note;
    std::string snap = snapshot_file(m, rom.bytes, o.snapshot, note);
    io.write(o.snapshot, snap);
    std::fputs(note.c_str(), io.err);
  }
}

// The run, or the ROM's refusal: one that never reaches its editor is not
// one to run on.
run_result started(session& s, const rom_image& rom) {
  try {
    return s.run();
  } catch (const rom_not_started& e) {
    throw fatal_error("quorvane-run: ROM " + rom.name + ": " + e.what() + "\n");
  }
}

int run_program(const options& o, io::program_io& io) {
  rom_image rom = read_rom(o, io);
  if (o.verbose) std::fprintf(io.err, "quorvane-run: ROM %s\n", rom.name.c_str());
  warning_sink warn = [&](const message& w) { std::fputs(printed(w).c_str(), io.err); };
  std::vector<unsigned char> file = io.read(o.program, program_file_limit);
  for (const std::string& output : output_files(o)) io.refuse_over_input(output);
  tape_to_load tape;
  std::optional<session> made;
  try {
    tape = tape_of(std::move(file), o.program, o.convert, warn);
    if (tape.snapshot) {
      // A snapshot that holds its ROM runs on it: its RAM is that ROM's.
      machine_image image = read_snapshot(tape.bytes, o.program);
      if (!image.rom.empty()) {
        rom.name = o.program;
        rom.bytes = image.rom;
        if (o.verbose) std::fprintf(io.err, "quorvane-run: the ROM of %s\n", o.program.c_str());
      }
      made.emplace(rom.bytes, image, o.run);
    } else {
      made.emplace(rom.bytes, tape.bytes, o.program, o.run);
    }
  } catch (const fatal_error& e) {
    // A listing that does not convert, a damaged tape or snapshot, a file
    // that is no program at all: the input is at fault.  quorvane's own
    // errors go out at their place in the listing.
    const message& m = e.msg;
    if (m.code == message_code::other)
      std::fputs(e.what(), io.err);
    else if (m.line > 0)
      std::fputs(io::about_place(o.program, m.line, m.column > 0 ? m.column : 1, "error", m.text).c_str(), io.err);
    else
      std::fputs(io::about_file("quorvane-run", o.program, m.text).c_str(), io.err);
    return io::input_at_fault;
  }
  session& s = *made;
  statement_tally tally;
  if (!o.coverage.empty() || !o.profile.empty()) s.observe([&](const statement_start& at) { tally.started(at); });
  if (o.trace)
    s.observe([&](const statement_start& at) {
      std::fprintf(io.err, "%u:%u frame %" PRIu64 "\n", at.line >= command_line ? 0 : at.line, at.statement, at.frame);
    });
  recorder recordings(o.record, o.png, o.program);
  recordings.attach(s);
  run_result r = started(s, rom);
  tally.finish(s.state().now());
  if (!o.quiet) std::fprintf(io.err, "%s\n", describe(r.end).c_str());
  write_outputs(o, s, rom, io);
  write_statement_files(o, s.state(), tally, tape, io);
  if (!o.save_to.empty() && s.saved().blocks() > 0) {
    const auto& t = s.saved().tap();
    io.write(saved_tape(o), std::string_view(reinterpret_cast<const char*>(t.data()), t.size()));
  }
  recordings.write(s.state(), io);
  if (r.load_failure) {
    std::fprintf(io.err, "quorvane-run: %s: %s\n", o.program.c_str(), r.load_failure->c_str());
    return io::input_at_fault;  // a tape that does not load
  }
  return exit_status(r.end);
}

}  // namespace

int run(io::program_args args, io::program_io& io) {
  io.program = "quorvane-run";
  if (io::answer_standard_options(args, "quorvane-run", usage, io, options_with_argument)) return 0;
  try {
    return run_program(parse_options(args), io);
  } catch (const fatal_error& e) {
    std::fputs(e.what(), io.err);
    return 2;
  }
}

}  // namespace quorvane::run
