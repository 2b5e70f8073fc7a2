// The tokens of the lines that the converter refused or never reached (a
// line with an error, every line behind a fatal one), so that an editor
// still colours them.
#pragma once

#include <string_view>

#include "lsp/analysis.h"

namespace quorvane::lsp {

/// Adds to a.tokens those of every physical line that is neither empty, a
/// comment, nor part of one of a.lines: the line number (or the label
/// definition is known already), the keywords as quorvane's own
/// tokeniser finds them, strings, escapes, numbers, label references and
/// the comment behind REM.
void add_untranslated_tokens(std::string_view text, const line_index& lines, analysis& a);

}  // namespace quorvane::lsp
