/*
 * Passes a listing and six of its settings to the legacy converter, then repacks the result as a
 * conversion.
 */
#include "tapebuilder/convert_listing.h"

#include "tapebuilder/convert_legacy.h"

namespace quorvane::tapebuilder {

conversion convert_listing(std::FILE* in, std::string_view, const settings& how, const warning_sink&) {
  // The braces fill run_settings by position, so their order must follow its fields.
  legacy::run_result r = legacy::convert(
      in, {how.name, how.autostart, how.autostart_label, how.labels, how.label_start, how.label_step});
  conversion c;
  c.ok = r.ok;
  c.error.text = r.error;
  c.program = std::move(r.program);
  c.autostart = r.autostart;
  return c;
}

}  // namespace quorvane::tapebuilder
