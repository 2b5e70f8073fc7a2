// The library's doors: a whole listing converted, one line translated.
#include <memory>

#include "convert/converter.h"
#include "core/chars.h"
#include "core/diag.h"
#include "core/limits.h"
#include "core/settings_limits.h"
#include "translate/line_stages.h"

namespace quorvane {

// Throws the message of the first setting out of its range.
static void check_settings(const settings& how) {
  // no_autostart is 32768, outside 0 to 9999, so it has to be let through before the range test.
  if (how.autostart != no_autostart && !autostart_in_range(how.autostart)) fail(message_code::autostart_out_of_range);
  if (!label_step_in_range(how.label_step)) fail(message_code::label_step_out_of_range);
  if (!label_start_in_range(how.label_start)) fail(message_code::label_start_out_of_range);
  if (how.autostart_label.size() > max_label) fail(message_code::autostart_label_too_long);
}

// The public convert() overloads all end here, differing only in their byte source. A fatal_error
// thrown at any step is caught and becomes result.error, so callers test ok instead of catching
// it.
static conversion convert_from(byte_source& in, const settings& how, const warning_sink& warn,
                               const line_observer& lines) {
  conversion result;
  try {
    // Settings are checked before any input is read, so a bad one costs no translation and no
    // warnings.
    check_settings(how);
    auto run = std::make_unique<converter>(how, warn, lines);
    run->translate_input(in);
    result.program.assign(run->image().begin(), run->image().end());
    // Taken from the converter, not from how, because an auto-start label has its line number only
    // after translation; the tape header below needs that number.
    result.autostart = run->autostart();
    result.output = write_tape(result.program, how.form, how.name, result.autostart);
    // Set last, so a throw from any step above leaves ok false.
    result.ok = true;
  } catch (const fatal_error& e) {
    result.error = e.msg;
  }
  return result;
}

conversion convert(std::span<const unsigned char> listing, const settings& how, const warning_sink& warn,
                   const line_observer& lines) {
  memory_source in(listing);
  return convert_from(in, how, warn, lines);
}

conversion convert(std::string_view listing, const settings& how, const warning_sink& warn,
                   const line_observer& lines) {
  // Views the same bytes as unsigned without copying them, so the text must outlive the call.
  return convert(std::span(reinterpret_cast<const unsigned char*>(listing.data()), listing.size()), how, warn, lines);
}

conversion convert(std::FILE* in, std::string_view input_name, const settings& how, const warning_sink& warn,
                   const line_observer& lines) {
  file_source src(in, input_name);
  return convert_from(src, how, warn, lines);
}

translated_line translate_line(std::string_view text, int line, const warning_sink& warn) {
  translated_line result;
  auto ctx = std::make_unique<line_context>();
  ctx->line_counter = line;
  // Only the address is kept, which is enough because ctx dies before this function returns.
  ctx->warn = &warn;
  ctx->track_origin = true;
  try {
    // The size is tested first, so load_line never sees a text longer than max_line.
    if (text.size() > max_line || !load_line(*ctx, text)) fail(message_code::line_too_long, line);
    if (text.find('\0') != std::string_view::npos) fail(message_code::nul_byte_in_line, line);
    // The text begins at buf[1], so positions in the buffer are one more than offsets in text.
    std::size_t start = 1;  // white space behind the line number is no part of the text
    while (is_white(ctx->buf[start])) ++start;
    std::size_t length = translate_text(*ctx, start, nullptr);
    result.body.assign(ctx->body.begin(), ctx->body.begin() + length);
    result.origin.reserve(length);
    // Turns buffer positions back into offsets in text: with "  CLS" the scan above stops at 3,
    // and a body byte that came from there gets origin 2.
    for (std::size_t i = 0; i < length; ++i) result.origin.push_back(static_cast<std::uint16_t>(ctx->origin[i] - 1));
    result.ok = true;
  } catch (const fatal_error& e) {
    result.error = e.msg;
  }
  return result;
}

}  // namespace quorvane
