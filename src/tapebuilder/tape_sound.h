// A tape as the sound a cassette recorder plays: what a real Spectrum
// loads from a sound card or a phone through its EAR socket.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace quorvane::tapebuilder {

/// The tape (TAP or TZX bytes) played through libspectrum, with the ROM's
/// timings for standard blocks and every pause kept, as a WAV file's
/// bytes.  Fails naming `file`.
std::vector<unsigned char> tape_sound(std::span<const unsigned char> tape, const std::string& file);

}  // namespace quorvane::tapebuilder
