// quorvane-run's emulator on any PROGRAM file: a listing, a program image,
// a tape of any kind libspectrum reads or a snapshot, loaded (or put in the
// machine) and run for a bounded number of frames on OpenSE BASIC, or on
// the ROM a snapshot holds.  The first byte chooses: bit 0 plays every
// block as edges (--real-tape); with bit 1 the bytes up to the first zero
// are keys to type (-k), the rest is the file; bits 2 and 3 its name's
// ending (none, .z80, .sna, .szx), by which libspectrum tells snapshots;
// its four high bits are the frames to run after LOAD "" less one (1 to
// 16: a program loads at once and most endings come within a few frames,
// and a short run lets the fuzzer try hundreds of inputs a second, where
// 60 frames allowed 130).
//
// OpenSE BASIC is booted once, in LLVMFuzzerInitialize, and each run on it
// starts from that boot, as a run on another ROM boots its own: a boot is
// up to as many frames again as the run.
//
// A fatal error (a tape that cannot be read, a listing that does not
// convert, keys that no key types) is a normal end.  A run always ends
// within its frames, and the screen is always read back: 24 rows, 6912
// bytes of screen memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/diag.h"
#include "spectrum/program_file.h"
#include "spectrum/screen.h"
#include "spectrum/session.h"
#include "spectrum/snapshot_in.h"

namespace {

std::vector<unsigned char> rom;
std::optional<quorvane::spectrum::booted_machine> booted;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

// libspectrum's reader of a damaged CSW tape leaves the bytes it took
// unfreed: a leak inside the library, not quorvane's, and not one to stop
// the fuzzer at.
extern "C" const char* __lsan_default_suppressions() { return "leak:libspectrum.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ifstream f("/usr/share/spectrum-roms/opense.rom", std::ios::binary);
  rom.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  check(rom.size() == 16384);
  const std::string listing = "10 REM\n";
  quorvane::spectrum::session s(
      rom, quorvane::spectrum::tape_of({listing.begin(), listing.end()}, "boot", {}, {}).bytes, "boot", {});
  s.run_until({}, 0);
  booted = s.booted();
  check(booted.has_value());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  quorvane::spectrum::run_settings how;
  how.real_tape = data[0] & 1;
  how.frames = 1u + (data[0] >> 4);
  std::size_t at = 1;
  try {
    if (data[0] & 2) {
      std::string keys;
      while (at < size && data[at] != 0) keys += char(data[at++]);
      ++at;
      how.keys = quorvane::spectrum::parse_keys(keys);
    }
    std::vector<unsigned char> file(data + std::min(at, size), data + size);
    const char* names[] = {"fuzz", "fuzz.z80", "fuzz.sna", "fuzz.szx"};
    std::string name = names[data[0] >> 2 & 3];
    quorvane::spectrum::tape_to_load tape = quorvane::spectrum::tape_of(file, name, {}, {});
    std::optional<quorvane::spectrum::session> made;
    if (tape.snapshot) {
      quorvane::spectrum::machine_image image = quorvane::spectrum::read_snapshot(tape.bytes, name);
      made.emplace(image.rom.empty() ? std::span<const unsigned char>(rom) : image.rom, image, how);
      if (image.rom.empty()) made->boot_from(*booted);
    } else {
      made.emplace(rom, tape.bytes, name, how);
      made->boot_from(*booted);
    }
    quorvane::spectrum::session& s = *made;
    quorvane::spectrum::run_result r = s.run();
    check(r.end.frame <= how.frames);
    std::string text = quorvane::spectrum::screen_text(s.state());
    check(std::count(text.begin(), text.end(), '\n') == 24);
    check(quorvane::spectrum::screen_bytes(s.state()).size() == 6912);
  } catch (const quorvane::fatal_error&) {
  } catch (const quorvane::spectrum::rom_not_started&) {  // a snapshot's own ROM that never reaches its editor
  }
  return 0;
}
