/*
 * Runs the adapter from its command line. run settles the options, takes either the standard
 * streams or one accepted connection, and gives both to converse as a pair of FILE streams.
 * converse takes turns between handling the client's messages and running the program a slice at a
 * time, so requests still get through while the program runs.
 */
#include "dap/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dap/adapter.h"
#include "io/messages.h"
#include "io/options.h"
#include "dap/transport.h"
#include "wire/framing.h"

namespace quorvane::dap {

namespace {

constexpr std::string_view usage =
    "usage: quorvane-dap [--stdio | --port N]\n"
    "The debug adapter of quorvane: Spectrum BASIC debugged statement by statement\n"
    "on the emulated 48K Spectrum of quorvane-run, in any editor that speaks the\n"
    "Debug Adapter Protocol, on standard input and output or on 127.0.0.1:N.\n"
    "Exit status: 0 after a disconnect, 1 the end of the input without one,\n"
    "2 a bad command line or a port that cannot be listened on.\n";

constexpr io::option option_table[] = {{0, "stdio", false}, {0, "port", true}};

// The command line: --stdio (the default) or --port N; the port, or -1.
int read_options(io::program_args args) {
  io::option_scanner scan("quorvane-dap", args, option_table);
  int port = -1;
  for (io::scanned s; scan.next(s);) {
    if (!s.opt) io::usage_failure("quorvane-dap", "takes no file: " + std::string(s.argument));
    // --stdio changes nothing, so a port given beside it wins in either order; of several ports
    // the last one counts.
    if (s.opt->name != "port") continue;
    std::string n(s.argument);
    char* end = nullptr;
    long p = std::strtol(n.c_str(), &end, 10);
    // The range is tested on the long, before the cast to int. A number too big for a long comes
    // back as LONG_MAX and is refused here as well.
    if (n.empty() || *end || p < 1 || p > 65535)
      io::usage_failure("quorvane-dap", "--port wants a number from 1 to 65535, not '" + n + "'");
    port = static_cast<int>(p);
  }
  return port;
}

// The conversation on one input and output, until the client disconnects
// (0) or its input ends without that (1).
int converse(std::FILE* in, std::FILE* out, io::program_io& io) {
  adapter a([&](const std::string& m) { wire::write_frame(out, m); }, io);
  wire::frame_parser parser;
  message_input input(in);
  bool open = true;
  while (!a.finished()) {
    // Messages already parsed are handled one by one before more input is read, and finished() is
    // asked again between them.
    if (parser.ready()) {
      wire::frame f = parser.take();
      if (f.what == wire::frame::message) {
        a.receive(f.body);
      } else {
        // A bad frame holds no request to echo, so an empty object stands in, giving request_seq 0
        // and an empty command. The conversation goes on.
        outbox(([&](const std::string& m) { wire::write_frame(out, m); })).refuse(json::object(), f.why);
      }
      continue;
    }
    // Tested after the parser, so messages that came before the end of the input are still
    // handled.
    if (!open) break;
    if (!a.running()) a.idle();
    open = input.read(parser, !a.running());
    // The program gets a slice only when no message is waiting, so a request is handled before the
    // program goes further.
    if (open && !parser.ready() && a.running()) a.run_slice();
  }
  return a.finished() ? io::done : io::input_at_fault;
}

}  // namespace

int run(io::program_args args, io::program_io& io) {
  if (io::answer_standard_options(args, "quorvane-dap", usage, io, option_table)) return io::done;
  int port;
  try {
    port = read_options(args);
  } catch (const io::cannot_try& e) {
    std::fprintf(io.err, "%s%.*s", e.what(), int(usage.size()), usage.data());
    return io::not_tried;
  }
  if (port < 0) return converse(io.in, io.out, io);
  int client = accept_one(port);
  if (client < 0) {
    std::fprintf(io.err, "quorvane-dap: 127.0.0.1:%d: %s\n", port, std::strerror(errno));
    return io::not_tried;
  }
  std::FILE* in = fdopen(client, "r");
  // fclose closes the descriptor under its stream, so the second stream needs a duplicate of its
  // own.
  std::FILE* out = fdopen(::dup(client), "w");
  int status = in && out ? converse(in, out, io) : io::not_tried;
  if (in) std::fclose(in);
  if (out) std::fclose(out);
  return status;
}

}  // namespace quorvane::dap
