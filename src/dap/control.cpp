// Running and stopping: breakpoints resolved to statements, the statement
// hook that decides where the program stops, and what the client is told
// when it stops or ends.
#include <filesystem>

#include "dap/adapter.h"
#include "dap/screen_body.h"
#include "spectrum/report.h"
#include "spectrum/system_vars.h"

namespace quorvane::dap {

namespace {

namespace sv = spectrum::sysvar;

// Frames run between two looks at the client's messages: half a
// millisecond of the host's time, a twentieth of a second of the Spectrum's.
constexpr int slice_frames = 3;
// A pause stops at the next statement; a program that begins none so long
// (it waits for a key, or runs machine code) is stopped where it is.
constexpr unsigned long pause_frames = 10;

bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code e1, e2;
  auto ca = std::filesystem::weakly_canonical(a, e1), cb = std::filesystem::weakly_canonical(b, e2);
  return !e1 && !e2 && ca == cb;
}

bool is_break(char code) { return code == 'L' || code == 'D'; }

}  // namespace

void adapter::set_breakpoints(const json& r) {
  const json& a = r.contains("arguments") && r["arguments"].is_object() ? r["arguments"] : json::object();
  std::string path;
  if (auto s = a.find("source"); s != a.end() && s->is_object() && s->contains("path") && (*s)["path"].is_string())
    path = (*s)["path"].get<std::string>();
  std::vector<requested> asked;
  if (auto b = a.find("breakpoints"); b != a.end() && b->is_array()) {
    for (const json& one : *b) {
      if (!one.is_object() || !one.contains("line") || !one["line"].is_number_integer())
        throw request_error{"setBreakpoints: each breakpoint needs a line"};
      requested q;
      q.id = next_breakpoint_id_++;
      q.text_line = one["line"].get<int>();
      if (one.contains("column") && one["column"].is_number_integer()) q.column = one["column"].get<int>();
      if (one.contains("condition") && one["condition"].is_string()) q.condition = one["condition"].get<std::string>();
      if (one.contains("hitCondition") && one["hitCondition"].is_string())
        q.hit_condition = one["hitCondition"].get<std::string>();
      if (one.contains("logMessage") && one["logMessage"].is_string()) q.log = one["logMessage"].get<std::string>();
      asked.push_back(q);
    }
  }
  bool ours = program_ && !program_->places.empty() && same_file(path, config_.program);
  json replies = json::array();
  if (!ours) {
    for (const requested& q : asked) {
      json b = {{"verified", false}, {"line", q.text_line}, {"id", next_breakpoint_id_++}};
      b["message"] = program_ && program_->places.empty() ? "the program was not launched from a listing"
                                                          : "not the listing being debugged";
      replies.push_back(b);
    }
    return out_.respond(r, {{"breakpoints", replies}});
  }
  requested_ = std::move(asked);
  resolve_breakpoints();
  for (const breakpoint& b : breakpoints_) replies.push_back(breakpoint_reply(b));
  out_.respond(r, {{"breakpoints", replies}});
}

// Each breakpoint asked for lands on a statement of the listing; one that
// cannot (past the last statement, a condition that cannot be read) is
// kept unverified, with the reason, and never stops the program.
void adapter::resolve_breakpoints() {
  std::vector<breakpoint> resolved;
  std::fill(lines_with_breakpoints_.begin(), lines_with_breakpoints_.end(), false);
  for (const requested& q : requested_) {
    breakpoint b;
    b.id = q.id;
    b.text_line = q.text_line;
    b.text_column = q.column;
    b.line = -1;
    try {
      if (!q.condition.empty()) b.when = read_condition(q.condition);
      if (!q.hit_condition.empty()) b.hits_wanted = read_hit_condition(q.hit_condition);
      if (!q.log.empty()) b.log = q.log;
      const statement_place* p = program_ ? program_->places.landing(q.text_line, q.column) : nullptr;
      if (!p) throw request_error{"no statement on line " + std::to_string(q.text_line) + " or after it"};
      b.line = p->line;
      b.statement = p->statement;
      b.text_line = p->text_line;
      b.text_column = p->text_column;
      lines_with_breakpoints_[static_cast<std::size_t>(b.line)] = true;
    } catch (const request_error& e) {
      b.line = -1;
      b.log = "cannot stop here: " + e.message;
    }
    resolved.push_back(b);
  }
  breakpoints_ = std::move(resolved);
}

json adapter::breakpoint_reply(const breakpoint& b) const {
  json j = {{"id", b.id}, {"verified", b.line >= 0}, {"line", b.text_line}};
  if (b.line < 0) {
    j["message"] = b.log->substr(std::string("cannot stop here: ").size());
    return j;
  }
  j["column"] = b.text_column;
  j["source"] = {{"name", std::filesystem::path(config_.program).filename().string()}, {"path", config_.program}};
  j["message"] = "stops at " + place_text(b.line, b.statement);
  return j;
}

void adapter::resume(const json& r) {
  need_stopped("continue");
  out_.respond(r, {{"allThreadsContinued", true}});
  if (ending_) return finish();
  go(mode::run);
}

void adapter::step(const json& r, mode how) {
  need_stopped(how == mode::next ? "next" : how == mode::step_in ? "stepIn" : "stepOut");
  out_.respond(r, nullptr);
  if (ending_) return finish();
  step_depth_ = gosub_depth(session_->state());
  go(how);
}

void adapter::pause(const json& r) {
  if (state_ == state::stopped) return out_.respond(r, nullptr);
  if (state_ != state::running) throw request_error{"pause: no program is running"};
  out_.respond(r, nullptr);
  mode_ = mode::pause;
  pause_asked_at_ = session_->frame();
}

