// A conversation with quorvane-lsp in process, through the run that main
// calls: the client's messages framed on its input, its output cut back
// into messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lsp_test {

/// One message with its Content-Length header.
std::string framed(std::string_view body);

struct conversation {
  std::vector<std::string> replies;  // each message the server wrote, as written
  std::string raw;                   // its whole output
  std::string err;                   // what it wrote on standard error
  int status = -1;
};

/// Runs the server on input as it stands (framed already).
conversation converse_raw(const std::string& input);

/// Runs the server on the messages (JSON texts), each framed.
conversation converse(const std::vector<std::string>& messages);

/// The JSON text in the form the server writes: compact, keys in order.
std::string canonical(std::string_view json);

/// The messages that open a conversation: initialize with these
/// capabilities and initializationOptions, and initialized.
std::vector<std::string> opening(std::string_view capabilities = "{}", std::string_view options = "null");
/// Opens a document named uri with the text.
std::string did_open(std::string_view uri, std::string_view text, int version = 1);
/// A request with an id, method and params.
std::string request(int id, std::string_view method, std::string_view params);
/// A request about a document at a position.
std::string at(int id, std::string_view method, std::string_view uri, int line, int character,
               std::string_view more = "");
/// shutdown (id 99) and exit.
std::vector<std::string> closing();

/// The concatenation of message lists.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);

}  // namespace lsp_test
