#include "renumbering/operands.h"

#include "core/chars.h"
#include "core/codes.h"
#include "renumbering/body_walk.h"

namespace quorvane::renumber {
namespace {

// The characters that a number's digits may hold (1.5, 1e3, 1E-2).
bool in_number_text(unsigned char c) { return is_digit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

class operand_scanner {
 public:
  explicit operand_scanner(std::span<const unsigned char> body) : b_(body) {}

  std::vector<operand> scan() {
    unsigned char command = 0;
    walk_body(b_, [&](const body_byte& b) {
      if (b.starts_statement) command = b.c;
      if (is_jump(b.c, command) && b.at + 1 < b_.size()) {
        std::size_t at = operand_start(b.c, b.at + 1);
        if (at < b_.size() && !ends_statement(b_[at]) && !found_at(at)) found_.push_back(read_operand(b.c, at));
      }
      return b.at;
    });
    return std::move(found_);
  }

 private:
  static bool is_jump(unsigned char c, unsigned char command) {
    switch (c) {
      case tok::go_to:
      case tok::go_sub:
      case tok::restore:
      case tok::run:
      case tok::list:
      case tok::llist:
        return true;
      case tok::line:
        return command == tok::save;  // not INPUT LINE
      default:
        return false;
    }
  }

  // LIST #LIST #3;10 names the one line behind its ';' twice.
  bool found_at(std::size_t at) const {
    for (const operand& o : found_)
      if (o.start == at) return true;
    return false;
  }

  bool ends_at(std::size_t at) const { return at < b_.size() && ends_statement(b_[at]); }

  // Digits with the small-integer form of a whole number, which is what
  // every line number typed as digits is stored with.
  bool read_number(std::size_t at, operand& o) const {
    if (!is_digit(b_[at])) return false;
    std::size_t p = at;
    while (p < b_.size() && in_number_text(b_[p])) ++p;
    if (p + hidden_size > b_.size() || b_[p] != number_marker) return false;
    const unsigned char* form = &b_[p + 1];
    if (form[0] != 0 || form[1] != 0 || form[4] != 0 || !ends_at(p + hidden_size)) return false;
    o.kind = operand_kind::number;
    o.digits = at;
    o.digits_end = p;
    o.value = form[2] | form[3] << 8;
    o.end = p + hidden_size;
    return true;
  }

  // VAL "digits": the string is read when the statement runs, so its
  // digits are the line.
  bool read_val_string(std::size_t at, operand& o) const {
    if (b_[at] != tok::val || at + 1 >= b_.size() || b_[at + 1] != '"') return false;
    std::size_t p = at + 2;
    long value = 0;
    for (; p < b_.size() && is_digit(b_[p]); ++p)
      if (value <= 65535) value = value * 10 + (b_[p] - '0');
    if (p == at + 2 || p >= b_.size() || b_[p] != '"' || !ends_at(p + 1) || value > 65535) return false;
    o.kind = operand_kind::val_string;
    o.digits = at + 2;
    o.digits_end = p;
    o.value = static_cast<int>(value);
    o.end = p + 1;
    return true;
  }

  // LIST and LLIST may name a stream first, "LIST #3;100": the line is
  // behind the ';' or ',', and without one there is none.
  std::size_t operand_start(unsigned char keyword, std::size_t at) const {
    if ((keyword != tok::list && keyword != tok::llist) || b_[at] != '#') return at;
    std::size_t found = statement_end(b_, at);
    walk_body(
        b_,
        [&](const body_byte& b) {
          if (ends_statement(b.c)) return b_.size();
          if (b.c != ';' && b.c != ',') return b.at;
          found = b.at + 1;
          return b_.size();
        },
        at);
    return found;
  }

  operand read_operand(unsigned char keyword, std::size_t at) const {
    operand o;
    o.keyword = keyword;
    o.start = at;
    if (!read_number(at, o) && !read_val_string(at, o)) o.end = statement_end(b_, at);
    return o;
  }

  std::span<const unsigned char> b_;
  std::vector<operand> found_;
};

}  // namespace

std::vector<operand> find_operands(std::span<const unsigned char> body) { return operand_scanner(body).scan(); }

namespace {

// GO and then the TO token, or the letters of SUB, at body[at].
bool split_jump_at(std::span<const unsigned char> b, std::size_t at) {
  auto letter = [&](std::size_t i, char c) { return i < b.size() && (b[i] | 0x20) == c; };
  if (!letter(at, 'g') || !letter(at + 1, 'o')) return false;
  if (at + 2 < b.size() && b[at + 2] == tok::to) return true;
  return letter(at + 2, 's') && letter(at + 3, 'u') && letter(at + 4, 'b');
}

}  // namespace

bool runs_on(std::span<const unsigned char> body) {
  unsigned char command = 0;
  bool conditional = false;
  walk_body(body, [&](const body_byte& b) {
    // A statement that is nothing but the line's end: the one before says.
    if (b.starts_statement && b.c != enter) command = b.c;
    conditional = conditional || b.c == tok::then;
    return b.at;
  });
  if (conditional) return true;
  switch (command) {
    case tok::go_to:
    case tok::run:
    case tok::return_:
    case tok::stop:
    case tok::new_:
      return false;
    default:
      return true;
  }
}

std::vector<std::size_t> find_split_jumps(std::span<const unsigned char> body) {
  std::vector<std::size_t> found;
  walk_body(body, [&](const body_byte& b) {
    if (b.starts_statement && split_jump_at(body, b.at)) found.push_back(b.at);
    return b.at;
  });
  return found;
}

}  // namespace quorvane::renumber
