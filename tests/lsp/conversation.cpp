/*
 * Runs the language server in process on temporary files and builds the JSON messages that tests
 * send it. Messages are framed, joined and written out in full before the server starts; its
 * output is read and cut into replies only after it has returned. A test therefore cannot react to
 * a reply: an answer to a request of the server has to stand in the input beforehand, under the id
 * the server will use. Most builders paste their arguments into the JSON unescaped; did_open goes
 * through the JSON library, so its text may hold quotes and line ends.
 */
#include "conversation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

#include "io/program_io.h"
#include "lsp/run.h"

namespace lsp_test {

std::string framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

namespace {

// The messages of the output, each checked to have its header.
std::vector<std::string> messages_of(std::string_view out) {
  std::vector<std::string> found;
  while (!out.empty()) {
    std::size_t end = out.find("\r\n\r\n");
    std::string_view head = out.substr(0, end);
    EXPECT_TRUE(head.starts_with("Content-Length: ")) << out;
    // EXPECT only records the failure, so the loop has to stop here itself: without a proper
    // header there is no length to read.
    if (end == std::string_view::npos || !head.starts_with("Content-Length: ")) break;
    std::size_t n = std::stoul(std::string(head.substr(16)));
    found.emplace_back(out.substr(end + 4, n));
    // A body shorter than its header says would take the prefix past the end, which is undefined
    // for a string_view; min stops it there.
    out.remove_prefix(std::min(out.size(), end + 4 + n));
  }
  return found;
}

std::string read_all(std::FILE* f) {
  std::string s;
  // The stream stands at its end after the writing, and C requires a repositioning between writing
  // and reading.
  std::rewind(f);
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) s.append(chunk, n);
  return s;
}

}  // namespace

conversation converse_raw(const std::string& input) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  quorvane::io::program_io io;
  io.in = in, io.out = out, io.err = err;
  std::vector<std::string_view> args{"quorvane-lsp"};
  conversation c;
  c.status = quorvane::lsp::run(args, io);
  c.raw = read_all(out);
  c.err = read_all(err);
  c.replies = messages_of(c.raw);
  std::fclose(in), std::fclose(out), std::fclose(err);
  return c;
}

conversation converse(const std::vector<std::string>& messages) {
  std::string input;
  for (const std::string& m : messages) input += framed(m);
  return converse_raw(input);
}

// The library's default object sorts its keys, so texts that differ only in key order or blanks
// become equal. Malformed JSON throws.
std::string canonical(std::string_view json) { return nlohmann::json::parse(json).dump(); }

std::vector<std::string> opening(std::string_view capabilities, std::string_view options) {
  return {R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":)" + std::string(capabilities) +
              R"(,"initializationOptions":)" + std::string(options) + "}}",
          R"({"jsonrpc":"2.0","method":"initialized","params":{}})"};
}

std::string did_open(std::string_view uri, std::string_view text, int version) {
  nlohmann::json m = {
      {"jsonrpc", "2.0"},
      {"method", "textDocument/didOpen"},
      {"params",
       {{"textDocument", {{"uri", uri}, {"languageId", "spectrum-basic"}, {"version", version}, {"text", text}}}}}};
  return m.dump();
}

std::string request(int id, std::string_view method, std::string_view params) {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":")" + std::string(method) + R"(","params":)" +
         std::string(params) + "}";
}

// more goes inside params behind the position, so unless it is empty it has to begin with a comma.
std::string at(int id, std::string_view method, std::string_view uri, int line, int character, std::string_view more) {
  return request(id, method,
                 R"({"textDocument":{"uri":")" + std::string(uri) + R"("},"position":{"line":)" + std::to_string(line) +
                     R"(,"character":)" + std::to_string(character) + "}" + std::string(more) + "}");
}

std::vector<std::string> closing() {
  return {R"({"jsonrpc":"2.0","id":99,"method":"shutdown"})", R"({"jsonrpc":"2.0","method":"exit"})"};
}

// Argument-dependent lookup searches only std for these types, so callers outside the namespace
// need its using directive to find this operator.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace lsp_test
