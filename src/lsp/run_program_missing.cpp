// The server built without the emulated Spectrum: no "Run".
#include "lsp/run_program.h"

#include "io/messages.h"

namespace quorvane::lsp {

json run_commands() { return json::array(); }

run_outcome run_listing(std::string_view, const std::string&, unsigned long) {
  return {"quorvane-lsp was built without the emulated Spectrum", io::not_tried};
}

}  // namespace quorvane::lsp