void adapter::go(mode how) {
  mode_ = how;
  state_ = state::running;
  hit_ids_.clear();
  screen_due_ = false;
}

// Statements are watched only while something can stop at one: without
// breakpoints a continue runs at the machine's speed.
bool adapter::watches_statements() const {
  if (mode_ != mode::run) return true;
  for (const breakpoint& b : breakpoints_)
    if (b.line >= 0) return true;
  return false;
}

bool adapter::at_statement(const spectrum::statement_start& where) {
  if (where.line >= spectrum::command_line) return false;  // LOAD "" and other commands
  const spectrum::machine& m = session_->state();
  int line = static_cast<int>(where.line), statement = static_cast<int>(where.statement);
  stopped_at_statement_ = true;
  switch (mode_) {
    case mode::run:
      stopped_at_statement_ = false;
      break;
    case mode::entry:
      stop_reason_ = "entry";
      return true;
    case mode::pause:
      stop_reason_ = "pause";
      return true;
    case mode::step_in:
      stop_reason_ = "step";
      return true;
    case mode::next:
      if (gosub_depth(m) >= step_depth_) return stop_reason_ = "step", true;
      stopped_at_statement_ = false;
      break;
    case mode::step_out:
      if (gosub_depth(m) > step_depth_) return stop_reason_ = "step", true;
      stopped_at_statement_ = false;
      break;
  }
  if (line >= static_cast<int>(lines_with_breakpoints_.size()) ||
      !lines_with_breakpoints_[static_cast<std::size_t>(line)])
    return false;
  return stopped_at_statement_ = breakpoint_stops(m, line, statement);
}

bool adapter::breakpoint_stops(const spectrum::machine& m, int line, int statement) {
  std::optional<std::vector<program_variable>> vars;
  bool stop = false;
  for (breakpoint& b : breakpoints_) {
    if (b.line != line || b.statement != statement) continue;
    if (!vars) vars = read_variables(m);
    if (b.when) {
      try {
        if (!holds(*b.when, m, *vars)) continue;
      } catch (const request_error& e) {
        // What cannot be told stops the program, and says why.
        out_.output("breakpoint at " + place_text(line, statement) + ": cannot evaluate the condition: " + e.message +
                    "\n");
      }
    }
    ++b.hits;
    if (b.hits_wanted && !hit_condition_met(*b.hits_wanted, b.hits)) continue;
    if (b.log) {
      out_.output(log_text(*b.log, m, *vars) + "\n");
      continue;
    }
    if (!stop) hit_ids_.clear();
    hit_ids_.push_back(b.id);
    stop = true;
  }
  if (stop) stop_reason_ = "breakpoint";
  return stop;
}

void adapter::run_slice() {
  stopped_at_statement_ = false;
  spectrum::statement_test test;
  if (watches_statements()) test = [this](const spectrum::statement_start& w) { return at_statement(w); };
  if (auto end = session_->run_until(test, slice_frames)) return ended(*end);
  if (stopped_at_statement_) return stopped(stop_reason_);
  if (mode_ == mode::pause && session_->frame() >= pause_asked_at_ + pause_frames) return stopped("pause");
}

void adapter::stopped(const std::string& reason, const std::string& description) {
  state_ = state::stopped;
  mode_ = mode::run;
  const spectrum::machine& m = session_->state();
  inspect_.stopped(m);
  json body = {{"reason", reason}, {"threadId", 1}, {"allThreadsStopped", true}};
  if (!hit_ids_.empty()) body["hitBreakpointIds"] = hit_ids_;
  if (!description.empty()) body["description"] = description, body["text"] = description;
  int line = m.peek16(sv::ppc), statement = m.peek(sv::subppc);
  std::string said = description.empty() ? reason + " at " + place_text(line, statement) : description;
  if (const statement_place* p = program_->places.find(line, statement))
    if (p->text_line >= 1 && p->text_line <= static_cast<int>(source_lines_.size()))
      said += ": " + source_lines_[static_cast<std::size_t>(p->text_line - 1)];
  out_.output(said + "\n");
  out_.event("stopped", body);
  screen_due_ = true;
}

// Drawing and packing the screen takes longer than a step: it is sent once
// the client has nothing more to ask, and not at all for a stop that a
// quick step has left already.
void adapter::idle() {
  if (!screen_due_ || !session_) return;
  screen_due_ = false;
  out_.event("quorvaneScreen", screen_body(session_->state()));
}

void adapter::ended(const spectrum::run_result& r) {
  ending_ = r;
  const spectrum::ending& e = r.end;
  bool error = e.kind == spectrum::ending::report && spectrum::exit_status(e) == spectrum::status_report;
  if (!r.load_failure && error && ((is_break(e.code) && stop_on_break_) || (!is_break(e.code) && stop_on_error_))) {
    hit_ids_.clear();
    return stopped("exception", spectrum::describe(e));
  }
  finish();
}

// The end of the run: the report as the Spectrum prints it, then the
// events that close the debug session.
void adapter::finish() {
  int status = 0;
  if (ending_) {
    out_.output(spectrum::describe(ending_->end) + "\n");
    if (ending_->load_failure)
      out_.output("quorvane-dap: " + config_.program + ": " + *ending_->load_failure + "\n", "stderr");
    status = ending_->load_failure ? spectrum::status_could_not_try : spectrum::exit_status(ending_->end);
    screen_due_ = false;
    out_.event("quorvaneScreen", screen_body(session_->state()));
  }
  state_ = state::ended;
  out_.event("exited", {{"exitCode", status}});
  out_.event("terminated");
}

}  // namespace quorvane::dap
