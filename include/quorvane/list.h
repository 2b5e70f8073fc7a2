// Listing: a program as the Spectrum stores it, on a TAP or TZX tape or as
// a raw program image, back to a listing in quorvane's input form, which
// quorvane converts into the same program again.  quorvane-list and
// quorvane-tape's -x both stand on it.
#pragma once

#include <span>
#include <string>

namespace quorvane::list {

struct listed {
  bool ok = false;
  std::string error;  // why there is no listing, when not ok: "NAME: TEXT", a line
  std::string text;   // the listing, with the options line that rebuilds the tape first
  bool exact = true;  // the listing converts back into the program byte for byte
  std::string notes;  // what the listing loses (warnings) or keeps through escapes (notes), a line
                      // each: "NAME: warning: TEXT", "NAME: note: line 10: TEXT"
};

/// The first BASIC program of the file (a TAP or TZX tape, else a raw
/// program image), listed; `name` is the file's name in the notes.
listed list_file(std::span<const unsigned char> file, const std::string& name);

}  // namespace quorvane::list
