#include "support/in_process.h"

#include <stdexcept>

#include "core/diag.h"
#include "front/options.h"

namespace test {

result run_in_process(const std::vector<std::string>& args, std::string_view input) {
  std::vector<std::string> words = args;
  words.insert(words.begin(), "quorvane");
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  result r;
  quorvane::command_line cl;
  try {
    cl = quorvane::parse_options(static_cast<int>(words.size()), argv.data());
  } catch (const quorvane::fatal_error& e) {
    return {1, "", e.what()};
  }
  if (cl.infile != "-") throw std::logic_error("run_in_process reads standard input only");
  quorvane::conversion c = quorvane::convert(input, cl.how, [&](const quorvane::message& m) { r.err += m.text; });
  if (!c.ok) {
    r.status = 1;
    r.err += c.error.text;
    return r;
  }
  if (cl.outfile != "-") throw std::logic_error("run_in_process writes standard output only");
  r.status = 0;
  r.out.assign(c.output.begin(), c.output.end());
  r.err += "\"-\" : Compiled.\n";
  return r;
}

}  // namespace test
