// quorvane-renumber's library on any listing.  Three bytes choose the
// request: the first its mode (0 renumber, 1 --to-labels, 2 --to-numbers,
// taken modulo 3; the next bit gives --to-numbers the numbers of the
// other two bytes, and the bit above it makes renumbering a move), the second the first new number (times 39), the
// third the step (1 to 100); the rest is the listing.  A refusal is a normal outcome; a crash, a sanitizer report or a
// broken promise is a finding: what is written converts, renumbering it again changes nothing, and a labels-mode
// listing written with its own numbers stores the same program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "quorvane/quorvane.h"
#include "quorvane/renumber.h"

using namespace quorvane;

namespace {

void require(bool promise) {
  if (!promise) std::abort();
}

conversion converted(std::string_view listing, bool labels, int start = 10, int step = 2) {
  settings how;
  how.form = output_form::raw;
  how.labels = labels;
  how.label_start = start;
  how.label_step = step;
  return convert(listing, how);
}

void check_outcome(const renumber::outcome& out, std::string_view listing) {
  if (!out.ok) {
    require(!out.error.empty() && out.error.back() == '\n' && out.text.empty());
    return;
  }
  int lines = 1;
  for (char c : listing) lines += c == '\n';
  for (const renumber::note& n : out.notes) require(n.line >= 0 && n.line <= lines && !n.text.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  renumber::request how;
  how.how = static_cast<renumber::mode>(data[0] % 3);
  how.new_numbers = data[0] / 3 % 2;
  how.start = data[1] * 39;
  how.step = 1 + data[2] % 100;
  if (how.how == renumber::mode::renumber && data[0] / 6 % 2) {
    // Lines moved: from the first number on, as many numbers as the step,
    // before the line the step's byte names too.
    how.how = renumber::mode::move;
    how.first = how.start;
    how.last = how.start + how.step;
    how.to = data[2] * 39;
  }
  std::string_view listing(reinterpret_cast<const char*>(data + 3), size - 3);
  how.listing = renumber::listing_settings(listing);
  renumber::outcome out = renumber::renumber(listing, how);
  check_outcome(out, listing);
  if (!out.ok) return 0;
  switch (how.how) {
    case renumber::mode::renumber:
      require(converted(out.text, false).ok);
      require(renumber::renumber(out.text, how).text == out.text);
      break;
    case renumber::mode::move:
      // A labels-mode listing moved is one still, numbered as it says.
      require(converted(out.text, how.listing.labels, how.listing.label_start, how.listing.label_step).ok);
      break;
    case renumber::mode::to_labels:
      require(converted(out.text, true, 0, 1).ok);
      break;
    case renumber::mode::to_numbers: {
      require(converted(out.text, false).ok);
      if (how.new_numbers) break;
      conversion before = converted(listing, true, how.listing.label_start, how.listing.label_step);
      require(converted(out.text, false).program == before.program);
      break;
    }
  }
  return 0;
}
