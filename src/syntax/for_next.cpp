#include "syntax/for_next.h"

#include "core/tokens.h"

namespace quorvane::check {

void statement_pairs::on_line(const verdict& v, const placer& place) {
  for (const statement_use& s : v.statements) {
    go_sub_ = go_sub_ || s.command == tok::go_sub;
    if (s.command == tok::return_) returns_.push_back(place(s.at));
  }
}

std::vector<diagnostic> statement_pairs::warnings() const {
  std::vector<diagnostic> found;
  if (go_sub_) return found;
  for (const text_place& p : returns_)
    found.push_back({p.first, p.second, severity::warning,
                     "RETURN in a program without GO SUB: run, it stops with 7 RETURN without GO SUB", false,
                     message_code::return_without_go_sub});
  return found;
}

}  // namespace quorvane::check
