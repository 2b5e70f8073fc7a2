#include "syntax/memory_fit.h"

#include <optional>
#include <string>

#include "core/memory_map.h"
#include "syntax/constants.h"

namespace quorvane::check {

namespace {

// The highest RAMTOP that CLEAR takes on a 48K Spectrum: the last byte.
constexpr std::size_t highest_ramtop = memory::memory_end - 1;

// The ROM tests the room for a block, a DIM or any new space (TEST-ROOM)
// by STKEND + size + 80 < SP: the calculator stack's end, the room asked
// for and a margin must stay below the machine stack.  RAMTOP holds the
// GO SUB stack's end marker and the error address lies below it, so the
// machine stack starts 3 bytes under RAMTOP.
constexpr std::size_t margin = 80, stack_start = 3;

// LOAD "" typed: the variables' end marker, the edit line (LOAD "", ENTER
// and its end marker) and the two 17-byte headers in the workspace lie
// between the program and STKEND; four words are on the machine stack at
// the test, which asks for the block's length and 4 more.
constexpr std::size_t load_below = 1 + 5 + 2 * 17, load_stack = 8, load_extra = 4;

// RUN typed, then DIM: the variables' end marker and the edit line (RUN,
// ENTER, its end marker) below STKEND; eight words on the machine stack
// for an array of one dimension, one more for each further dimension.
constexpr std::size_t run_below = 1 + 3, dim_stack = 16;

std::size_t under(std::size_t a, std::size_t b) { return a > b ? a - b : 0; }

std::string clear_advice(std::size_t needed_ramtop) {
  if (needed_ramtop > highest_ramtop)
    return "; no CLEAR makes that much room (RAMTOP is at most " + std::to_string(highest_ramtop) + ")";
  return "; CLEAR " + std::to_string(needed_ramtop) + " first makes room, giving up the user-defined graphics above it";
}

}  // namespace

std::size_t largest_load(std::size_t ramtop) {
  // length + load_extra + margin < SP - STKEND
  return under(ramtop - stack_start - load_stack, memory::prog_start + load_below + load_extra + margin + 1);
}

std::size_t largest_with_array(std::size_t ramtop, std::size_t dimensions) {
  std::size_t stack = dim_stack + 2 * (dimensions > 0 ? dimensions - 1 : 0);
  return under(ramtop - stack_start - stack, memory::prog_start + run_below + margin + 1);
}

void memory_fit::on_line(std::span<const unsigned char> body, const verdict& v, const placer& place) {
  for (const array_use& a : v.arrays)
    if (a.what == array_use::kind::dim)
      if (std::optional<array_made> made = array_of(body, a)) arrays_.push_back({std::move(*made), place(a.at)});
}

// The bytes of an array with constant sizes: the letter, the length and the
// count of dimensions, two bytes for each size, then each element, a
// character or a number's five bytes.
std::optional<memory_fit::array_made> memory_fit::array_of(std::span<const unsigned char> body, const array_use& a) {
  bool string = a.name.back() == '$';
  std::size_t elements = 1, dimensions = a.subscripts.size();
  std::string shape = a.name.substr(0, 1) + (string ? "$(" : "(");
  for (const operand& o : a.subscripts) {
    std::optional<constant> c = constant_of(body, o);
    if (!c || c->value < 1 || c->value > 65535) return std::nullopt;
    elements *= static_cast<std::size_t>(whole_number(c->value));
    if (elements > 65535) elements = 65535;  // far past any room: the ROM gives up as soon
    shape += (shape.back() == '(' ? "" : ",") + c->digits;
  }
  return array_made{shape + ")", 4 + 2 * dimensions + elements * (string ? 1 : 5), dimensions};
}

std::vector<diagnostic> memory_fit::warnings(std::size_t program_size) const {
  std::vector<diagnostic> found;
  std::size_t ramtop = memory::ramtop_default;
  if (std::size_t most = largest_load(ramtop); program_size > most) {
    found.push_back({0, 1, severity::warning,
                     "the program takes " + std::to_string(program_size) + " bytes, and at most " +
                         std::to_string(most) + " load below RAMTOP (" + std::to_string(ramtop) +
                         ") with the default settings: LOAD stops with 4 Out of memory" +
                         clear_advice(ramtop + program_size - most),
                     false, message_code::out_of_memory});
    return found;
  }
  for (const auto& [a, place] : arrays_) {
    std::size_t most = largest_with_array(ramtop, a.dimensions);
    if (program_size + a.bytes <= most) continue;
    found.push_back({place.first, place.second, severity::warning,
                     "DIM " + a.shape + " needs " + std::to_string(a.bytes) + " bytes, and beside the program's " +
                         std::to_string(program_size) + " there is room for " +
                         std::to_string(under(most, program_size)) + " below RAMTOP (" + std::to_string(ramtop) +
                         "): the program stops here with 4 Out of memory" +
                         clear_advice(ramtop + program_size + a.bytes - most),
                     false, message_code::out_of_memory});
  }
  return found;
}

}  // namespace quorvane::check
