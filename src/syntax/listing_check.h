// Checking a whole listing (quorvane/check.h): quorvane converts it line by
// line, going on past errors; each stored line is checked; then the
// diagnostics are written in the order of the text, each with its source
// line and a caret.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/options_line.h"
#include "quorvane/check.h"
#include "quorvane/convert.h"
#include "syntax/check_line.h"

namespace quorvane::check {

/// Receives the diagnostics' text as it is written.
using text_sink = std::function<void(std::string_view)>;

/// The converter's settings for the stored lines a check reads: the raw
/// program, numbered or in labels mode as the listing says.
settings conversion_settings(const check_settings& how);

struct check_counts {
  int errors = 0;
  int warnings = 0;
};

/// Runs the conversion that a check reads: quorvane's on the text, or the
/// lines of one held from before, handed out as the converter hands them.
using conversion_run = std::function<conversion(const settings&, const warning_sink&, const line_observer&)>;

/// The verdict on a line's stored body, for a caller that keeps them from
/// one check to the next; it must be check_body's.
using verdict_source = std::function<const verdict&(const line_report&, machine)>;

/// diagnose_listing on the lines that run gives, text being the listing
/// they came from.
std::vector<diagnostic> diagnose_run(std::string_view text, const check_settings& how, const conversion_run& run,
                                     const verdict_source& verdicts);

/// The settings for a listing whose options line says `line`: the
/// command line's options (`given`, which how holds already) over it.
check_settings with_options_line(const listing::listing_options& line, const listing::listing_options& given,
                                 check_settings how);

/// Checks the listing read from in, which must be seekable (it is read
/// again for the source lines), with the settings of its options line and
/// how (the options `given` on the command line) over them; an option of
/// that line that cannot be honoured is an error.  name stands in front of
/// each diagnostic.
check_counts check_listing(std::FILE* in, std::string_view name, const check_settings& how, const text_sink& out,
                           const listing::listing_options& given = {});

}  // namespace quorvane::check
