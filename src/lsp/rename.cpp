// Rename: a label with every reference to it; a line number with every
// constant target, through the renumberer.
#include <algorithm>
#include <charconv>

#include "lsp/capabilities.h"
#include "lsp/navigation.h"
#include "lsp/renumbering.h"
#include "lsp/variables.h"
#include "quorvane/quorvane.h"

namespace quorvane::lsp {

namespace {

std::optional<named_line> renamed_at(const document& d, const json& params, encoding e) {
  std::optional<named_line> n = line_named_at(d.facts, position_param(d, params, e));
  if (n && n->label < 0 && d.facts.how.labels) return std::nullopt;  // labels mode numbers its lines itself
  return n;
}

std::string new_name_of(const json& params) {
  if (!params.contains("newName") || !params["newName"].is_string())
    throw request_error{invalid_params, "newName missing"};
  return params["newName"].get<std::string>();
}

// The errors of a conversion of text, one per line, in labels mode.
int line_errors(std::string_view text, const analysis& a) {
  settings s;
  s.form = output_form::raw;
  s.labels = true;
  s.label_start = a.how.label_start;
  s.label_step = a.how.label_step;
  int errors = 0;
  line_observer count;
  count.on_line_error = [&](const message&) { ++errors; };
  if (!convert(text, s, {}, count).ok) ++errors;
  return errors;
}

json rename_label(const document& d, const named_line& n, const std::string& name, encoding e) {
  const label_definition& def = d.facts.labels[static_cast<std::size_t>(n.label)];
  if (name.empty() || name.size() > 16 ||
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::string::npos)
    throw request_error{request_failed, "a label is 1 to 16 letters, digits and _"};
  if (d.facts.label_named(name) >= 0 && name != def.name)
    throw request_error{request_failed, "@" + name + " is a label already"};
  std::vector<std::pair<std::size_t, std::size_t>> names = {{def.at + 1, def.at + 1 + def.name.size()}};
  for (const line_target* g : targets_of(d.facts, n)) names.emplace_back(g->at + 1, g->at + g->size);
  // The edits' offsets are all in the text before any edit, as the protocol
  // has them; replacing from the last one back keeps those in front valid,
  // whether a jump comes before the definition or after it.
  std::sort(names.begin(), names.end());
  // A name the tokeniser takes apart (one holding a keyword) would leave
  // its references undefined: the renamed text must convert as well.
  std::string renamed = d.text;
  for (auto it = names.rbegin(); it != names.rend(); ++it) renamed.replace(it->first, it->second - it->first, name);
  if (line_errors(renamed, d.facts) > line_errors(d.text, d.facts))
    throw request_error{request_failed, "@" + name + " holds a keyword, and its references would not find it"};
  json edits = json::array();
  for (auto [from, to] : names) edits.push_back({{"range", d.range(from, to, e)}, {"newText", name}});
  return {{"changes", {{d.uri, edits}}}};
}

json rename_line(const document& d, const named_line& n, const std::string& name, encoding e) {
  int to = -1;
  auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), to);
  if (err != std::errc() || end != name.data() + name.size() || to < 0 || to > 9999)
    throw request_error{request_failed, "a line number is 0 to 9999"};
  if (!n.line)
    throw request_error{request_failed, "no line of the program is line " + std::to_string(n.number) + " or after it"};
  renumber::request how;
  how.first = how.last = n.line->number;  // the line a jump reaches, when it names a missing one
  how.start = to;
  return whole_text_edit(d, renumber_document(d, how).text, e);
}

}  // namespace

json prepare_rename(const document& d, const json& params, encoding e) {
  if (std::optional<variable_here> v = variable_at(d, position_param(d, params, e)))
    return prepare_variable_rename(d, *v, e);
  std::optional<named_line> n = renamed_at(d, params, e);
  if (!n) return nullptr;
  if (n->label >= 0) {
    std::string name = d.facts.labels[static_cast<std::size_t>(n->label)].name;
    return {{"range", d.range(n->at + 1, n->at + n->size, e)}, {"placeholder", name}};
  }
  return {{"range", d.range(n->at, n->at + n->size, e)}, {"placeholder", std::to_string(n->number)}};
}

json rename(const document& d, const json& params, encoding e) {
  if (std::optional<variable_here> v = variable_at(d, position_param(d, params, e)))
    return rename_variable(d, *v, new_name_of(params), e);
  std::optional<named_line> n = renamed_at(d, params, e);
  if (!n) throw request_error{request_failed, "no line number, label or variable here"};
  std::string name = new_name_of(params);
  return n->label >= 0 ? rename_label(d, *n, name, e) : rename_line(d, *n, name, e);
}

}  // namespace quorvane::lsp
