/*
 * Answers a debugger client's requests about a BASIC program running on an emulated Spectrum.
 * receive parses a body, and handle checks it, finds its method in a table and turns the errors
 * thrown there into refusals, so a method throws before it has responded. The methods share one
 * state, which moves from fresh through initialized and launched to running, stopped or ended, and
 * each checks the state it needs. initialize, launch and configurationDone must come in that
 * order; the program starts to run only with the last.
 */
#include "dap/adapter.h"

#include <filesystem>

#include "core/diag.h"
#include "dap/screen_body.h"
#include "spectrum/keys.h"
#include "spectrum/report.h"

namespace quorvane::dap {

namespace {

// The filter names "error" and "break" are the ones set_exception_breakpoints compares with, so
// they change together. The defaults only advise the client: both flags in the adapter stay off
// until it sends its filters.
json capabilities() {
  return {{"supportsConfigurationDoneRequest", true},
          {"supportsConditionalBreakpoints", true},
          {"supportsHitConditionalBreakpoints", true},
          {"supportsLogPoints", true},
          {"supportsSetVariable", true},
          {"supportsEvaluateForHovers", true},
          {"supportsRestartRequest", true},
          {"supportsTerminateRequest", true},
          {"supportsExceptionInfoRequest", true},
          {"supportTerminateDebuggee", true},
          {"supportsBreakpointLocationsRequest", false},
          {"exceptionBreakpointFilters",
           {{{"filter", "error"},
             {"label", "On any error report"},
             {"default", true},
             {"description", "Stops where the program ends in a report other than 0 OK or 9 STOP statement"}},
            {{"filter", "break"},
             {"label", "On BREAK"},
             {"default", true},
             {"description", "Stops where BREAK ends the program: L BREAK into program, D BREAK - CONT repeats"}}}}};
}

// The reference points into r or to the static empty object, so it is good for as long as r lives.
// Arguments that are absent or no object read as empty, and the lookups that follow need no check
// of their own.
const json& arguments_of(const json& r) {
  static const json none = json::object();
  auto a = r.find("arguments");
  return a != r.end() && a->is_object() ? *a : none;
}

int int_argument(const json& r, const char* name) {
  const json& a = arguments_of(r);
  auto v = a.find(name);
  // A value of the wrong type is refused like an absent one: "5" and 5.0 are both no integer here.
  if (v == a.end() || !v->is_number_integer()) throw request_error{std::string(name) + " missing"};
  return v->get<int>();
}

std::string string_argument(const json& r, const char* name) {
  const json& a = arguments_of(r);
  auto v = a.find(name);
  if (v == a.end() || !v->is_string()) throw request_error{std::string(name) + " missing"};
  return v->get<std::string>();
}

// Starts with one empty line, so back() is valid from the first byte and text line n is entry n -
// 1. "a\r\nb" gives "a" and "b"; "a\n" gives "a" and an empty line.
std::vector<std::string> lines_of(const std::vector<unsigned char>& text) {
  std::vector<std::string> lines(1);
  for (unsigned char c : text) {
    if (c == '\n') {
      if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(c);
    }
  }
  return lines;
}

}  // namespace

const std::map<std::string_view, adapter::handler>& adapter::handlers() {
  static const std::map<std::string_view, handler> table = {
      {"initialize", &adapter::initialize},
      {"launch", &adapter::launch},
      {"attach", &adapter::attach},
      {"configurationDone", &adapter::configuration_done},
      {"setBreakpoints", &adapter::set_breakpoints},
      {"setExceptionBreakpoints", &adapter::set_exception_breakpoints},
      {"threads", &adapter::threads},
      {"stackTrace", &adapter::stack_trace},
      {"scopes", &adapter::scopes},
      {"variables", &adapter::variables},
      {"setVariable", &adapter::set_variable},
      {"evaluate", &adapter::evaluate},
      {"exceptionInfo", &adapter::exception_info},
      {"continue", &adapter::resume},
      {"next", &adapter::next},
      {"stepIn", &adapter::step_in},
      {"stepOut", &adapter::step_out},
      {"pause", &adapter::pause},
      {"restart", &adapter::restart},
      {"disconnect", &adapter::disconnect},
      {"terminate", &adapter::terminate},
      {"quorvaneScreen", &adapter::screen},
  };
  return table;
}

void adapter::receive(std::string_view body) {
  // With the exceptions switched off, bad JSON comes back as a discarded value to test for.
  json m = json::parse(body, nullptr, false);
  if (m.is_discarded()) return out_.refuse(json::object(), "the message is no JSON");
  handle(m);
}

void adapter::handle(const json& r) {
  if (!r.is_object()) return out_.refuse(json::object(), "a message is a JSON object");
  auto type = r.find("type");
  if (type == r.end() || *type != "request") {
    // The client's answers to requests of the adapter: it sends none.
    if (type != r.end() && *type == "response") return;
    return out_.refuse(r, "a message to the adapter is a request");
  }
  std::string command = command_of(r);
  auto h = handlers().find(command);
  if (h == handlers().end())
    return out_.refuse(r, command.empty() ? std::string("a request needs a command") : "unknown request " + command);
  // disconnect is let through so that a client can leave before it has initialized anything. An
  // unknown command has been refused above, whatever the state.
  if (state_ == state::fresh && command != "initialize" && command != "disconnect")
    return out_.refuse(r, "the first request is initialize");
  try {
    (this->*h->second)(r);
  } catch (const request_error& e) {
    out_.refuse(r, e.message);
  } catch (const fatal_error& e) {
    // A refusal carries plain message text, so the newlines that end a printed line come off.
    std::string why = e.what();
    while (!why.empty() && why.back() == '\n') why.pop_back();
    out_.refuse(r, why);
  }
}

void adapter::need_stopped(const char* what) const {
  if (state_ == state::stopped) return;
  if (state_ == state::running) throw request_error{std::string(what) + ": the program is running"};
  throw request_error{std::string(what) + ": no program is stopped"};
}

// Asks only for a session, not for a stop, so what relies on it also works while the program runs.
void adapter::need_program(const char* what) const {
  if (!session_) throw request_error{std::string(what) + ": no program is running"};
}

void adapter::initialize(const json& r) {
  if (state_ != state::fresh) throw request_error{"initialize: the adapter is initialized already"};
  state_ = state::initialized;
  out_.respond(r, capabilities());
}

void adapter::attach(const json&) { throw request_error{"attach: quorvane-dap runs the program itself: use launch"}; }

void adapter::launch(const json& r) {
  // Only one launch succeeds; after that, even when the program has ended, a new run comes from
  // restart. A launch that fails in reading or converting leaves the state as it was, so the
  // client may try again.
  if (state_ != state::initialized) throw request_error{"launch: a program is launched already"};
  config_ = read_launch(arguments_of(r));
  start_program();
  state_ = state::launched;
  out_.respond(r, nullptr);
  // The event invites the client to send its breakpoints and then configurationDone, which is
  // accepted because the state is launched by now.
  out_.event("initialized");
}

// Reads and converts the program, boots the machine and enters LOAD "";
// the program itself runs once the client has set its breakpoints.
void adapter::start_program() {
  // Program and session are built in locals, so an error in loading leaves the members untouched.
  // Moving the pointers later does not move the objects, and references between them stay good.
  auto p = std::make_unique<loaded_program>(load(config_, io_));
  for (const std::string& w : p->warnings) out_.output(w + "\n", "stderr");
  auto s = p->snapshot ? std::make_unique<spectrum::session>(p->rom, *p->snapshot, p->how)
                       : std::make_unique<spectrum::session>(p->rom, p->tape, config_.program, p->how);
  // The cache is offered the session before the boot and is handed it again right after, before
  // the program itself has run.
  boots_->give(*s, p->rom);
  s->run_until({}, 0);  // boots the machine and puts LOAD "" in
  boots_->keep(*s, p->rom);
  source_lines_.clear();
  if (!p->places.empty()) source_lines_ = lines_of(io_.read(config_.program));
  program_ = std::move(p);
  session_ = std::move(s);
  // The ending of an earlier run would otherwise be shown as this one's.
  ending_.reset();
  resolve_breakpoints();
}

void adapter::configuration_done(const json& r) {
  if (state_ != state::launched) throw request_error{"configurationDone: no program is launched and waiting"};
  // The response goes out before go, so that it precedes whatever the run sends.
  out_.respond(r, nullptr);
  go(config_.stop_on_entry ? mode::entry : mode::run);
}

void adapter::set_exception_breakpoints(const json& r) {
  // Each request replaces the whole choice: a filter not named is off, and an empty list turns
  // both off.
  stop_on_error_ = stop_on_break_ = false;
  const json& a = arguments_of(r);
  if (auto f = a.find("filters"); f != a.end() && f->is_array())
    for (const json& name : *f) {
      if (name == "error") stop_on_error_ = true;
      if (name == "break") stop_on_break_ = true;
    }
  out_.respond(r, {{"breakpoints", json::array()}});
}

void adapter::threads(const json& r) { out_.respond(r, {{"threads", {{{"id", 1}, {"name", "Spectrum"}}}}}); }

std::string adapter::place_text(int line, int statement) const {
  return std::to_string(line) + ":" + std::to_string(statement);
}

// Frame 0 is the current statement and the ones behind it are GO SUBs, named like "100:1" and
// "20:3 GO SUB". The index serves as the id.
void adapter::stack_trace(const json& r) {
  need_stopped("stackTrace");
  std::vector<frame_place> frames = frames_of(session_->state());
  // Behind a report the machine stack is the editor's: the GO SUBs are not
  // read from it.
  if (ending_) frames.resize(1);
  // A report carries its own line and statement, which take the place of what was read from the
  // machine.
  if (ending_ && ending_->end.kind == spectrum::ending::report)
    frames[0] = {static_cast<int>(ending_->end.line), static_cast<int>(ending_->end.statement)};
  json out = json::array();
  std::filesystem::path path(config_.program);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const frame_place& f = frames[i];
    json frame = {
        {"id", i}, {"name", place_text(f.line, f.statement) + (i ? " GO SUB" : "")}, {"line", 0}, {"column", 0}};
    if (const statement_place* p = program_->places.find(f.line, f.statement)) {
      frame["line"] = p->text_line;
      frame["column"] = p->text_column;
      frame["source"] = {{"name", path.filename().string()}, {"path", config_.program}};
    }
    out.push_back(frame);
  }
  out_.respond(r, {{"stackFrames", out}, {"totalFrames", frames.size()}});
}

