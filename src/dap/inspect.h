// What a stopped program shows the debugger: its stack of GO SUBs, its
// variables and the system variables, expressions on them, and values
// written back.  Every reference handed out lives until the program goes
// on.
#pragma once

#include <string>
#include <vector>

#include "dap/program_variables.h"
#include "dap/protocol.h"
#include "dap/source_map.h"
#include "spectrum/machine.h"

namespace quorvane::dap {

/// Where the program is, and each GO SUB it is inside, innermost first:
/// the line and statement of the statement itself.
struct frame_place {
  int line = 0, statement = 0;
};
std::vector<frame_place> frames_of(const spectrum::machine& m);

/// The depth of GO SUBs, as the place of the GO SUB stack's top: the lower,
/// the deeper.
std::uint16_t gosub_depth(const spectrum::machine& m);

inline constexpr int program_scope = 1, system_scope = 2;

class inspector {
 public:
  /// Forgets every reference and reads the variables again.
  void stopped(const spectrum::machine& m);

  json scopes() const;
  json variables(int reference, const spectrum::machine& m);
  json set_variable(int reference, const std::string& name, const std::string& text, spectrum::machine& m);
  /// A variable or an array element, as the REPL or a watch asks.
  json evaluate(const std::string& expression, const spectrum::machine& m);

  const std::vector<program_variable>& vars() const { return vars_; }

 private:
  struct container {
    std::size_t variable;          // index into vars_
    std::vector<unsigned> prefix;  // an array: the subscripts given so far
  };
  int reference_for(container c);
  json variable_entry(std::size_t index, const spectrum::machine& m);
  json array_entries(const container& c, const spectrum::machine& m);
  json for_entries(const program_variable& v, const spectrum::machine& m);
  json set_program_variable(const std::string& name, const std::string& text, spectrum::machine& m);

  std::vector<program_variable> vars_;
  std::vector<container> containers_;  // reference 100 + i
};

}  // namespace quorvane::dap
