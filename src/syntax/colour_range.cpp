#include "syntax/colour_range.h"

#include <iterator>

#include "core/keywords.h"
#include "core/tokens.h"

namespace quorvane::check {

namespace {

// The numbers each colour takes, as the ROM's colour routines test them:
// bit n of taken for the number n.  8 is "transparent" (keep what is on
// the screen) and 9 "contrasting"; BORDER has neither.
struct colour_range {
  unsigned char command;
  unsigned taken;
  const char* words;
};

constexpr colour_range ranges[] = {
    {tok::ink, 0x3FF, "0 to 9"},       {tok::paper, 0x3FF, "0 to 9"},   {tok::flash, 0x103, "0, 1 or 8"},
    {tok::bright, 0x103, "0, 1 or 8"}, {tok::inverse, 0x003, "0 or 1"}, {tok::over, 0x003, "0 or 1"},
    {tok::border, 0x0FF, "0 to 7"},
};

const colour_range* range_of(unsigned char command) {
  for (const colour_range& r : ranges)
    if (r.command == command) return &r;
  return nullptr;
}

}  // namespace

std::vector<line_finding> colour_warnings(std::span<const unsigned char> body, const verdict& v) {
  std::vector<line_finding> found;
  for (const colour_use& use : v.colours) {
    const colour_range* r = range_of(use.command);
    std::optional<constant> c = constant_of(body, use.value);
    if (!r || !c || c->value < 0) continue;
    long n = whole_number(c->value);
    if (n >= 0 && n < 16 && (r->taken >> n & 1) != 0) continue;
    // The number is fetched as one byte first: past 255 that fails.
    const char* report = n > 255 ? "B Integer out of range" : "K Invalid colour";
    std::string name = keyword_name(use.command);
    std::string text = name + " " + c->digits;
    if (c->digits != std::to_string(n)) text += ", which counts as " + std::to_string(n) + ",";
    text += " stops the program with " + std::string(report) + ": " + name + " takes " + r->words;
    found.push_back({c->at, std::move(text), message_code::colour_out_of_range});
  }
  return found;
}

}  // namespace quorvane::check
