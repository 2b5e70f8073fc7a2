// The statements that pair up across the program: RETURN and GO SUB.
// RETURN with no GO SUB anywhere stops with 7 RETURN without GO SUB, unless
// the program is entered by a GO SUB typed as a command or MERGEd with
// another: a guess, so only asked for.
#pragma once

#include <vector>

#include "quorvane/check.h"
#include "syntax/check_line.h"
#include "syntax/place.h"

namespace quorvane::check {

class statement_pairs {
 public:
  void on_line(const verdict& v, const placer& place);
  std::vector<diagnostic> warnings() const;

 private:
  bool go_sub_ = false;
  std::vector<text_place> returns_;
};

}  // namespace quorvane::check
