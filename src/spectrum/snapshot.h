// The machine's state written as a snapshot by libspectrum.
#pragma once

#include <span>
#include <string>

#include "spectrum/machine.h"

namespace quorvane::spectrum {

/// The snapshot file, in the form its name's ending asks for (.z80, .sna,
/// .szx).  The ROM goes into the file where the form holds one (SZX) and
/// the ROM is not the Sinclair one; `note` gets a warning when the form
/// loses what matters.  A fatal_error for an ending libspectrum cannot
/// write.
std::string snapshot_file(const machine& m, std::span<const unsigned char> rom, const std::string& name,
                          std::string& note);

}  // namespace quorvane::spectrum
