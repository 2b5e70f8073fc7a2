// The stages that turn the text of one numbered line into its stored body,
// in the order every caller runs them: the converter's driver, the public
// one-line translation, the lister's check that a listed line converts
// back, and the fuzz targets.
#pragma once

#include <cstddef>
#include <string_view>

#include "translate/labels.h"
#include "translate/line_context.h"

namespace quorvane {

/// Puts text into ctx.buf as the driver lays out a line: a space in byte 0,
/// the text from byte 1, a 0 byte behind it.  False when it does not fit.
bool load_line(line_context& ctx, std::string_view text);

/// Tokenises the text at ctx.buf[text], replaces label references when
/// labels is given, joins the REM comment again and encodes the result
/// into ctx.outbuf.  Returns the body's length, ENTER included.  With
/// ctx.track_origin, ctx.origin[i] is then the position in ctx.buf, as it
/// was before any label was replaced, that body byte i came from.
std::size_t translate_text(line_context& ctx, std::size_t text, const label_table* labels);

}  // namespace quorvane