void adapter::scopes(const json& r) {
  need_stopped("scopes");
  out_.respond(r, inspect_.scopes());
}

void adapter::variables(const json& r) {
  need_stopped("variables");
  out_.respond(r, inspect_.variables(int_argument(r, "variablesReference"), session_->state()));
}

void adapter::set_variable(const json& r) {
  need_stopped("setVariable");
  // A program that has ended still counts as stopped, so that it can be looked at; need_stopped
  // alone would let the change through.
  if (ending_) throw request_error{"setVariable: the program has ended"};
  out_.respond(r, inspect_.set_variable(int_argument(r, "variablesReference"), string_argument(r, "name"),
                                        string_argument(r, "value"), session_->state()));
}

void adapter::evaluate(const json& r) {
  std::string expression = string_argument(r, "expression");
  // Commands with a dot go to repl without the need for a stop, so .keys can type into a running
  // program. ".sys " with its space belongs to the inspector; a bare ".sys" ends up as an unknown
  // command.
  if (expression.starts_with(".") && !expression.starts_with(".sys ")) return out_.respond(r, repl(expression));
  need_stopped("evaluate");
  out_.respond(r, inspect_.evaluate(expression, session_->state()));
}

json adapter::repl(const std::string& command) {
  auto answer = [](std::string text) { return json{{"result", text}, {"variablesReference", 0}}; };
  if (command == ".help")
    return answer(
        ".screen          the screen as text\n"
        ".keys KEYS       types KEYS (as quorvane-run -k) into the program\n"
        ".ending          where the program is, or how it ended\n"
        "NAME, NAME(I,J)  a variable or an array element");
  if (command == ".screen") {
    need_program(".screen");
    return answer(screen_body(session_->state())["text"]);
  }
  if (command == ".ending") {
    // The most telling answer comes first: a report still on show, then a finished run, then no
    // session, and only then the live place.
    if (ending_) return answer(spectrum::describe(ending_->end));
    if (state_ == state::ended) return answer("the program has ended");
    if (!session_) return answer("no program is launched");
    const spectrum::machine& m = session_->state();
    // The word at 0x5C45 is read as the line and the byte at 0x5C47 as the statement; both lie in
    // the system variables, which start at 23552 (0x5C00).
    std::string where = place_text(m.peek16(0x5C45), m.peek(0x5C47));
    return answer((state_ == state::running ? "running at " : "stopped at ") + where + ", frame " +
                  std::to_string(session_->frame()));
  }
  if (command.starts_with(".keys ")) {
    need_program(".keys");
    std::vector<spectrum::key_item> keys = spectrum::parse_keys(command.substr(6));
    // Keys are not queued behind earlier ones: while those are still being typed, the new ones are
    // refused.
    if (!session_->type(keys)) throw request_error{".keys: the keys given before are still being typed"};
    return answer("typing " + command.substr(6));
  }
  throw request_error{"unknown command " + command + ": .help lists them"};
}

