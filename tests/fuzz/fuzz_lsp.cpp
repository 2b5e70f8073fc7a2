// quorvane-lsp on any input.  Bit 0 of the first byte chooses: the rest as
// the raw stream the server reads (headers, bodies, whatever comes), or as
// the text of a document that is opened and asked about; bit 1 reads the
// document in labels mode, bit 2 counts positions in UTF-8, bits 3 and 4
// what is asked (the position requests at a few columns of one line, a
// rename there, the requests about the whole document, or a change of the
// first line and the position requests again), and the three above them
// the line (modulo the document's lines).  Each input asks one of these,
// never all of them at every line, so that it takes a few milliseconds and
// the fuzzer tries hundreds a second.  A crash, a sanitizer report, an
// exception out of the server or a token outside the text is a finding
// (the tokens are checked on the inputs that ask about the whole
// document).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "io/program_io.h"
#include "lsp/analysis.h"
#include "lsp/run.h"
#include "lsp/server.h"

using quorvane::lsp::json;

namespace {

void serve_raw(std::string_view bytes) {
  std::string copy(bytes);
  std::FILE* in = copy.empty() ? std::fopen("/dev/null", "rb") : fmemopen(copy.data(), copy.size(), "rb");
  std::FILE* out = std::fopen("/dev/null", "wb");
  quorvane::io::program_io io;
  io.in = in, io.out = out, io.err = out;
  std::vector<std::string_view> args{"quorvane-lsp"};
  quorvane::lsp::run(args, io);
  std::fclose(in), std::fclose(out);
}

json at(const char* method, int id, int line, int character) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"method", method},
          {"params",
           {{"textDocument", {{"uri", "file:///f.bas"}}},
            {"position", {{"line", line}, {"character", character}}},
            {"newName", id % 2 ? "100" : "x1"},
            {"context", {{"includeDeclaration", true}}}}}};
}

json about_document(int id) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"params", {{"textDocument", {{"uri", "file:///f.bas"}}}}}};
}

// Every position request at two columns of one line: the line number and
// inside a statement, or the first keyword and past the line's end, by
// the document's length.
void ask_at(quorvane::lsp::server& s, int line, std::size_t size) {
  const char* const methods[] = {"textDocument/hover",      "textDocument/definition",    "textDocument/references",
                                 "textDocument/completion", "textDocument/prepareRename", "textDocument/signatureHelp"};
  int id = 1;
  const int columns[2][2] = {{0, 9}, {3, 200}};
  for (int c : columns[size % 2])
    for (const char* m : methods) s.handle(at(m, id++, line, c));
}

// The requests about the whole document; the code actions run the
// renumberer over it.
void ask_about_all(quorvane::lsp::server& s, int lines) {
  json r = about_document(30);
  r["method"] = "textDocument/semanticTokens/full";
  s.handle(r);
  r = about_document(31);
  r["method"] = "textDocument/documentSymbol";
  s.handle(r);
  for (const char* method :
       {"textDocument/foldingRange", "textDocument/inlayHint", "textDocument/codeLens", "textDocument/formatting"}) {
    r = about_document(33);
    r["method"] = method;
    s.handle(r);
  }
  r = about_document(32);
  r["method"] = "textDocument/codeAction";
  r["params"]["range"] = {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", lines}, {"character", 0}}}};
  s.handle(r);
}

void serve_document(std::string_view text, unsigned char how) {
  quorvane::lsp::server s([](const json& m) { (void)quorvane::lsp::serialise(m); });
  json caps = how & 4 ? json{{"general", {{"positionEncodings", {"utf-8"}}}}} : json::object();
  s.handle({{"jsonrpc", "2.0"},
            {"id", 0},
            {"method", "initialize"},
            {"params", {{"capabilities", caps}, {"initializationOptions", {{"labels", (how & 2) != 0}}}}}});
  s.handle({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
  std::string t(text);
  s.handle({{"jsonrpc", "2.0"},
            {"method", "textDocument/didOpen"},
            {"params", {{"textDocument", {{"uri", "file:///f.bas"}, {"version", 1}, {"text", t}}}}}});
  int lines = 0;
  for (char c : t) lines += c == '\n';
  const int line = (how >> 5) % (lines + 1);
  switch (how >> 3 & 3) {
    case 0:
      ask_at(s, line, t.size());
      break;
    case 1:
      s.handle(at("textDocument/rename", 20, line, 9));
      s.handle(at("textDocument/rename", 21, line, 1));
      break;
    case 2:
      ask_about_all(s, lines);
      break;
    case 3:
      // The first line's second character replaced by a line end.
      s.handle({{"jsonrpc", "2.0"},
                {"method", "textDocument/didChange"},
                {"params",
                 {{"textDocument", {{"uri", "file:///f.bas"}, {"version", 2}}},
                  {"contentChanges",
                   {{{"range", {{"start", {{"line", 0}, {"character", 1}}}, {"end", {{"line", 0}, {"character", 2}}}}},
                     {"text", "\n"}}}}}}});
      ask_at(s, line + 1, t.size());
      break;
  }
}

void check_tokens(std::string_view text, unsigned char how) {
  quorvane::check::check_settings mode;
  mode.labels = (how & 2) != 0;
  quorvane::lsp::line_index lines(text);
  quorvane::lsp::analysis a = quorvane::lsp::analyse(text, lines, mode);
  std::size_t last = 0;
  for (const quorvane::lsp::token& t : a.tokens) {
    if (t.at < last || t.at > text.size() || t.size > text.size() - t.at) std::abort();
    last = t.at;
  }
  for (const quorvane::lsp::line_target& g : a.targets)
    if (g.at > text.size() || g.size > text.size() - g.at || g.label >= static_cast<int>(a.labels.size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    serve_raw(rest);
  } else {
    // The tokens are checked where the whole document is asked about,
    // the semantic tokens among it: a fourth of the inputs, each a
    // conversion more.
    if ((data[0] >> 3 & 3) == 2) check_tokens(rest, data[0]);
    serve_document(rest, data[0]);
  }
  return 0;
}
