/*
 * Takes each message from the client, finds its handler in one of two tables by method name, and
 * sends the answer through the sink. Requests get exactly one result or error from handle_request,
 * while a failing notification is dropped in silence. Changes to a document only mark it in
 * changed_; settle later analyses the marked ones and publishes their diagnostics, and it runs
 * before any message other than a change is handled. Until initialize has come, the only other
 * message acted on by a handler is exit, and after shutdown requests are refused.
 */
#include "lsp/server.h"

#include <exception>

#include "io/program_io.h"
#include "lsp/capabilities.h"
#include "lsp/commands.h"
#include "lsp/diagnostics.h"
#include "lsp/run_program.h"

namespace quorvane::lsp {

namespace {

// The capabilities the server offers, given the encoding it chose.
json server_capabilities(encoding e) {
  // Each provider offered here needs its methods in requests(), or the client is told of a feature
  // and then gets method_not_found. The commands come from run_commands(), so a server built
  // without the Spectrum offers an empty list.
  return {
      {"positionEncoding", e == encoding::utf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", 2}}},  // 2: incremental
      {"hoverProvider", true},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"documentSymbolProvider", true},
      {"completionProvider", {{"triggerCharacters", {"@", " "}}}},
      {"semanticTokensProvider", {{"legend", semantic_tokens_legend()}, {"full", true}}},
      {"renameProvider", {{"prepareProvider", true}}},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix", "refactor.rewrite"}}}},
      {"signatureHelpProvider", {{"triggerCharacters", {" ", ","}}}},
      {"foldingRangeProvider", true},
      {"workspaceSymbolProvider", true},
      {"inlayHintProvider", true},
      {"codeLensProvider", {{"resolveProvider", false}}},
      {"executeCommandProvider", {{"commands", run_commands()}}},
      {"documentHighlightProvider", true},
      {"documentFormattingProvider", true},
      {"documentRangeFormattingProvider", true},
  };
}

// The encoding the client offers first among those the server knows; the
// protocol's default, UTF-16, when it offers none.
encoding chosen_encoding(const json& params) {
  const json* offered = nullptr;
  if (params.contains("capabilities") && params["capabilities"].is_object()) {
    const json& caps = params["capabilities"];
    if (caps.contains("general") && caps["general"].is_object() && caps["general"].contains("positionEncodings"))
      offered = &caps["general"]["positionEncodings"];
  }
  // The client's order decides, and unknown names are passed over: "utf-32", "utf-16", "utf-8"
  // gives UTF-16.
  if (offered && offered->is_array())
    for (const json& name : *offered) {
      if (name == "utf-8") return encoding::utf8;
      if (name == "utf-16") return encoding::utf16;
    }
  return encoding::utf16;
}

// True only for a literal true at capabilities.workspace.configuration. Each level is checked
// first, because the client may leave out or mistype any of them.
bool answers_configuration(const json& params) {
  const json* caps = params.contains("capabilities") ? &params["capabilities"] : nullptr;
  if (!caps || !caps->is_object() || !caps->contains("workspace") || !(*caps)["workspace"].is_object()) return false;
  const json& ws = (*caps)["workspace"];
  return ws.contains("configuration") && ws["configuration"] == true;
}

// A field of the wrong type is reported like an absent one, as invalid_params.
std::string text_field(const json& j, const char* key) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_string())
    throw request_error{invalid_params, std::string(key) + " missing"};
  return j[key].get<std::string>();
}

// A version that is absent, null or no integer reads as 0 and is not an error.
int version_field(const json& j) {
  return j.is_object() && j.contains("version") && j["version"].is_number_integer() ? j["version"].get<int>() : 0;
}

}  // namespace

// The keys are views of string literals, which live as long as the program; a key made from a
// temporary string would dangle.
const std::map<std::string_view, server::request_handler>& server::requests() {
  static const std::map<std::string_view, request_handler> table = {
      {"initialize", &server::initialize},
      {"shutdown", &server::shutdown},
      {"textDocument/hover", &server::on_hover},
      {"textDocument/definition", &server::on_definition},
      {"textDocument/references", &server::on_references},
      {"textDocument/documentSymbol", &server::on_symbols},
      {"textDocument/completion", &server::on_completion},
      {"textDocument/semanticTokens/full", &server::on_semantic_tokens},
      {"textDocument/prepareRename", &server::on_prepare_rename},
      {"textDocument/rename", &server::on_rename},
      {"textDocument/codeAction", &server::on_code_action},
      {"textDocument/signatureHelp", &server::on_signature_help},
      {"textDocument/foldingRange", &server::on_folding_range},
      {"workspace/symbol", &server::on_workspace_symbol},
      {"textDocument/inlayHint", &server::on_inlay_hint},
      {"textDocument/codeLens", &server::on_code_lens},
      {"workspace/executeCommand", &server::on_execute_command},
      {"textDocument/documentHighlight", &server::on_highlight},
      {"textDocument/formatting", &server::on_formatting},
      {"textDocument/rangeFormatting", &server::on_range_formatting},
  };
  return table;
}

