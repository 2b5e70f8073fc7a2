// The adapter's side of the conversation: each request from the client in,
// the responses and events out through a sink, in order; between messages
// the program runs a slice at a time, so that a pause or a question about
// the threads is answered while it runs.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dap/breakpoints.h"
#include "dap/inspect.h"
#include "dap/launch.h"
#include "dap/protocol.h"
#include "io/program_io.h"
#include "spectrum/session.h"

namespace quorvane::dap {

class adapter {
 public:
  adapter(outbox::sink send, io::program_io& io) : out_(std::move(send)), io_(io) {}
  adapter(const adapter&) = delete;
  adapter& operator=(const adapter&) = delete;

  /// One message body as it came: parsed, then handled.  A body that is no
  /// JSON, or no request, is answered with a failure.
  void receive(std::string_view body);
  void handle(const json& request);

  /// The program runs: the caller lets it run a slice between messages.
  bool running() const { return state_ == state::running; }
  /// Runs the program for a few frames, or up to where it stops or ends.
  void run_slice();
  /// Nothing is waiting to be read: the screen of the last stop goes out
  /// now, unless the program went on before it could.
  void idle();
  /// The client has disconnected.
  bool finished() const { return disconnected_; }
  /// The boots that launches and restarts start from: the adapter's own
  /// unless a caller that makes many adapters shares one among them.
  void share_boots(spectrum::boot_cache& boots) { boots_ = &boots; }

 private:
  enum class state { fresh, initialized, launched, running, stopped, ended };
  enum class mode { run, entry, pause, step_in, next, step_out };
  using handler = void (adapter::*)(const json& request);
  static const std::map<std::string_view, handler>& handlers();

  void initialize(const json& r);
  void launch(const json& r);
  void attach(const json& r);
  void configuration_done(const json& r);
  void set_breakpoints(const json& r);
  void set_exception_breakpoints(const json& r);
  void threads(const json& r);
  void stack_trace(const json& r);
  void scopes(const json& r);
  void variables(const json& r);
  void set_variable(const json& r);
  void evaluate(const json& r);
  void exception_info(const json& r);
  void resume(const json& r);
  void step_in(const json& r) { step(r, mode::step_in); }
  void next(const json& r) { step(r, mode::next); }
  void step_out(const json& r) { step(r, mode::step_out); }
  void pause(const json& r);
  void restart(const json& r);
  void disconnect(const json& r);
  void terminate(const json& r);
  void screen(const json& r);

  void need_stopped(const char* what) const;
  void need_program(const char* what) const;
  void start_program();
  void step(const json& r, mode how);
  void go(mode how);
  bool watches_statements() const;
  bool at_statement(const spectrum::statement_start& where);
  bool breakpoint_stops(const spectrum::machine& m, int line, int statement);
  void stopped(const std::string& reason, const std::string& description = {});
  void ended(const spectrum::run_result& r);
  void finish();
  json breakpoint_reply(const breakpoint& b) const;
  void resolve_breakpoints();
  json repl(const std::string& command);
  std::string place_text(int line, int statement) const;

  outbox out_;
  io::program_io& io_;
  state state_ = state::fresh;
  bool disconnected_ = false;

  launch_config config_;
  std::unique_ptr<loaded_program> program_;
  std::unique_ptr<spectrum::session> session_;
  std::vector<std::string> source_lines_;  // the listing's text, for the output of each stop

  // Breakpoints as the client asked for them, by text line; resolved to
  // statements at each launch.
  struct requested {
    int id = 0;
    int text_line = 0, column = 0;
    std::string condition, hit_condition, log;
  };
  std::vector<requested> requested_;
  std::vector<breakpoint> breakpoints_;
  std::vector<bool> lines_with_breakpoints_ = std::vector<bool>(10000);
  int next_breakpoint_id_ = 1;
  bool stop_on_error_ = false, stop_on_break_ = false;

  mode mode_ = mode::run;
  std::uint16_t step_depth_ = 0;      // the GO SUB depth where a next or step out began
  unsigned long pause_asked_at_ = 0;  // the frame of a pause not yet reached
  std::string stop_reason_;
  bool stopped_at_statement_ = false;
  bool screen_due_ =
      false;  // the stop's screen is still to be sent  // the last slice ended at a statement the test stopped at
  std::vector<int> hit_ids_;
  std::optional<spectrum::run_result> ending_;  // the run is over, stopped to show it
  inspector inspect_;
  spectrum::boot_cache own_boots_;
  spectrum::boot_cache* boots_ = &own_boots_;
};

}  // namespace quorvane::dap
