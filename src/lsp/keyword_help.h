// What a keyword is for, in one line of syntax and one sentence.
#pragma once

#include <string_view>

namespace quorvane::lsp {

struct keyword_help {
  unsigned char code;
  std::string_view syntax;
  std::string_view meaning;
};

/// The help for a token code, or nullptr for none.
const keyword_help* help_for(unsigned char code);

}  // namespace quorvane::lsp
