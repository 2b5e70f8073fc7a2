#include "check_support.h"

#include "quorvane/quorvane.h"

namespace test {

using namespace quorvane;

// On a refusal by quorvane the verdict returned is an empty one that says nothing about the line,
// so the caller must look at refused first.
static check::verdict checked(std::string_view text, check::machine m, std::string& refused) {
  translated_line t = translate_line(text, 10);
  if (!t.ok) {
    refused = "quorvane: " + printed(t.error);
    return {};
  }
  return check::check_body(t.body, m);
}

std::string verdict_of(std::string_view text, check::machine m) {
  translated_line t = translate_line(text, 10);
  if (!t.ok) return "quorvane: " + printed(t.error);
  check::verdict v = check::check_body(t.body, m);
  if (v.ok) return "ok";
  return "err@" + std::to_string(check::typed_offset(t.body, v.at));
}

std::string message_of(std::string_view text, check::machine m) {
  std::string refused;
  check::verdict v = checked(text, m, refused);
  if (!refused.empty()) return refused;
  return v.ok ? "" : v.message;
}

}  // namespace test
