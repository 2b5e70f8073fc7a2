// A tape as sound in a build without libspectrum, which plays tapes:
// refused with the reason.
#include "tapebuilder/failure.h"
#include "tapebuilder/tape_sound.h"

namespace quorvane::tapebuilder {

std::vector<unsigned char> tape_sound(std::span<const unsigned char>, const std::string& file) {
  fail_about(file,
             "this quorvane-tape was built without libspectrum, which plays a tape as sound (install "
             "libspectrum-dev and build again)");
}

}  // namespace quorvane::tapebuilder
