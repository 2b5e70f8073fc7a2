// Hover: what the thing under the cursor is to the Spectrum.
#include <cstdio>
#include <string>

#include "core/codes.h"
#include "core/keywords.h"
#include "lsp/capabilities.h"
#include "lsp/keyword_help.h"
#include "lsp/value_text.h"
#include "lsp/variables.h"
#include "translate/numbers.h"

namespace quorvane::lsp {

namespace {

std::string hex_bytes(const unsigned char* b, std::size_t n) {
  std::string s;
  char two[4];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02X", b[i]);
    s += (i ? " " : "") + std::string(two);
  }
  return s;
}

std::string number_hover(const document& d, const token& t) {
  std::string typed = d.text.substr(t.at, t.size);
  return "`" + (t.bin ? "BIN " + typed : typed) + "` is stored as `0E " + hex_bytes(t.form.data(), 5) +
         "`: the Spectrum computes with " + value_text(form_value(t.form)) + ".";
}

std::string character_name(unsigned char c) {
  if (c >= block_graphics && c < udg_a) return "the block graphic " + std::to_string(c);
  if (c >= udg_a && c <= udg_u)
    return "the user-defined graphic " + std::string(1, char('A' + c - udg_a)) + " (" + std::to_string(c) + ")";
  if (c == copyright) return "© (127)";
  if (c == '`') return "£ (96)";
  if (c >= 0x20 && c < copyright) return "`" + std::string(1, char(c)) + "` (" + std::to_string(c) + ")";
  std::string k = keyword_name(c);
  if (!k.empty()) return "the code of " + k + " (" + std::to_string(c) + ")";
  return "the control code " + std::to_string(c);
}

std::string escape_hover(const token& t) {
  static const char* const colour[] = {"INK", "PAPER", "", "", "INVERSE"};
  if (t.written == 2 && (t.code == ctl_ink || t.code == ctl_paper || t.code == ctl_inverse))
    return std::string(colour[t.code - ctl_ink]) + " " + std::to_string(t.form[1]) + ": the control codes " +
           std::to_string(t.code) + ", " + std::to_string(t.form[1]) + "; reset at the string's closing quote.";
  return "Stands for " + character_name(t.code) + ".";
}

// The text of a program line, for showing it.
std::string line_text(const document& d, const program_line& l) {
  return "\n```\n" + d.text.substr(l.start, l.end - l.start) + "\n```";
}

std::string target_hover(const document& d, const line_target& g) {
  if (g.label >= 0) {
    const label_definition& def = d.facts.labels[static_cast<std::size_t>(g.label)];
    const program_line* l = d.facts.line_reached(def.line);
    std::string s = "@" + def.name + " is line " + std::to_string(def.line);
    return l && l->number == def.line ? s + ":" + line_text(d, *l) : s + ".";
  }
  const program_line* l = d.facts.line_reached(g.number);
  std::string k = keyword_name(g.command);
  if (!l)
    return k + " " + std::to_string(g.number) + ": there is no line " + std::to_string(g.number) + " or after it.";
  if (l->number == g.number) return "Line " + std::to_string(g.number) + ":" + line_text(d, *l);
  return "There is no line " + std::to_string(g.number) + "; " + k + " reaches line " + std::to_string(l->number) +
         ":" + line_text(d, *l);
}

const line_target* target_at(const analysis& a, const token& t) {
  for (const line_target& g : a.targets)
    if (g.at == t.at) return &g;
  return nullptr;
}

std::string hover_text(const document& d, const token& t) {
  if (t.kind == token_kind::keyword) {
    const keyword_help* h = help_for(t.code);
    return h ? "`" + std::string(h->syntax) + "`\n\n" + std::string(h->meaning) : "";
  }
  if (const line_target* g = target_at(d.facts, t)) return target_hover(d, *g);
  if (t.kind == token_kind::number) return number_hover(d, t);
  if (t.kind == token_kind::escape) return escape_hover(t);
  if (t.kind == token_kind::label) {
    int k = d.facts.label_named(d.text.substr(t.at + 1, t.size - 1));
    if (k >= 0) return "@" + d.facts.labels[k].name + " names line " + std::to_string(d.facts.labels[k].line) + ".";
  }
  return "";
}

}  // namespace

std::size_t position_param(const document& d, const json& params, encoding e) {
  if (!params.contains("position")) throw request_error{invalid_params, "position missing"};
  return d.offset_of(params["position"], e);
}

json hover(const document& d, const json& params, encoding e) {
  std::size_t at = position_param(d, params, e);
  if (std::optional<variable_here> v = variable_at(d, at)) return variable_hover(d, *v, e);
  const token* t = d.facts.token_at(at);
  if (!t) return nullptr;
  std::string text = hover_text(d, *t);
  if (text.empty()) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", text}}}, {"range", d.range(t->at, t->at + t->size, e)}};
}

}  // namespace quorvane::lsp
