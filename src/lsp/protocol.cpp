/*
 * Builds the JSON-RPC 2.0 envelopes and turns them into text. A notification carries no id, which
 * is what tells the receiver not to answer.
 */
#include "lsp/protocol.h"

namespace quorvane::lsp {

json response(const json& id, json result) { return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}; }

json error_response(const json& id, int code, std::string_view message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json notification(std::string_view method, json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

json request(const json& id, std::string_view method, json params) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

// Indent -1 gives compact output, and invalid UTF-8 is replaced where dump would otherwise throw.
std::string serialise(const json& message) { return message.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace quorvane::lsp
