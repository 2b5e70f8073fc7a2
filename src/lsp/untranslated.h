// The tokens of the lines that the converter refused or never reached (a
// line with an error, every line behind a fatal one), so that an editor
// still colours them.
#pragma once

#include <string_view>

#include "lsp/analysis.h"
#include "translate/line_context.h"

namespace quorvane::lsp {

/// Adds to a.tokens those of every physical line that is neither empty, a
/// comment, nor part of one of a.lines: the line number (or the label
/// definition is known already), the keywords as quorvane's own
/// tokeniser finds them, strings, escapes, numbers, label references and
/// the comment behind REM.
void add_untranslated_tokens(std::string_view text, const line_index& lines, analysis& a);

/// Which of the count physical lines the lines of a cover.
std::vector<bool> translated_lines(const analysis& a, int count);
/// Whether a physical line ends in the backslash that continues it on the next.
bool ends_continued(std::string_view line);
/// The tokens of one such line, the document's text from base on;
/// continuation: the line before ended in a backslash, so this one goes on
/// with its statements and has no number or label of its own.
void add_untranslated_line(line_context& ctx, std::string_view line, std::size_t base, bool labels,
                           bool continuation, std::vector<token>& out);

}  // namespace quorvane::lsp