void adapter::exception_info(const json& r) {
  if (!ending_) throw request_error{"exceptionInfo: the program is not stopped at a report"};
  const spectrum::ending& e = ending_->end;
  out_.respond(
      r, {{"exceptionId", std::string(1, e.code)}, {"description", spectrum::describe(e)}, {"breakMode", "always"}});
}

void adapter::screen(const json& r) {
  need_program("quorvaneScreen");
  out_.respond(r, screen_body(session_->state()));
}

void adapter::restart(const json& r) {
  // A run that has ended may have no session left and can still be restarted.
  if (!session_ && state_ != state::ended) throw request_error{"restart: no program is launched"};
  // The new launch settings are nested in the request's own arguments; without them the last
  // configuration is used again. Both calls return the same object, so the iterators can be
  // compared.
  if (auto a = arguments_of(r).find("arguments"); a != arguments_of(r).end() && a->is_object())
    config_ = read_launch(*a);
  session_.reset();
  start_program();
  out_.respond(r, nullptr);
  // No configurationDone follows a restart, so the program is set going here.
  go(config_.stop_on_entry ? mode::entry : mode::run);
}

void adapter::terminate(const json& r) {
  out_.respond(r, nullptr);
  // A terminate after the end is answered too, but has nothing left to finish.
  if (session_ && state_ != state::ended) finish();
}

// Accepted in every state. finished() turns true with it, which tells the caller that the client
// has gone.
void adapter::disconnect(const json& r) {
  out_.respond(r, nullptr);
  session_.reset();
  state_ = state::ended;
  disconnected_ = true;
}

}  // namespace quorvane::dap
