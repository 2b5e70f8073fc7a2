// Listing one line: the body of a stored BASIC line becomes text that
// quorvane turns back into exactly the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::list {

class line_walker;

// How much of a line is written as escapes.  The lister tries the plainest
// form first and falls back to a more escaped one when a form does not
// convert back to the same body.
enum class escape_level {
  plain,    // keywords, names, numbers and strings as typed
  letters,  // in addition every letter of the code part as \{n}
  all,      // every byte as \{n}: always converts back, but unreadable
};

// A change that a readable listing makes to a body: length bytes from at
// become bytes.
struct body_edit {
  std::size_t at = 0, length = 0;
  std::vector<unsigned char> bytes;
};

// What listing a line found out, beside its text.
struct line_facts {
  bool hidden_number_differs = false;  // a 5-byte form far from what its digits say, kept
  std::string differing_number;        // the digits of the first such number
  int rounded_numbers = 0;             // forms within the ROM's rounding of their digits
  int hidden_values = 0;               // readable: numbers shown by the value of their form
  // readable: each number whose listed text gives other bytes than the
  // body holds (quorvane's exact rounding, a hidden value, a form that the
  // ROM put behind spaces or colour codes), with the bytes it gives
  std::vector<body_edit> edits;
};

struct listed_line : line_facts {
  std::string text;  // the line's text, behind "NUMBER "
};

/// Lists line bodies one after the other, keeping its buffers between them.
class line_lister {
 public:
  line_lister();
  ~line_lister();
  line_lister(const line_lister&) = delete;
  line_lister& operator=(const line_lister&) = delete;

  /// As list_body, with the text left in the lister (text()); both stay
  /// valid until the next call.  A listing copies each text once, into
  /// itself.
  const line_facts& list(std::span<const unsigned char> body, escape_level level, bool readable = false);

  /// The text of the line listed last.
  std::string_view text() const;

 private:
  std::unique_ptr<line_walker> walker_;
};

/// Lists one line body, its final ENTER (0x0D) left off.  A number whose
/// form is the ROM's own rounding of its digits keeps that form through
/// escapes, unless readable is set: then its digits stand alone and the
/// form will be quorvane's exact rounding (counted in rounded_numbers
/// either way).  Readable also lists a number whose form holds another
/// value than its digits as that value, and a number whose form the ROM
/// put behind spaces or colour codes as its digits alone: no number is
/// escaped.
listed_line list_body(std::span<const unsigned char> body, escape_level level, bool readable = false);

}  // namespace quorvane::list
