/*
 * Reads framed messages from the input, hands each body to one server object and writes what the
 * server sends as frames, until the server has seen exit or the input ends. The command line is
 * checked before any of this, so a bad one returns without a frame written. The server itself
 * touches no stream: the sink given to it does the serialising and framing.
 */
#include "lsp/run.h"

#include <string>

#include "io/messages.h"
#include "io/options.h"
#include "wire/framing.h"
#include "lsp/server.h"

namespace quorvane::lsp {

namespace {

constexpr std::string_view usage =
    "usage: quorvane-lsp [--stdio]\n"
    "The language server of quorvane: Spectrum BASIC listings checked as the\n"
    "48K ROM checks them, in any editor that speaks the Language Server\n"
    "Protocol on standard input and output.  Exit status: 0 after shutdown and\n"
    "exit, 1 an exit or the end of the input without shutdown, 2 a bad command line.\n";

constexpr io::option option_table[] = {{0, "stdio", false}};

// The command line: --stdio, the one way there is, or nothing.
void read_options(std::span<const std::string_view> args) {
  io::option_scanner scan("quorvane-lsp", args, option_table);
  for (io::scanned s; scan.next(s);)
    if (!s.opt) io::usage_failure("quorvane-lsp", "takes no file: " + std::string(s.argument));
}

}  // namespace

int run(std::span<const std::string_view> args, io::program_io& io) {
  if (io::answer_standard_options(args, "quorvane-lsp", usage, io, option_table)) return io::done;
  try {
    read_options(args);
  } catch (const io::cannot_try& e) {
    std::fprintf(io.err, "%s%.*s", e.what(), int(usage.size()), usage.data());
    return io::not_tried;
  }
  using wire::frame;
  server s([&](const json& m) { wire::write_frame(io.out, serialise(m)); });
  wire::frame_reader in(io.in);
  while (!s.exited()) {
    // Analysis of changed documents is put off while more input waits; without this call the
    // diagnostics of the last change would not appear until another message came.
    if (!in.waiting()) s.idle();  // before waiting for the client
    frame f = in.next();
    if (f.what == frame::end) {
      s.idle();
      return 1;
    }
    // A frame that could not be read has no id to quote, so its error carries a null one, and the
    // loop goes on.
    if (f.what == frame::message)
      s.receive(f.body);
    else
      wire::write_frame(
          io.out, serialise(error_response(nullptr, f.what == frame::too_long ? invalid_request : parse_error, f.why)));
  }
  return s.exit_status();
}

}  // namespace quorvane::lsp
