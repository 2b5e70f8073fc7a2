#include "renumbering/variables.h"

#include "core/chars.h"
#include "core/codes.h"
#include "core/tokens.h"
#include "renumbering/body_walk.h"

namespace quorvane::renumber {
namespace {

bool in_name(unsigned char c) { return is_letter(c) || is_digit(c); }

// A part of a statement, [begin, end) in body offsets.
struct span_of {
  std::size_t begin = 0, end = 0;
};

class variable_scanner {
 public:
  variable_scanner(std::span<const unsigned char> body, std::span<const operand> jumps) : b_(body), jumps_(jumps) {}

  body_variables scan() {
    std::size_t stop = walk_body(b_, [&](const body_byte& b) {
      if (b.starts_statement) statement(b.at);
      if (!is_letter(b.c) || (b.at > 0 && (in_name(b_[b.at - 1]) || b_[b.at - 1] == tok::fn))) return b.at;
      std::size_t end = b.at;
      while (end < b_.size() && in_name(b_[end])) ++end;
      if (end < b_.size() && b_[end] != '$' && b_[end] != '(') found_.uses.push_back(use_of(b.at, end, b.statement));
      return end - 1;
    });
    for (std::size_t i = stop; i < b_.size(); ++i)
      found_.data_in_comment = found_.data_in_comment || b_[i] == tok::data;
    return std::move(found_);
  }

 private:
  // READ and DATA statements, item by item.
  void statement(std::size_t at) {
    if (b_[at] == tok::read) {
      std::vector<std::string>& names = found_.reads.emplace_back();
      for (const span_of& item : items(at + 1)) names.push_back(name_alone(item));
    } else if (b_[at] == tok::data) {
      for (const span_of& item : items(at + 1)) {
        data_item& d = found_.data.emplace_back();
        d.constant = constant_in(item.begin, item.end, d.value);
      }
    }
  }

  // The items of a statement from `at` on, split at the commas outside
  // brackets and strings.
  std::vector<span_of> items(std::size_t at) const {
    std::vector<span_of> found;
    std::size_t begin = at, end = statement_end(b_, at);
    int depth = 0;
    walk_body(
        b_,
        [&](const body_byte& b) {
          depth += b.c == '(' ? 1 : b.c == ')' ? -1 : 0;
          if (b.c == ',' && depth == 0) found.push_back({begin, b.at}), begin = b.at + 1;
          return b.at;
        },
        at, end);
    found.push_back({begin, end});
    return found;
  }

  // The name of a simple numeric variable that is the whole item, else "".
  std::string name_alone(const span_of& item) const {
    std::string name;
    for (std::size_t i = item.begin; i < item.end; ++i) {
      if (!in_name(b_[i])) return "";
      name += static_cast<char>(b_[i] | 0x20);
    }
    return name.empty() || !is_letter(b_[item.begin]) ? "" : name;
  }

  variable_use use_of(std::size_t at, std::size_t end, std::size_t statement) const {
    variable_use u;
    u.at = at;
    for (std::size_t i = at; i < end; ++i) u.name += static_cast<char>(b_[i] | 0x20);
    u.keyword = b_[statement];
    bool first = at == statement + 1;  // the name right behind the command
    switch (u.keyword) {
      case tok::let:
        u.kind = first && b_[end] == '='
                     ? (constant_in(end + 1, statement_end(b_, end), u.value) ? use_kind::constant : use_kind::assigned)
                     : use_kind::read;
        break;
      case tok::for_:
        u.kind = !first ? use_kind::read : loop_at(end, u.loop) ? use_kind::loop : use_kind::assigned;
        break;
      case tok::next:
        u.kind = first ? use_kind::next : use_kind::read;
        break;
      case tok::read:
        u.kind = whole_item(at, end, statement) ? use_kind::read_item : use_kind::read;
        break;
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

  // The name [at, end) is a whole item of its READ: a comma or the command
  // before it, a comma or the statement's end behind it.
  bool whole_item(std::size_t at, std::size_t end, std::size_t statement) const {
    bool opens = at == statement + 1 || b_[at - 1] == ',';
    return opens && (b_[end] == ',' || ends_statement(b_[end]) || b_[end] == tok::rem);
  }

  unsigned char jump_keyword(std::size_t at) const {
    for (const operand& o : jumps_)
      if (o.start == at) return o.keyword;
    return 0;
  }

  // FOR v=digits TO digits, then STEP digits or STEP -digits, to the end
  // of the statement; `at` is behind the name.
  bool loop_at(std::size_t at, loop_bounds& l) const {
    std::size_t end = statement_end(b_, at);
    if (at >= end || b_[at] != '=') return false;
    std::size_t to = find(tok::to, at + 1, end), step = find(tok::step, to, end);
    if (to == end || !constant_in(at + 1, to, l.start)) return false;
    if (!constant_in(to + 1, step, l.limit)) return false;
    if (step == end) return true;
    l.has_step = true;
    std::size_t digits = step + 1;
    if (digits < end && b_[digits] == '-') l.step_negative = true, ++digits;
    return constant_in(digits, end, l.step);
  }

  // The first `token` in [from, end) outside strings and forms, else end.
  std::size_t find(unsigned char token, std::size_t from, std::size_t end) const {
    std::size_t found = end;
    walk_body(
        b_,
        [&](const body_byte& b) {
          if (b.c != token) return b.at;
          found = b.at;
          return b_.size();
        },
        from, end);
    return found;
  }

  // Digits with the small-integer form of a whole number, filling [at, end)
  // alone: a line number as it is typed.
  bool constant_in(std::size_t at, std::size_t end, body_constant& c) const {
    std::size_t p = at;
    while (p < end && is_digit(b_[p])) ++p;
    if (p == at || p + hidden_size != end || b_[p] != number_marker) return false;
    const unsigned char* form = &b_[p + 1];
    if (form[0] != 0 || form[1] != 0 || form[4] != 0) return false;
    c.digits = at;
    c.digits_end = p;
    c.value = form[2] | form[3] << 8;
    return true;
  }

  std::span<const unsigned char> b_;
  std::span<const operand> jumps_;
  body_variables found_;
};

}  // namespace

body_variables find_variables(std::span<const unsigned char> body, std::span<const operand> jumps) {
  return variable_scanner(body, jumps).scan();
}

}  // namespace quorvane::renumber
