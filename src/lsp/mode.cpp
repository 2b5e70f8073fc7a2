/*
 * Turns client JSON and a listing's options line into one set of check settings. Client values
 * pass through settings_from, which drops what does not fit, and mode_of merges the result with
 * the options line. The labels switch, start and step come from the options line as a group when
 * there is one, while the warning switches come from the client either way. labels_options_line
 * goes the other way, from settings back to text.
 */
#include "lsp/mode.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/settings_limits.h"
#include "listing/options_line.h"
#include "syntax/warning_switches.h"

namespace quorvane::lsp {

namespace {

std::optional<int> integer_in(const json& j, const char* key) {
  if (!j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
  return j[key].get<int>();
}

}  // namespace

client_settings settings_from(const json& given) {
  client_settings c;
  if (!given.is_object()) return c;
  // When a "quorvane" object is present, keys beside it are ignored. If that key holds anything
  // but an object, the outer object is read instead.
  const json& j = given.contains("quorvane") && given["quorvane"].is_object() ? given["quorvane"] : given;
  if (j.contains("labels") && j["labels"].is_boolean()) c.labels = j["labels"].get<bool>();
  if (j.contains("warnJumps") && j["warnJumps"].is_boolean()) c.warn_jumps = j["warnJumps"].get<bool>();
  // Unknown names must be dropped here, because mode_of dereferences the result of warning_named
  // without testing it.
  if (j.contains("warnings") && j["warnings"].is_object())
    for (const auto& [name, on] : j["warnings"].items())
      if (on.is_boolean() && check::warning_named(name)) c.warnings.emplace_back(name, on.get<bool>());
  if (auto n = integer_in(j, "start"); n && label_start_in_range(*n)) c.start = n;
  if (auto n = integer_in(j, "step"); n && label_step_in_range(*n)) c.step = n;
  if (auto n = integer_in(j, "machine"); n == 48 || n == 128)
    c.basic = *n == 128 ? check::machine::zx128 : check::machine::zx48;
  return c;
}

std::optional<options_line> options_line_settings(std::string_view text) {
  std::optional<listing::options_line> read = listing::read_options_line(text);
  if (!read) return std::nullopt;
  const listing::listing_options& o = read->options;
  options_line line;
  line.how.labels = o.labels;
  line.how.label_start = o.label_start.value_or(line.how.label_start);
  line.how.label_step = o.label_step.value_or(line.how.label_step);
  if (o.machine) {
    line.how.basic = *o.machine == 128 ? check::machine::zx128 : check::machine::zx48;
    // line.how.basic holds a value even when the line names no machine, so this flag tells mode_of
    // whether to prefer it.
    line.gives_machine = true;
  }
  return line;
}

check::check_settings mode_of(std::string_view text, const client_settings& client) {
  std::optional<options_line> line = options_line_settings(text);
  check::check_settings how;
  for (const auto& [name, on] : client.warnings) how.*check::warning_named(name)->flag = on;
  how.warn_jumps = client.warn_jumps.value_or(how.warn_jumps);
  if (line) {
    // Client values do not fill gaps here: with a client step of 5 and a line that gives only a
    // start, the step stays at its default.
    how.labels = line->how.labels, how.label_start = line->how.label_start, how.label_step = line->how.label_step;
    how.basic = line->gives_machine ? line->how.basic : client.basic.value_or(how.basic);
    return how;
  }
  how.labels = client.labels.value_or(false);
  how.label_start = client.start.value_or(how.label_start);
  how.label_step = client.step.value_or(how.label_step);
  how.basic = client.basic.value_or(how.basic);
  return how;
}

std::string labels_options_line(const check::check_settings& how) {
  const check::check_settings defaults;
  listing::listing_options o;
  o.labels = true;
  // A start or step equal to the default can be left out, since options_line_settings puts the
  // same default back.
  if (how.label_start != defaults.label_start) o.label_start = how.label_start;
  if (how.label_step != defaults.label_step) o.label_step = how.label_step;
  if (how.basic == check::machine::zx128) o.machine = 128;
  return listing::options_line_text(o);
}

}  // namespace quorvane::lsp
