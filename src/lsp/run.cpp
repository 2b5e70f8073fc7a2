#include "lsp/run.h"

#include "wire/framing.h"
#include "lsp/server.h"

namespace quorvane::lsp {

namespace {

constexpr std::string_view usage =
    "usage: quorvane-lsp [--stdio]\n"
    "The language server of quorvane: Spectrum BASIC listings checked as the\n"
    "48K ROM checks them, in any editor that speaks the Language Server\n"
    "Protocol on standard input and output.\n";

}  // namespace

int run(std::span<const std::string_view> args, io::program_io& io) {
  if (io::answer_standard_options(args, "quorvane-lsp", usage, io)) return 0;
  for (std::size_t i = 1; i < args.size(); ++i)
    if (args[i] != "--stdio") {
      std::fprintf(io.err, "quorvane-lsp: unknown option %.*s\n%.*s", int(args[i].size()), args[i].data(),
                   int(usage.size()), usage.data());
      return 2;
    }
  using wire::frame;
  server s([&](const json& m) { wire::write_frame(io.out, serialise(m)); });
  wire::frame_reader in(io.in);
  while (!s.exited()) {
    frame f = in.next();
    if (f.what == frame::end) return 1;
    if (f.what == frame::message)
      s.receive(f.body);
    else
      wire::write_frame(
          io.out, serialise(error_response(nullptr, f.what == frame::too_long ? invalid_request : parse_error, f.why)));
  }
  return s.exit_status();
}

}  // namespace quorvane::lsp
