#include "lsp/mode.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/settings_limits.h"
#include "renumbering/options_line.h"

namespace quorvane::lsp {

namespace {

std::optional<int> integer_in(const json& j, const char* key) {
  if (!j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
  return j[key].get<int>();
}

std::optional<int> number_word(const std::string& w) {
  int n = 0;
  auto [end, err] = std::from_chars(w.data(), w.data() + w.size(), n);
  if (err != std::errc() || end != w.data() + w.size() || w.empty()) return std::nullopt;
  return n;
}

// Applies one option with its value to the settings.
void apply_option(char letter, const std::string& value, options_line& line) {
  std::optional<int> n = number_word(value);
  if (!n) return;
  if (letter == 's' && label_start_in_range(*n)) line.how.label_start = *n;
  if (letter == 'i' && label_step_in_range(*n)) line.how.label_step = *n;
  if (letter == 'm' && (*n == 48 || *n == 128)) {
    line.how.basic = *n == 128 ? check::machine::zx128 : check::machine::zx48;
    line.gives_machine = true;
  }
}

}  // namespace

client_settings settings_from(const json& given) {
  client_settings c;
  if (!given.is_object()) return c;
  const json& j = given.contains("quorvane") && given["quorvane"].is_object() ? given["quorvane"] : given;
  if (j.contains("labels") && j["labels"].is_boolean()) c.labels = j["labels"].get<bool>();
  if (j.contains("warnJumps") && j["warnJumps"].is_boolean()) c.warn_jumps = j["warnJumps"].get<bool>();
  if (auto n = integer_in(j, "start"); n && label_start_in_range(*n)) c.start = n;
  if (auto n = integer_in(j, "step"); n && label_step_in_range(*n)) c.step = n;
  if (auto n = integer_in(j, "machine"); n == 48 || n == 128)
    c.basic = *n == 128 ? check::machine::zx128 : check::machine::zx48;
  return c;
}

std::optional<options_line> options_line_settings(std::string_view text) {
  std::string_view first = text.substr(0, text.find('\n'));
  if (!first.starts_with("# quorvane") ||
      (first.size() > 10 && first[10] != ' ' && first[10] != '\t' && first[10] != '\r'))
    return std::nullopt;
  if (first.ends_with('\r')) first.remove_suffix(1);
  options_line line;
  std::vector<std::string> words;
  for (const renumber::option_word& w : renumber::shell_words(first, 10))
    words.push_back(renumber::unquoted(first.substr(w.begin, w.end - w.begin)));
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() < 2 || w[0] != '-') continue;
    for (std::size_t k = 1; k < w.size(); ++k) {
      char letter = w[k];
      if (letter == 'l') line.how.labels = true;
      if (!renumber::takes_value(letter)) continue;
      std::string value = k + 1 < w.size() ? w.substr(k + 1) : i + 1 < words.size() ? words[++i] : "";
      apply_option(letter, value, line);
      break;
    }
  }
  return line;
}

check::check_settings mode_of(std::string_view text, const client_settings& client) {
  std::optional<options_line> line = options_line_settings(text);
  check::check_settings how;
  how.warn_jumps = client.warn_jumps.value_or(false);
  if (line) {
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
  std::string line = "# quorvane -l";
  if (how.label_start != 10) line += " -s " + std::to_string(how.label_start);
  if (how.label_step != 2) line += " -i " + std::to_string(how.label_step);
  if (how.basic == check::machine::zx128) line += " -m 128";
  return line;
}

}  // namespace quorvane::lsp
