/*
 * Runs a listing on the emulated Spectrum: the ROM is loaded, the listing made into a tape, and
 * the machine run with a limit on its frames. Failures come back as an outcome with a text and a
 * status, not as exceptions, so the caller has one form to show. The status tells a listing that
 * does not convert from a run that could not be tried.
 */
#include "lsp/run_program.h"

#include <cstdlib>
#include <exception>

#include "core/diag.h"
#include "io/files.h"
#include "io/messages.h"
#include "quorvane/spectrum.h"
#include "spectrum/program_file.h"

#ifndef QUORVANE_DEFAULT_ROM
#define QUORVANE_DEFAULT_ROM "/usr/share/spectrum-roms/opense.rom"
#endif

namespace quorvane::lsp {

namespace {

constexpr std::size_t rom_size = 16384;

struct cannot_run {
  std::string why;
};

std::vector<unsigned char> read_rom() {
  const char* env = std::getenv("QUORVANE_ROM");
  // A variable that is set but empty counts as unset.
  std::string name = env && *env ? env : QUORVANE_DEFAULT_ROM;
  std::FILE* f = io::open_read(name, nullptr);
  if (!f) throw cannot_run{"ROM " + name + ": cannot be read"};
  std::vector<unsigned char> rom;
  int error = io::read_all(f, rom, rom_size);
  // Closed before the checks below, so that their throw does not leave the file open.
  io::close_read(f, nullptr);
  if (error || rom.size() != rom_size) throw cannot_run{"ROM " + name + ": not a 16384-byte ROM image"};
  return rom;
}

// quorvane's own error at its place, as quorvane-run reports a listing
// that does not convert.
std::string conversion_failure(const fatal_error& e, const std::string& name) {
  // An error of code other is given by its what(); one with a line gets its place, with column 1
  // when none is known; the rest name just the file.
  const message& m = e.msg;
  std::string text = m.code == message_code::other ? e.what()
                     : m.line > 0 ? io::about_place(name, m.line, m.column > 0 ? m.column : 1, "error", m.text)
                                  : io::about_file("quorvane-run", name, m.text);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

json run_commands() { return {"quorvane.run"}; }

run_outcome run_listing(std::string_view text, const std::string& name, unsigned long frames) {
  try {
    std::vector<unsigned char> rom = read_rom();
    spectrum::tape_to_load tape;
    // The inner try covers the conversion alone, so that only its fatal_error is blamed on the
    // listing.
    try {
      tape = spectrum::tape_of({text.begin(), text.end()}, name, {}, {});
    } catch (const fatal_error& e) {
      return {conversion_failure(e, name), io::input_at_fault};
    }
    spectrum::emulator_settings how;
    how.frames = frames;
    spectrum::emulator machine(rom, tape.bytes, name, how);
    spectrum::ending end = machine.run();
    // cannot_run is no std::exception, so it needs its own handler below.
    return {spectrum::describe(end), spectrum::exit_status(end)};
  } catch (const cannot_run& e) {
    return {e.why, io::not_tried};
  } catch (const std::exception& e) {
    return {e.what(), io::not_tried};
  }
}

}  // namespace quorvane::lsp
