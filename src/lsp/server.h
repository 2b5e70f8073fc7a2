// The server's side of the conversation: each message from the client in,
// the answers and notifications out through a sink, in order.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "lsp/capabilities.h"
#include "lsp/code_actions.h"
#include "lsp/documents.h"
#include "lsp/mode.h"
#include "lsp/protocol.h"

namespace quorvane::lsp {

class server {
 public:
  using sink = std::function<void(const json&)>;
  explicit server(sink send) : send_(std::move(send)) {}

  /// One message body as it came: parsed, then handled.  A body that is no
  /// JSON is answered with a parse error.
  void receive(std::string_view body);
  /// One parsed message.
  void handle(const json& message);
  /// Nothing more has come: the documents changed since their last
  /// diagnostics are analysed and their diagnostics published.
  void idle() { settle(); }

  bool exited() const { return exited_; }
  /// 0 when exit followed shutdown, else 1.
  int exit_status() const { return shut_down_ ? 0 : 1; }

 private:
  using request_handler = json (server::*)(const json& params);
  using notification_handler = void (server::*)(const json& params);
  static const std::map<std::string_view, request_handler>& requests();
  static const std::map<std::string_view, notification_handler>& notifications();

  void handle_request(const json& id, const std::string& method, const json& params);
  void handle_notification(const std::string& method, const json& params);
  void handle_response(const json& message);

  json initialize(const json& params);
  json shutdown(const json& params);
  json document_request(const json& params, json (*capability)(const document&, const json&, encoding));
  json on_hover(const json& p) { return document_request(p, hover); }
  json on_definition(const json& p) { return document_request(p, definition); }
  json on_references(const json& p) { return document_request(p, references); }
  json on_symbols(const json& p);
  json on_completion(const json& p) { return document_request(p, completion); }
  json on_semantic_tokens(const json& p);
  json on_prepare_rename(const json& p) { return document_request(p, prepare_rename); }
  json on_rename(const json& p) { return document_request(p, lsp::rename); }
  json on_code_action(const json& p);
  json on_signature_help(const json& p) { return document_request(p, signature_help); }
  json on_folding_range(const json& p) { return document_request(p, folding_ranges); }
  json on_workspace_symbol(const json& p);
  json on_inlay_hint(const json& p) { return document_request(p, inlay_hints); }
  json on_code_lens(const json& p) { return document_request(p, code_lenses); }
  json on_execute_command(const json& p);
  json on_highlight(const json& p) { return document_request(p, document_highlight); }
  json on_formatting(const json& p) { return document_request(p, formatting); }
  json on_range_formatting(const json& p) { return document_request(p, range_formatting); }

  void initialized(const json& params);
  void exit(const json& params);
  void did_open(const json& params);
  void did_change(const json& params);
  void did_close(const json& params);
  void did_change_configuration(const json& params);

  void ask_configuration();
  void refresh(document& d);
  void refresh_all();
  void settle();

  sink send_;
  document_store docs_;
  client_settings settings_;
  encoding encoding_ = encoding::utf16;
  bool initialized_ = false, shut_down_ = false, exited_ = false;
  bool asks_configuration_ = false;  // the client answers workspace/configuration
  int next_request_ = 1;
  std::map<int, std::string> pending_;                           // our requests to the client by id: their method
  std::map<std::string, std::vector<offered_rewrite>> offered_;  // by document: the last rewrites offered
  std::set<std::string> changed_;                                // documents changed since they were last analysed
};

}  // namespace quorvane::lsp
