/*
 * Builds the adapter's responses and events as JSON and passes them as text to the sink. Each kind
 * of message ends in send, the one place where seq is given out, so the numbers follow the order
 * of sending.
 */
#include "dap/protocol.h"

namespace quorvane::dap {

std::string serialise(const json& message) { return message.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string command_of(const json& request) {
  // A missing command and one that is not a string both give "", so a malformed request can still
  // be answered.
  auto c = request.find("command");
  return c != request.end() && c->is_string() ? c->get<std::string>() : std::string();
}

namespace {

// The seq of a request as it came, or 0 when it had none to echo.
json request_seq(const json& request) {
  auto s = request.find("seq");
  return s != request.end() && s->is_number_integer() ? *s : json(0);
}

}  // namespace

void outbox::respond(const json& request, json body) {
  json m = {
      {"type", "response"}, {"request_seq", request_seq(request)}, {"success", true}, {"command", command_of(request)}};
  // A null body leaves the member out; an empty object is still sent.
  if (!body.is_null()) m["body"] = std::move(body);
  send(std::move(m));
}

void outbox::refuse(const json& request, std::string_view message) {
  // The text goes out twice, as the short message and as the error's format, which showUser asks
  // the client to display.
  send({{"type", "response"},
        {"request_seq", request_seq(request)},
        {"success", false},
        {"command", command_of(request)},
        {"message", message},
        {"body", {{"error", {{"id", 1}, {"format", message}, {"showUser", true}}}}}});
}

void outbox::event(std::string_view name, json body) {
  json m = {{"type", "event"}, {"event", name}};
  if (!body.is_null()) m["body"] = std::move(body);
  send(std::move(m));
}

void outbox::output(std::string_view text, std::string_view category) {
  event("output", {{"category", category}, {"output", text}});
}

void outbox::send(json message) {
  message["seq"] = seq_++;
  send_(serialise(message));
}

}  // namespace quorvane::dap
