#include "renumbering/variables.h"

#include "core/chars.h"
#include "core/codes.h"
#include "core/tokens.h"

namespace quorvane::renumber {
namespace {

bool in_name(unsigned char c) { return is_letter(c) || is_digit(c); }
bool ends_statement(unsigned char c) { return c == ':' || c == enter; }

class use_scanner {
 public:
  use_scanner(std::span<const unsigned char> body, std::span<const operand> jumps) : b_(body), jumps_(jumps) {}

  std::vector<variable_use> scan() {
    std::vector<variable_use> found;
    bool statement_start = true, in_string = false;
    std::size_t statement = 0;
    for (std::size_t i = 0; i < b_.size(); ++i) {
      unsigned char c = b_[i];
      if (in_string) {
        in_string = c != '"';
        continue;
      }
      if (statement_start) statement = i;
      statement_start = c == ':' || c == tok::then;
      if (c == '"') {
        in_string = true;
      } else if (c == number_marker) {
        i += number_form_size;  // the form may hold any byte
      } else if (c == tok::rem) {
        break;
      } else if (is_letter(c) && (i == 0 || (!in_name(b_[i - 1]) && b_[i - 1] != tok::fn))) {
        std::size_t end = i;
        while (end < b_.size() && in_name(b_[end])) ++end;
        if (end < b_.size() && b_[end] != '$' && b_[end] != '(') found.push_back(use_of(i, end, statement));
        i = end - 1;
      }
    }
    return found;
  }

 private:
  variable_use use_of(std::size_t at, std::size_t end, std::size_t statement) const {
    variable_use u;
    u.at = at;
    for (std::size_t i = at; i < end; ++i) u.name += static_cast<char>(b_[i] | 0x20);
    u.keyword = b_[statement];
    bool first = at == statement + 1;  // the name right behind the command
    switch (u.keyword) {
      case tok::let:
        u.kind = first && b_[end] == '=' ? (constant_at(end + 1, u) ? use_kind::constant : use_kind::assigned)
                                         : use_kind::read;
        break;
      case tok::for_:
        u.kind = first ? use_kind::assigned : use_kind::read;
        break;
      case tok::read:
      case tok::input:
        u.kind = use_kind::assigned;  // whatever the items hold, the values come from outside
        break;
      default:
        u.kind = use_kind::read;
        for (const operand& o : jumps_)
          if (o.kind == operand_kind::computed && o.start == at && o.end == end) u.kind = use_kind::jump;
        if (u.kind == use_kind::jump) u.keyword = jump_keyword(at);
    }
    return u;
  }

  unsigned char jump_keyword(std::size_t at) const {
    for (const operand& o : jumps_)
      if (o.start == at) return o.keyword;
    return 0;
  }

  // Digits with the small-integer form of a whole number, alone up to the
  // end of the statement: a line number as it is typed.
  bool constant_at(std::size_t at, variable_use& u) const {
    std::size_t p = at;
    while (p < b_.size() && is_digit(b_[p])) ++p;
    if (p == at || p + hidden_size > b_.size() || b_[p] != number_marker) return false;
    const unsigned char* form = &b_[p + 1];
    if (form[0] != 0 || form[1] != 0 || form[4] != 0) return false;
    if (p + hidden_size >= b_.size() || !ends_statement(b_[p + hidden_size])) return false;
    u.digits = at;
    u.digits_end = p;
    u.value = form[2] | form[3] << 8;
    return true;
  }

  std::span<const unsigned char> b_;
  std::span<const operand> jumps_;
};

}  // namespace

std::vector<variable_use> find_variable_uses(std::span<const unsigned char> body, std::span<const operand> jumps) {
  return use_scanner(body, jumps).scan();
}

}  // namespace quorvane::renumber
