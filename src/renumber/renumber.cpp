/*
 * Hands the listing back unchanged with a fixed error text, ignoring the request.
 */
#include "renumber/renumber.h"

namespace quorvane::renumber {

outcome renumber(std::string_view listing, const request&) {
  outcome out;
  out.text = std::string(listing);
  out.error = "renumbering is not built yet\n";
  return out;
}

}  // namespace quorvane::renumber
