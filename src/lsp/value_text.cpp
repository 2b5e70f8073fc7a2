/*
 * Tries 1 to 16 significant digits until one reads back as the same double; otherwise 17 digits
 * always do.
 */
#include "lsp/value_text.h"

#include <cstdio>

namespace quorvane::lsp {

std::string value_text(double v) {
  char s[40];
  std::snprintf(s, sizeof s, "%.17g", v);
  for (int digits = 1; digits < 17; ++digits) {
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.*g", digits, v);
    if (std::stod(shorter) == v) return shorter;
  }
  return s;
}

}  // namespace quorvane::lsp
