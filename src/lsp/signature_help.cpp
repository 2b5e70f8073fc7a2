// Signature help: the parameters of the keyword whose operands the cursor
// stands in, and which of them it is at, counted by the commas.  The
// statement is walked from its start on the analysis's tokens, so that a
// comma inside a string, a bracket or a function's operand is not counted.
#include <vector>

#include "core/tokens.h"
#include "lsp/capabilities.h"
#include "lsp/keyword_help.h"
#include "lsp/signatures.h"

namespace quorvane::lsp {

namespace {

struct open_call {
  const signature* sig;
  int depth;            // the brackets open where the keyword stands
  int commas = 0;       // the parameter reached
  bool item = false;    // inside a statement (AT in PRINT, INK in PLOT), not the statement itself
  bool opened = false;  // brackets form: its '(' has come
};

bool is_tape_command(unsigned char code) {
  return code == tok::save || code == tok::load || code == tok::verify || code == tok::merge;
}

class statement_walk {
 public:
  void keyword(unsigned char code) {
    if (code == tok::then) return end_statement();
    if (is_tape_command(code)) tape_ = true;
    bool first = !seen_keyword_;
    seen_keyword_ = true;
    if (const signature* s = signature_of(code, tape_)) calls_.push_back({s, depth_, 0, !first});
  }

  void character(char c) {
    switch (c) {
      case '(':
        ++depth_;
        if (!calls_.empty() && calls_.back().sig->form == parameter_form::brackets && !calls_.back().opened &&
            depth_ == calls_.back().depth + 1)
          calls_.back().opened = true;
        break;
      case ')':
        --depth_;
        while (!calls_.empty() && (calls_.back().depth > depth_ || closed_by_bracket(calls_.back()))) calls_.pop_back();
        break;
      case ',':
        comma();
        break;
      case ';':
        while (!calls_.empty() && calls_.back().depth == depth_ && (calls_.back().item || is_operand(calls_.back())))
          calls_.pop_back();
        if (!calls_.empty() && calls_.back().depth == depth_ && calls_.back().sig->colours_first)
          calls_.back().commas = 0;
        break;
      case '=':
        if (!calls_.empty() && calls_.back().sig->code == tok::def_fn && depth_ == calls_.back().depth)
          calls_.back().commas = 1;
        break;
      case ':':
        if (depth_ <= 0) end_statement();
        break;
      default:
        break;
    }
  }

  const open_call* innermost() const { return calls_.empty() ? nullptr : &calls_.back(); }

 private:
  static bool is_operand(const open_call& c) { return c.sig->form == parameter_form::operand; }
  bool closed_by_bracket(const open_call& c) const {
    return c.sig->form == parameter_form::brackets && c.opened && c.depth == depth_;
  }

  // A comma ends a function's operand, and an item's last parameter; it
  // moves the innermost call that takes it on to its next parameter.
  void comma() {
    while (!calls_.empty()) {
      open_call& c = calls_.back();
      bool counts = (c.sig->form == parameter_form::statement && c.depth == depth_) ||
                    (c.sig->form == parameter_form::brackets && c.opened && c.depth + 1 == depth_);
      bool full = c.item && c.commas + 1 >= static_cast<int>(c.sig->parameters.size());
      if (counts && !full) {
        ++c.commas;
        return;
      }
      if (c.depth < depth_ || (c.sig->form == parameter_form::brackets && c.opened)) return;
      calls_.pop_back();
    }
  }

  void end_statement() {
    calls_.clear();
    depth_ = 0;
    seen_keyword_ = tape_ = false;
  }

  std::vector<open_call> calls_;
  int depth_ = 0;
  bool seen_keyword_ = false, tape_ = false;
};

json signature_json(const open_call& c) {
  const signature& s = *c.sig;
  json parameters = json::array();
  std::size_t from = s.label.find(' ');
  for (std::string_view p : s.parameters) {
    std::size_t at = s.label.find(p, from);
    parameters.push_back({{"label", {at, at + p.size()}}});
    from = at + p.size();
  }
  const keyword_help* help = help_for(s.code);
  std::string_view meaning = !s.meaning.empty() ? s.meaning : help ? help->meaning : "";
  json sig = {{"label", s.label}, {"parameters", parameters}};
  if (!meaning.empty()) sig["documentation"] = meaning;
  int last = static_cast<int>(s.parameters.size()) - 1;
  return {{"signatures", {sig}}, {"activeSignature", 0}, {"activeParameter", c.commas < last ? c.commas : last}};
}

// A string that runs to the end of its line: the cursor behind it is in it.
bool unclosed_string(const document& d, const token& t) {
  return t.kind == token_kind::string && (t.size < 2 || d.text[t.at + t.size - 1] != '"');
}

}  // namespace

json signature_help(const document& d, const json& params, encoding e) {
  std::size_t at = position_param(d, params, e);
  const analysis& a = d.facts;
  const program_line* l = a.line_at(at);
  std::size_t pos = l ? l->text_start : d.lines.start(d.lines.line_of(at));
  if (pos > at) return nullptr;
  statement_walk walk;
  const token* t = a.first_token_from(pos);
  while (pos < at) {
    if (t && t->at <= pos) {
      std::size_t end = t->at + t->size;
      if (end > at || t->kind == token_kind::comment || unclosed_string(d, *t))
        return nullptr;  // inside a keyword, a string, a comment, a number
      if (t->kind == token_kind::keyword) walk.keyword(t->code);
      pos = std::max(pos, end);
      t = a.first_token_from(pos);
      continue;
    }
    walk.character(d.text[pos++]);
  }
  const open_call* c = walk.innermost();
  return c ? signature_json(*c) : json(nullptr);
}

}  // namespace quorvane::lsp
