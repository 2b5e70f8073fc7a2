// What names a line, and the line it names: shared by definition,
// references and rename.
#pragma once

#include <optional>
#include <vector>

#include "lsp/analysis.h"

namespace quorvane::lsp {

/// What stands at an offset, as a line is named there.
struct named_line {
  const program_line* line = nullptr;  // the line reached, nullptr when none
  int label = -1;                      // a label's definition or reference: the label
  int number = -1;                     // a line number's definition or target: the number written
  std::size_t at = 0, size = 0;        // the token
};

/// The line named by the token at offset; none when it names none.
std::optional<named_line> line_named_at(const analysis& a, std::size_t offset);

/// The targets that name the same: a label's references, or every constant
/// target that reaches the line.
std::vector<const line_target*> targets_of(const analysis& a, const named_line& n);

}  // namespace quorvane::lsp
