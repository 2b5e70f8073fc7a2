// quorvane-dap on any input.  Bit 0 of the first byte chooses: the rest as
// the raw stream the adapter reads (headers, bodies, whatever comes), or
// as requests, one JSON text a line, to a session launched on a small
// program with breakpoints, so that stepping, variables and writes run on
// a live machine.  A crash, a sanitizer report or an exception out of the
// adapter is a finding.
//
// Every adapter starts its machine from one boot, kept for the process,
// and the requests come as a client's burst: with bit 1 of the first byte
// the adapter is idle (and sends the screen of its last stop, a PNG) once,
// after the last of them, else never.  Booting and a PNG at every stop
// were four fifths of the time an input took.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

#include "dap/adapter.h"
#include "io/program_io.h"
#include "wire/framing.h"

using quorvane::dap::json;

namespace {

const char* const program =
    "10 DIM d(2,3): DIM c$(2,4): LET s$=\"ab\": LET n=1\n"
    "20 FOR i=1 TO 3: GO SUB 100: NEXT i\n"
    "30 PRINT n;s$: STOP\n"
    "100 LET n=n*2: LET d(1,i)=n: RETURN\n";

std::string program_file() {
  static const std::string name = [] {
    char path[] = "/tmp/fuzz-dap-XXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) {
      (void)write(fd, program, std::string_view(program).size());
      close(fd);
    }
    return std::string(path);
  }();
  return name;
}

quorvane::spectrum::boot_cache boots;

// The adapter is given time to run: as many slices as a short program needs.
void let_run(quorvane::dap::adapter& a) {
  for (int i = 0; i < 200 && a.running(); ++i) a.run_slice();
}

void serve_raw(std::string_view bytes, quorvane::io::program_io& io, bool idle) {
  quorvane::dap::adapter a([](const std::string&) {}, io);
  a.share_boots(boots);
  quorvane::wire::frame_parser parser;
  parser.feed(bytes);
  while (parser.ready() && !a.finished()) {
    quorvane::wire::frame f = parser.take();
    if (f.what == quorvane::wire::frame::message) a.receive(f.body);
    let_run(a);
  }
  if (idle) a.idle();
}

json request(int seq, const char* command, json arguments) {
  return {{"seq", seq}, {"type", "request"}, {"command", command}, {"arguments", arguments}};
}

void serve_session(std::string_view lines, quorvane::io::program_io& io, bool idle) {
  quorvane::dap::adapter a([](const std::string&) {}, io);
  a.share_boots(boots);
  int seq = 1;
  a.handle(request(seq++, "initialize", json::object()));
  a.handle(request(seq++, "launch", {{"program", program_file()}, {"stopOnEntry", true}}));
  a.handle(request(seq++, "setBreakpoints",
                   {{"source", {{"path", program_file()}}},
                    {"breakpoints", {{{"line", 4}}, {{"line", 2}, {"condition", "i > 1"}}}}}));
  a.handle(request(seq++, "configurationDone", json::object()));
  let_run(a);
  while (!lines.empty() && !a.finished()) {
    std::size_t end = lines.find('\n');
    std::string_view line = lines.substr(0, end);
    lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    a.receive(line);
    let_run(a);
  }
  if (idle) a.idle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::FILE* null = std::fopen("/dev/null", "r+b");
  quorvane::io::program_io io;
  io.in = null, io.out = null, io.err = null;
  bool idle = (data[0] & 2) != 0;
  if (data[0] & 1)
    serve_raw(rest, io, idle);
  else
    serve_session(rest, io, idle);
  std::fclose(null);
  return 0;
}
