// The syntax checker on any line.  The first byte chooses: bit 0 the 128K's
// BASIC, bit 1 the rest taken as a stored body as it stands (any bytes,
// with or without its ENTER) rather than as listing text that quorvane
// translates first.  A refusal is a normal outcome; a crash, a sanitizer
// report or a verdict outside the line is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "syntax/check_line.h"
#include "quorvane/quorvane.h"

using namespace quorvane;

static void check_verdict(std::span<const unsigned char> body, check::machine m) {
  check::verdict v = check::check_body(body, m);
  if (!v.ok && (v.at > body.size() || v.message.empty())) std::abort();
  if (check::typed_offset(body, v.at) > v.at) std::abort();
  for (const check::line_jump& j : v.jumps)
    if (j.at >= body.size() || j.target < 0 || j.target > 65535) std::abort();
  for (const check::variable_use& u : v.variables)
    if (u.at >= body.size() || u.name.empty()) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  check::machine m = (data[0] & 1) ? check::machine::zx128 : check::machine::zx48;
  std::span<const unsigned char> rest(data + 1, size - 1);
  if (data[0] & 2) {
    check_verdict(rest, m);
    return 0;
  }
  translated_line t = translate_line(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()), 10);
  if (t.ok) check_verdict(t.body, m);
  return 0;
}