// Kept apart from requests() because the presence of an id picks the table: didOpen sent with an
// id is looked up among the requests and answered as an unknown method.
const std::map<std::string_view, server::notification_handler>& server::notifications() {
  static const std::map<std::string_view, notification_handler> table = {
      {"initialized", &server::initialized},
      {"exit", &server::exit},
      {"textDocument/didOpen", &server::did_open},
      {"textDocument/didChange", &server::did_change},
      {"textDocument/didClose", &server::did_close},
      {"workspace/didChangeConfiguration", &server::did_change_configuration},
  };
  return table;
}

void server::receive(std::string_view body) {
  // The false turns off the parser's exceptions, so bad text comes back as a discarded value.
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    // Even an unreadable body ends a burst of changes, so the documents are analysed before the
    // error goes out.
    settle();
    send_(error_response(nullptr, parse_error, "the message is no JSON"));
    return;
  }
  handle(message);
}

// A change is applied to the text at once, but analysed only when no other
// change follows it straight away: a burst of changes is analysed once, in
// its last state.  Any other message sees every document analysed.
void server::handle(const json& message) {
  // A didChange with an id is a request and not a change, so it settles too. With three changes
  // and then a hover, the changes only mark the document, and the hover has it analysed once
  // before it is answered.
  if (!message.is_object() || !message.contains("method") || message["method"] != "textDocument/didChange" ||
      message.contains("id"))
    settle();
  if (!message.is_object()) {
    send_(error_response(nullptr, invalid_request, "a message is a JSON object"));
    return;
  }
  // A null or fractional id does not count as one; if the message has a method, it is refused
  // further down with a null id in the answer.
  bool has_id = message.contains("id") && (message["id"].is_number_integer() || message["id"].is_string());
  if (!message.contains("method")) {
    // Without a method, an id together with a result or an error marks the client's answer to one
    // of the server's own requests.
    if (has_id && (message.contains("result") || message.contains("error"))) return handle_response(message);
    send_(error_response(has_id ? message["id"] : json(nullptr), invalid_request, "a request needs a method"));
    return;
  }
  if (!message["method"].is_string() || (message.contains("id") && !has_id)) {
    send_(error_response(has_id ? message["id"] : json(nullptr), invalid_request,
                         "a method is a string, an id a number or a string"));
    return;
  }
  const std::string& method = message["method"].get_ref<const std::string&>();
  // Absent params become an empty object, so handlers can look for fields without first asking
  // whether there were params.
  const json params = message.contains("params") ? message["params"] : json::object();
  if (has_id)
    handle_request(message["id"], method, params);
  else
    handle_notification(method, params);
}

void server::handle_request(const json& id, const std::string& method, const json& params) {
  auto it = requests().find(method);
  // The order of the checks decides the error: an unknown method is reported as such even before
  // initialize or after shutdown.
  if (it == requests().end()) return send_(error_response(id, method_not_found, "unknown method " + method));
  if (!initialized_ && method != "initialize")
    return send_(error_response(id, server_not_initialized, "initialize comes first"));
  if (shut_down_) return send_(error_response(id, invalid_request, "the server is shut down"));
  try {
    // The handler returns before send_ is called, so one that throws has sent no result and the
    // error is its only answer. request_error is no std::exception, hence the two handlers.
    send_(response(id, (this->*it->second)(params)));
  } catch (const request_error& e) {
    send_(error_response(id, e.code, e.message));
  } catch (const std::exception& e) {
    send_(error_response(id, internal_error, e.what()));
  }
}

void server::handle_notification(const std::string& method, const json& params) {
  // exit is let through before initialize so that a client can end the server at any time.
  auto it = notifications().find(method);
  if (it == notifications().end() || (!initialized_ && method != "exit")) return;  // unknown notifications are dropped
  try {
    (this->*it->second)(params);
  } catch (const request_error&) {
    // A notification has no answer; a bad one changes nothing.
  } catch (const std::exception&) {
  }
}

void server::handle_response(const json& message) {
  // Ids given out start at 1, so a string id, looked up as 0, matches nothing and the answer is
  // ignored.
  auto it = pending_.find(message["id"].is_number_integer() ? message["id"].get<int>() : 0);
  if (it == pending_.end()) return;
  // Erased before the result is looked at, so an error answer also closes the request and leaves
  // the settings as they were.
  pending_.erase(it);
  if (!message.contains("result") || !message["result"].is_array() || message["result"].empty()) return;
  // The result holds one entry for each item asked for, and ask_configuration asks for one.
  settings_ = settings_from(message["result"][0]);
  refresh_all();
}

json server::initialize(const json& params) {
  // A second initialize is refused before anything is assigned, so the encoding agreed with the
  // client cannot change under positions already exchanged.
  if (initialized_) throw request_error{invalid_request, "initialize came already"};
  initialized_ = true;
  encoding_ = chosen_encoding(params);
  asks_configuration_ = answers_configuration(params);
  if (params.is_object() && params.contains("initializationOptions"))
    settings_ = settings_from(params["initializationOptions"]);
  return {{"capabilities", server_capabilities(encoding_)},
          {"serverInfo", {{"name", "quorvane-lsp"}, {"version", io::version()}}}};
}

