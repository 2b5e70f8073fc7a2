// The stages that turn the text of one numbered line into its stored body,
// in the order every caller runs them: the converter, the public
// one-line translation, the lister's check that a listed line converts
// back, and the fuzz targets.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/keywords.h"
#include "core/tokens.h"
#include "translate/encode.h"
#include "translate/labels.h"
#include "translate/line_context.h"
#include "translate/tokenise.h"

namespace quorvane {

/// Puts text into ctx.buf as the converter lays out a line: a space in byte 0,
/// the text from byte 1, a 0 byte behind it.  False when it does not fit.
bool load_line(line_context& ctx, std::string_view text);

/// Takes ctx.origin back past the label references that substitute_labels
/// replaced, to positions in the line as it was typed.
void origins_before_labels(line_context& ctx, std::size_t body_length);

/// Tokenises the text at ctx.buf[text], replaces label references when
/// labels is given, joins the REM comment again and encodes the result
/// into ctx.body.  Returns the body's length, ENTER included.  With
/// ctx.track_origin, ctx.origin[i] is then the position in ctx.buf, as it
/// was before any label was replaced, that body byte i came from.  Every
/// line of a conversion passes here: inline, so that it costs no call.
inline std::size_t translate_text(line_context& ctx, std::size_t text, const label_table* labels) {
  ctx.edit_count = 0;
  std::size_t rem = tokenise_keywords(ctx, text);
  if (labels) rem = substitute_labels(ctx, *labels, text, rem);
  if (rem != no_rem) ctx.buf[rem] = tok::rem;  // join the comment to the text again
  std::size_t length = encode_line(ctx, text);
  if (ctx.track_origin && ctx.edit_count > 0) origins_before_labels(ctx, length);
  return length;
}

}  // namespace quorvane
