#include "dap/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dap/adapter.h"
#include "dap/transport.h"
#include "wire/framing.h"

namespace quorvane::dap {

namespace {

constexpr std::string_view usage =
    "usage: quorvane-dap [--stdio | --port N]\n"
    "The debug adapter of quorvane: Spectrum BASIC debugged statement by statement\n"
    "on the emulated 48K Spectrum of quorvane-run, in any editor that speaks the\n"
    "Debug Adapter Protocol, on standard input and output or on 127.0.0.1:N.\n";

int usage_error(const io::program_io& io, const std::string& why) {
  std::fprintf(io.err, "quorvane-dap: %s\n%.*s", why.c_str(), int(usage.size()), usage.data());
  return 2;
}

// The conversation on one input and output, until the client disconnects
// (0) or its input ends without that (1).
int converse(std::FILE* in, std::FILE* out, io::program_io& io) {
  adapter a([&](const std::string& m) { wire::write_frame(out, m); }, io);
  wire::frame_parser parser;
  message_input input(in);
  bool open = true;
  while (!a.finished()) {
    if (parser.ready()) {
      wire::frame f = parser.take();
      if (f.what == wire::frame::message) {
        a.receive(f.body);
      } else {
        outbox(([&](const std::string& m) { wire::write_frame(out, m); })).refuse(json::object(), f.why);
      }
      continue;
    }
    if (!open) break;
    if (!a.running()) a.idle();
    open = input.read(parser, !a.running());
    if (open && !parser.ready() && a.running()) a.run_slice();
  }
  return a.finished() ? 0 : 1;
}

}  // namespace

int run(io::program_args args, io::program_io& io) {
  if (io::answer_standard_options(args, "quorvane-dap", usage, io, {"--port"})) return 0;
  int port = -1;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--stdio") continue;
    if (args[i] != "--port") return usage_error(io, "unknown option " + std::string(args[i]));
    if (i + 1 == args.size()) return usage_error(io, "--port wants a port number");
    std::string n(args[++i]);
    char* end = nullptr;
    long p = std::strtol(n.c_str(), &end, 10);
    if (n.empty() || *end || p < 1 || p > 65535)
      return usage_error(io, "--port wants a number from 1 to 65535, not '" + n + "'");
    port = static_cast<int>(p);
  }
  if (port < 0) return converse(io.in, io.out, io);
  int client = accept_one(port);
  if (client < 0) {
    std::fprintf(io.err, "quorvane-dap: 127.0.0.1:%d: %s\n", port, std::strerror(errno));
    return 2;
  }
  std::FILE* in = fdopen(client, "r");
  std::FILE* out = fdopen(::dup(client), "w");
  int status = in && out ? converse(in, out, io) : 2;
  if (in) std::fclose(in);
  if (out) std::fclose(out);
  return status;
}

}  // namespace quorvane::dap