json server::shutdown(const json&) {
  // Sets the flag and no more: the loop runs on until exit, and the flag then makes the exit
  // status 0.
  shut_down_ = true;
  return nullptr;
}

json server::document_request(const json& params, json (*capability)(const document&, const json&, encoding)) {
  return capability(docs_.named_in(params), params, encoding_);
}

json server::on_symbols(const json& p) { return document_symbols(docs_.named_in(p), encoding_); }
json server::on_semantic_tokens(const json& p) { return semantic_tokens(docs_.named_in(p), encoding_); }

json server::on_workspace_symbol(const json& p) {
  // The pointers are borrowed from docs_ for this call; the store keeps the ownership.
  std::vector<const document*> open;
  for (const auto& [uri, d] : docs_.all()) open.push_back(d.get());
  return workspace_symbols(open, p, encoding_);
}

// The command is given the sink as well, so it can send messages of its own besides the answer
// returned here.
json server::on_execute_command(const json& p) { return execute_command(p, docs_, send_); }

json server::on_code_action(const json& p) {
  document& d = docs_.named_in(p);
  std::vector<offered_rewrite> offered;
  json actions = code_actions(d, p, encoding_, offered);
  // Replaces the earlier offers for this document, even with an empty list, so refresh compares
  // the text with the latest ones only.
  offered_[d.uri] = std::move(offered);
  return actions;
}

void server::initialized(const json&) { ask_configuration(); }

void server::exit(const json&) { exited_ = true; }

void server::did_open(const json& params) {
  // Without a textDocument the item is null, and text_field then throws before any document is
  // opened.
  const json& item = params.is_object() && params.contains("textDocument") ? params["textDocument"] : json();
  refresh(docs_.open(text_field(item, "uri"), version_field(item), text_field(item, "text")));
}

void server::did_change(const json& params) {
  document& d = docs_.named_in(params);
  if (!params.contains("contentChanges") || !params["contentChanges"].is_array())
    throw request_error{invalid_params, "contentChanges missing"};
  // Each change applied is analysed, even when a later one is refused.
  for (const json& change : params["contentChanges"]) {
    // Changes apply in the order given, since the range of each refers to the text the one before
    // it left.
    apply_change(d, change, encoding_);
    changed_.insert(d.uri);
  }
  // Reached only when every change was applied; after a refused one the document keeps its old
  // version.
  d.version = version_field(params["textDocument"]);
}

void server::did_close(const json& params) {
  document& d = docs_.named_in(params);
  // The client shows diagnostics until they are replaced, so an empty list is sent to clear them.
  send_(notification("textDocument/publishDiagnostics", {{"uri", d.uri}, {"diagnostics", json::array()}}));
  offered_.erase(d.uri);
  docs_.close(d.uri);
}

// Settings pushed with the notification are taken; an empty one says that
// they changed, and they are asked for.
void server::did_change_configuration(const json& params) {
  if (params.is_object() && params.contains("settings") && params["settings"].is_object() &&
      !params["settings"].empty()) {
    settings_ = settings_from(params["settings"]);
    refresh_all();
  } else {
    ask_configuration();
  }
}

void server::ask_configuration() {
  if (!asks_configuration_) return;
  // Each question has its own id, so several can be open at once and their answers be told apart.
  int id = next_request_++;
  pending_[id] = "workspace/configuration";
  send_(request(id, "workspace/configuration", {{"items", {{{"section", "quorvane"}}}}}));
}

// The diagnostics, and the notes of a rewrite offered when the text is now
// what it gives.
void server::refresh(document& d) {
  // The order matters: the facts are drawn from the updated conversion, and the diagnostics are
  // made from the document with its new facts. The mode is worked out again each time, as it
  // depends on both the text and the settings.
  d.converted.update(d.text, d.lines, mode_of(d.text, settings_));
  d.facts = d.converted.facts(d.text, d.lines, d.facts);
  json params = diagnostics_of(d, d.converted.diagnose(d.text), encoding_);
  // The server is not told which rewrite the client applied, so it compares whole texts. Once a
  // renumbering is applied, the text equals the one offered and its notes appear; one more typed
  // character makes them differ, and the next refresh leaves the notes out.
  for (const offered_rewrite& r : offered_[d.uri])
    if (r.text == d.text)
      for (const json& n : r.diagnostics) params["diagnostics"].push_back(n);
  send_(notification("textDocument/publishDiagnostics", params));
}

void server::settle() {
  // The set is taken over before the loop and then cleared, because a moved-from set has no
  // guaranteed content. A uri no longer found in the store is skipped.
  std::set<std::string> changed = std::move(changed_);
  changed_.clear();
  for (const std::string& uri : changed)
    if (document* d = docs_.find(uri)) refresh(*d);
}

// Needed when the settings change, since they can alter the mode of every open document. Its
// callers run after handle has settled, so no document is analysed twice for one message.
void server::refresh_all() {
  for (auto& [uri, d] : docs_.all()) refresh(*d);
}

}  // namespace quorvane::lsp
