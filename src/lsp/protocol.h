// JSON-RPC 2.0 as the Language Server Protocol uses it: requests (with an
// id) are answered with a result or an error, notifications are not.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quorvane::lsp {

using json = nlohmann::json;

/// The error codes of JSON-RPC and of the protocol.
enum error_code : int {
  parse_error = -32700,
  invalid_request = -32600,
  method_not_found = -32601,
  invalid_params = -32602,
  internal_error = -32603,
  server_not_initialized = -32002,
  request_failed = -32803,
};

/// A failure while handling a request, answered with its code and message.
struct request_error {
  int code;
  std::string message;
};

json response(const json& id, json result);
json error_response(const json& id, int code, std::string_view message);
json notification(std::string_view method, json params);
json request(const json& id, std::string_view method, json params);

/// The text of a message as it is sent: compact, and any byte that is no
/// UTF-8 replaced rather than refused.
std::string serialise(const json& message);

}  // namespace quorvane::lsp
