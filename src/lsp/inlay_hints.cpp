// Inlay hints: what the text does not show of the stored program.
//  - A number whose hidden form is written out in escapes (digits, the
//    marker 0x0E and five bytes, as quorvane-list keeps a form that its
//    digits do not give) shows the value RUN computes with, where that is
//    not what the digits would store.
//  - A jump to a line the program lacks shows the line it lands on: the
//    next one, or the end of the program.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/codes.h"
#include "core/tokens.h"
#include "lsp/capabilities.h"
#include "lsp/value_text.h"
#include "quorvane/quorvane.h"
#include "translate/numbers.h"

namespace quorvane::lsp {

namespace {

bool number_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E'; }

bool single_escape(const token& t) { return t.kind == token_kind::escape && t.written == 1; }

// The digits written in front of the marker token at index m, as escapes
// or as themselves, and whether BIN stands before them.
struct written_number {
  std::string digits;
  bool bin = false;
};

std::optional<written_number> digits_before(const document& d, std::size_t m) {
  const auto& tokens = d.facts.tokens;
  written_number n;
  std::size_t p = tokens[m].at, k = m;
  while (p > 0) {
    if (k > 0 && single_escape(tokens[k - 1]) && tokens[k - 1].at + tokens[k - 1].size == p &&
        number_char(static_cast<char>(tokens[k - 1].code))) {
      --k;
      n.digits.insert(n.digits.begin(), static_cast<char>(tokens[k].code));
      p = tokens[k].at;
    } else if (number_char(d.text[p - 1]) && (k == 0 || tokens[k - 1].at + tokens[k - 1].size < p)) {
      n.digits.insert(n.digits.begin(), d.text[--p]);
    } else {
      break;
    }
  }
  if (n.digits.empty() || n.digits.find_first_of("0123456789") == std::string::npos) return std::nullopt;
  std::size_t q = p;
  while (q > 0 && d.text[q - 1] == ' ') --q;
  const token* before = q > 0 ? d.facts.token_at(q - 1) : nullptr;
  n.bin = before && before->kind == token_kind::keyword && before->code == tok::bin && before->at + before->size == q;
  return n;
}

// The five bytes that the digits give when quorvane encodes them.
std::optional<std::array<unsigned char, 5>> form_of_digits(const written_number& n) {
  translated_line t = translate_line((n.bin ? "BIN " : "") + n.digits);
  for (std::size_t i = 0; t.ok && i + number_form_size < t.body.size(); ++i)
    if (t.body[i] == number_marker) {
      std::array<unsigned char, 5> f{};
      std::copy_n(t.body.begin() + static_cast<long>(i) + 1, number_form_size, f.begin());
      return f;
    }
  return std::nullopt;
}

json hint(const document& d, std::size_t at, std::string label, encoding e) {
  return {{"position", d.position_at(at, e)}, {"label", std::move(label)}, {"paddingLeft", true}};
}

// Escaped forms: a marker written as an escape, five bytes behind it.
void hidden_values(const document& d, std::size_t from, std::size_t to, json& out, encoding e) {
  const auto& tokens = d.facts.tokens;
  for (std::size_t m = 0; m < tokens.size(); ++m) {
    const token& t = tokens[m];
    if (t.at < from || t.at > to || t.kind != token_kind::escape || t.code != number_marker) continue;
    std::array<unsigned char, 5> form{};
    std::size_t got = 0, k = m;
    for (std::size_t b = 1; b < t.written && got < form.size(); ++b) form[got++] = t.form[b];
    while (got < form.size() && k + 1 < tokens.size() && tokens[k + 1].kind == token_kind::escape &&
           tokens[k + 1].at == tokens[k].at + tokens[k].size) {
      ++k;
      for (std::size_t b = 0; b < tokens[k].written && got < form.size(); ++b) form[got++] = tokens[k].form[b];
    }
    if (got < form.size()) continue;
    std::optional<written_number> n = digits_before(d, m);
    if (!n) continue;
    std::optional<std::array<unsigned char, 5>> given = form_of_digits(*n);
    if (given && *given == form) continue;
    out.push_back(hint(d, tokens[k].at + tokens[k].size, "= " + value_text(form_value(form)), e));
  }
}

void landing_lines(const document& d, std::size_t from, std::size_t to, json& out, encoding e) {
  for (const line_target& g : d.facts.targets) {
    if (g.label >= 0 || g.at < from || g.at > to) continue;
    const program_line* l = d.facts.line_reached(g.number);
    if (l && l->number == g.number) continue;
    out.push_back(hint(d, g.at + g.size, l ? "→ " + std::to_string(l->number) : "→ end", e));
  }
}

}  // namespace

json inlay_hints(const document& d, const json& params, encoding e) {
  std::size_t from = 0, to = d.text.size();
  if (params.contains("range") && params["range"].is_object() && params["range"].contains("start") &&
      params["range"].contains("end")) {
    from = d.offset_of(params["range"]["start"], e);
    to = d.offset_of(params["range"]["end"], e);
  }
  json hints = json::array();
  hidden_values(d, from, to, hints, e);
  landing_lines(d, from, to, hints, e);
  std::stable_sort(hints.begin(), hints.end(), [](const json& x, const json& y) {
    const json &p = x["position"], &q = y["position"];
    return p["line"] != q["line"] ? p["line"] < q["line"] : p["character"] < q["character"];
  });
  return hints;
}

}  // namespace quorvane::lsp
