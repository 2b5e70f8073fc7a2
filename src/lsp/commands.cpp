/*
 * Carries out a client's command in two steps: the command name is checked first, then the URI in
 * its arguments is resolved to an open document, whose current text is run. The outcome is told
 * twice, to the user through notify and to the caller as the result. Params that cannot be used
 * end in a request_error before anything runs.
 */
#include "lsp/commands.h"

#include "lsp/run_program.h"

namespace quorvane::lsp {

namespace {

enum message_type { error_type = 1, warning_type = 2, info_type = 3 };

// The name a run gives the listing in its messages: the URI's last part.
std::string listing_name(const std::string& uri) {
  std::size_t slash = uri.rfind('/');
  return slash == std::string::npos ? uri : uri.substr(slash + 1);
}

json run(const json& arguments, document_store& docs, const std::function<void(const json&)>& notify) {
  if (!arguments.is_array() || arguments.empty() || !arguments[0].is_string())
    throw request_error{invalid_params, "quorvane.run wants the document's URI"};
  document* d = docs.find(arguments[0].get<std::string>());
  if (!d) throw request_error{invalid_params, "no open document " + arguments[0].get<std::string>()};
  run_outcome r = run_listing(d->text, listing_name(d->uri), run_frames);
  // Status 0 is shown as information, 1 and 2 as errors, and any other status as a warning.
  int type = r.status == 0 ? info_type : r.status == 1 || r.status == 2 ? error_type : warning_type;
  notify(notification("window/showMessage", {{"type", type}, {"message", r.ending}}));
  return {{"ending", r.ending}, {"status", r.status}};
}

}  // namespace

json execute_command(const json& params, document_store& docs, const std::function<void(const json&)>& notify) {
  // A missing or non-string command becomes an empty name and is refused below like an unknown
  // one.
  std::string command = params.is_object() && params.contains("command") && params["command"].is_string()
                            ? params["command"].get<std::string>()
                            : "";
  if (command == "quorvane.run" && !run_commands().empty())
    return run(params.value("arguments", json::array()), docs, notify);
  throw request_error{invalid_params, "no command " + command};
}

}  // namespace quorvane::lsp
