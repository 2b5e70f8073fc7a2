// The tokens of one translated line, read off its stored body and the
// origin of each body byte: keywords where the tokeniser put a token,
// numbers where the encoder wrote a hidden form, strings and escapes as
// the encoder saw them.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "lsp/analysis.h"
#include "quorvane/quorvane.h"

namespace quorvane::lsp {

/// Offsets in the logical line become document offsets through this.
using offset_map = std::function<std::size_t(std::size_t)>;

/// Appends the tokens of the line's statements (behind its number or label)
/// to out, and the constant jumps and label references to targets.
void line_tokens(const line_report& r, const offset_map& to_document, const std::vector<label_definition>& labels,
                 std::vector<token>& out, std::vector<line_target>& targets);

/// Does the keyword take a line as its constant operand?  GO TO, GO SUB,
/// RESTORE, RUN, LIST, LLIST, and the LINE of SAVE ... LINE.
bool names_a_line(unsigned char code);

/// The length of the escape whose backslash is text[at].
std::size_t escape_length(std::string_view text, std::size_t at);

/// The length of the keyword with this code typed at text[at], in any case.
std::size_t keyword_length(std::string_view text, std::size_t at, unsigned char code);

}  // namespace quorvane::lsp
