// The Debug Adapter Protocol's messages: requests from the client, the
// adapter's responses and events, each numbered by the adapter's own seq.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quorvane::dap {

using json = nlohmann::json;

/// A request that cannot be carried out: answered with success false and
/// this text, and the conversation goes on.
struct request_error {
  std::string message;
};

/// Numbers and sends what the adapter says.
class outbox {
 public:
  using sink = std::function<void(const std::string&)>;
  explicit outbox(sink send) : send_(std::move(send)) {}

  void respond(const json& request, json body);
  void refuse(const json& request, std::string_view message);
  void event(std::string_view name, json body = json::object());
  /// An output event: text in the debug console.
  void output(std::string_view text, std::string_view category = "console");

 private:
  void send(json message);
  sink send_;
  long long seq_ = 1;
};

/// The text of a message as it is sent: compact, and any byte that is no
/// UTF-8 replaced rather than refused.
std::string serialise(const json& message);

/// The request's command, or "" when it is none.
std::string command_of(const json& request);

}  // namespace quorvane::dap
