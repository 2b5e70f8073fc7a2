// Names put into one-line messages: a byte that would break the line or
// print as something else is written as \{n}, its value in decimal.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

/// Which bytes stand for themselves.
enum class kept_bytes {
  ascii,             // printable ASCII alone: a name in the Spectrum's characters (a tape name)
  all_but_controls,  // all but the controls and DEL: a name on the host, whose UTF-8 letters print as they are
};

/// text with every byte that kept does not keep as \{n}.
std::string escaped(std::string_view text, kept_bytes kept);

}  // namespace quorvane
