/*
 * Answers a debug client's questions about the stopped BASIC program (its GO SUB frames, its
 * variables, the system variables, a name typed in) and sets variables. stopped must run at every
 * stop, before the variables are asked for: it finds afresh where they lie and forgets the
 * containers of the stop before. The values themselves are read from the machine at each request.
 * Something that can be opened, such as an array or a FOR loop, gets a container, which the client
 * later names by its reference number.
 */
#include "dap/inspect.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "dap/breakpoints.h"
#include "spectrum/edit_line.h"
#include "spectrum/report.h"
#include "spectrum/system_vars.h"

namespace quorvane::dap {

namespace {

namespace sv = spectrum::sysvar;

// A container's reference is this plus its place in containers_, so the third one is 102. The two
// scopes have references of their own, which are tested first.
constexpr int first_container = 100;
constexpr std::uint16_t err_sp = 0x5C3D;
// The GO SUB stack ends in a word whose high byte is 0x3E.
constexpr std::uint8_t gosub_end = 0x3E;
constexpr int most_frames = 1000;

// Addresses wrap at 64K as on the machine: 0xFFFF and 2 give 0x0001.
std::uint16_t at_offset(std::uint16_t at, unsigned long n) { return static_cast<std::uint16_t>(at + n); }

// The system variables that matter to a BASIC programmer, with what each
// holds.
struct system_variable {
  const char* name;
  std::uint16_t at;
  int size;  // 1, 2 or 3 bytes, low first
  const char* meaning;
};
constexpr system_variable system_variables[] = {
    {"PPC", sv::ppc, 2, "the line being run"},
    {"SUBPPC", sv::subppc, 1, "the statement in it"},
    {"ERR_NR", sv::err_nr, 1, "the report code less one (255: all is well)"},
    {"NEWPPC", 0x5C42, 2, "the line a jump goes to"},
    {"NSPPC", 0x5C44, 1, "the statement a jump goes to (255: none)"},
    {"OLDPPC", 0x5C6E, 2, "the line CONTINUE goes on at"},
    {"OSPPC", 0x5C70, 1, "the statement CONTINUE goes on at"},
    {"DATADD", 0x5C57, 2, "the address behind the last DATA item read"},
    {"FRAMES", sv::frames, 3, "frames since the machine was switched on, 50 a second"},
    {"LAST_K", sv::last_k, 1, "the last key pressed"},
    {"FLAGS", sv::flags, 1, "bit 5: a new key; bit 7: a line is being run"},
    {"ATTR_P", 0x5C8D, 1, "the permanent colours: FLASH, BRIGHT, PAPER, INK"},
    {"ATTR_T", 0x5C8F, 1, "the colours of what is printed now"},
    {"BORDCR", sv::bordcr, 1, "the border colour, times 8"},
    {"DF_SZ", 0x5C6B, 1, "the lines of the lower screen"},
    {"SEED", 0x5C76, 2, "the seed of RND"},
    {"RAMTOP", 0x5CB2, 2, "the last byte of BASIC's memory"},
    {"PROG", sv::prog, 2, "where the program begins"},
    {"VARS", sv::vars, 2, "where the variables begin"},
    {"E_LINE", sv::e_line, 2, "where the edit line begins"},
    {"STKEND", sv::stkend, 2, "the end of the calculator's stack: free memory begins"},
    {"ERR_SP", err_sp, 2, "the machine stack's error return; the GO SUB stack lies above it"},
    {"UDG", sv::udg, 2, "the first user-defined graphic"},
    {"CHARS", sv::chars, 2, "the character set less 256"},
};

unsigned long system_value(const spectrum::machine& m, const system_variable& s) {
  unsigned long v = 0;
  // Starts at the highest byte: for FRAMES holding 0x10, 0x02, 0x00 it goes 0, then 2, then
  // 2*256+16 = 528.
  for (int i = s.size; i-- > 0;) v = v << 8 | m.peek(at_offset(s.at, static_cast<unsigned>(i)));
  return v;
}

json plain(std::string name, std::string value, std::string type) {
  return {{"name", name}, {"value", value}, {"type", type}, {"variablesReference", 0}, {"evaluateName", name}};
}

std::string dims_text(const program_variable& v) {
  std::string s = "DIM " + v.name + "(";
  for (std::size_t d = 0; d < v.dimensions.size(); ++d) s += (d ? "," : "") + std::to_string(v.dimensions[d]);
  return s + ")";
}

// set_variable compares names with this text, so changing the form here changes which names it
// accepts.
std::string subscripts_text(const std::string& name, const std::vector<unsigned>& subs) {
  std::string s = name + "(";
  for (std::size_t d = 0; d < subs.size(); ++d) s += (d ? "," : "") + std::to_string(subs[d]);
  return s + ")";
}

// The first element at a prefix of subscripts, counted from the array's start.
unsigned long element_index(const program_variable& v, const std::vector<unsigned>& prefix) {
  unsigned long index = 0;
  // Subscripts beyond the prefix count as 1. In DIM a(3,4) the prefix 2 gives 0*3+1 = 1, then
  // 1*4+0 = 4: row 2 begins four elements in. Callers multiply by 5 for a number array's bytes.
  for (std::size_t d = 0; d < v.dimensions.size(); ++d)
    index = index * v.dimensions[d] + (d < prefix.size() ? prefix[d] - 1 : 0);
  return index;
}

[[noreturn]] void cannot(const std::string& why) { throw request_error{why}; }

double number_from(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  while (*end == ' ') ++end;
  if (text.empty() || *end || errno) cannot("'" + text + "' is no number");
  return v;
}

void store_number(spectrum::machine& m, std::uint16_t at, double v) {
  if (!write_number(m, at, v)) cannot("6 Number too big: " + number_text(v));
}

// A string as typed: in quotes with "" for a quote, or as it stands.
std::string string_from(const std::string& text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
  std::string s;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    // For "a""b" the loop copies a, then one quote while i steps over its twin, then b.
    s += text[i];
    if (text[i] == '"' && text[i + 1] == '"') ++i;
  }
  return s;
}

}  // namespace

std::vector<frame_place> frames_of(const spectrum::machine& m) {
  std::vector<frame_place> frames{{m.peek16(sv::ppc), m.peek(sv::subppc)}};
  // ERR_SP points at the error return address, two bytes. The GO SUB entries follow it, three
  // bytes apiece: the line, low byte first, then the statement.
  std::uint16_t at = at_offset(m.peek16(err_sp), 2);
  // The bounds keep the walk out of the ROM and off the top of memory, so no entry wraps round to
  // address 0.
  for (int n = 0; n < most_frames && at >= 0x4000 && at < 0xFFFD; ++n, at = at_offset(at, 3)) {
    // This is the high byte of the entry's line. Lines go up to 9999, which is 0x270F, so a real
    // one cannot have 0x3E there.
    if (m.peek(at_offset(at, 1)) == gosub_end) break;
    // The entry holds the statement to return to: the GO SUB is the one before.
    frames.push_back({m.peek16(at), m.peek(at_offset(at, 2)) - 1});
  }
  return frames;
}

// The stack grows downwards, so a GO SUB makes this smaller and a RETURN makes it larger.
// adapter::at_statement relies on that: a "next" stops once the value is no lower than when the
// step began.
std::uint16_t gosub_depth(const spectrum::machine& m) { return m.peek16(err_sp); }

void inspector::stopped(const spectrum::machine& m) {
  // vars_ keeps addresses, good only while nothing moves in the variables area. Containers hold
  // indexes into vars_, so the two must be renewed together.
  vars_ = read_variables(m);
  containers_.clear();
}

json inspector::scopes() const {
  return {{"scopes",
           {{{"name", "Program variables"},
             {"presentationHint", "locals"},
             {"variablesReference", program_scope},
             {"expensive", false}},
            {{"name", "System variables"},
             {"presentationHint", "registers"},
             {"variablesReference", system_scope},
             {"expensive", false}}}}};
}

int inspector::reference_for(container c) {
  // Numbers start over after containers_ is cleared, so a reference is good only until the next
  // stop or the next string set.
  containers_.push_back(std::move(c));
  return first_container + static_cast<int>(containers_.size()) - 1;
}

json inspector::variable_entry(std::size_t index, const spectrum::machine& m) {
  const program_variable& v = vars_[index];
  switch (v.kind) {
    case program_variable::number:
      return plain(v.name, number_text(number_at(m, v.value)), "number");
    case program_variable::string:
      return plain(v.name, string_text(m, v), "string");
    case program_variable::for_loop: {
      json e = plain(v.name, number_text(number_at(m, v.value)), "FOR");
      e["variablesReference"] = reference_for({index, {}});
      return e;
    }
    default: {
      json e = plain(v.name, dims_text(v), v.kind == program_variable::char_array ? "character array" : "array");
      // A character array of one dimension is a single string, shown whole with nothing to open;
      // array_entries counts on never being given one. The others get a container whose empty
      // prefix stands for the whole array.
      if (v.kind == program_variable::char_array && v.dimensions.size() == 1) {
        e["value"] = dims_text(v) + " = " + quoted(m, v.value, v.dimensions[0]);
      } else {
        e["variablesReference"] = reference_for({index, {}});
        e["indexedVariables"] = v.dimensions[0];
      }
      return e;
    }
  }
}

json inspector::array_entries(const container& c, const spectrum::machine& m) {
  const program_variable& v = vars_[c.variable];
  bool chars = v.kind == program_variable::char_array;
  std::size_t depth = c.prefix.size();
  json out = json::array();
  for (unsigned i = 1; i <= v.dimensions[depth]; ++i) {
    std::vector<unsigned> subs = c.prefix;
    subs.push_back(i);
    std::string name = subscripts_text(v.name, subs);
    unsigned long index = element_index(v, subs);
    // With all subscripts there it is one number of five bytes. In DIM a(2,3) the element a(2,1)
    // has index 1*3+0 = 3 and lies 15 bytes in.
    if (!chars && subs.size() == v.dimensions.size()) {
      out.push_back(plain(name, number_text(number_at(m, at_offset(v.value, index * 5))), "number"));
    } else if (chars && subs.size() + 1 == v.dimensions.size()) {
      out.push_back(plain(name, quoted(m, at_offset(v.value, index), v.dimensions.back()), "string"));
    } else {
      json e = plain(name, subscripts_text(v.name, subs) + " of " + dims_text(v), "array");
      e["variablesReference"] = reference_for({c.variable, subs});
      e["indexedVariables"] = v.dimensions[subs.size()];
      out.push_back(e);
    }
  }
  return out;
}

json inspector::for_entries(const program_variable& v, const spectrum::machine& m) {
  // A FOR variable holds three five-byte numbers (value, limit, step), then at 15 the line in two
  // bytes and the statement in one.
  std::uint16_t looping = at_offset(v.value, 15);
  return json::array(
      {plain("value", number_text(number_at(m, v.value)), "number"),
       plain("limit", number_text(number_at(m, at_offset(v.value, 5))), "number"),
       plain("step", number_text(number_at(m, at_offset(v.value, 10))), "number"),
       plain("looping to", std::to_string(m.peek16(looping)) + ":" + std::to_string(m.peek(at_offset(looping, 2))),
             "line")});
}

json inspector::variables(int reference, const spectrum::machine& m) {
  json out = json::array();
  if (reference == program_scope) {
    for (std::size_t i = 0; i < vars_.size(); ++i) out.push_back(variable_entry(i, m));
  } else if (reference == system_scope) {
    for (const system_variable& s : system_variables) {
      unsigned long v = system_value(m, s);
      std::string text = std::to_string(v);
      if (s.at == sv::err_nr)
        text +=
            v == 0xFF ? " (OK)" : std::string(" (report ") + spectrum::report_code(static_cast<unsigned char>(v)) + ")";
      json e = plain(s.name, text, s.meaning);
      // Without the .sys prefix evaluate would take the name for a BASIC variable.
      e["evaluateName"] = std::string(".sys ") + s.name;
      out.push_back(e);
    }
  } else if (reference >= first_container && reference - first_container < static_cast<int>(containers_.size())) {
    const container& c = containers_[static_cast<std::size_t>(reference - first_container)];
    const program_variable& v = vars_[c.variable];
    out = v.kind == program_variable::for_loop ? for_entries(v, m) : array_entries(c, m);
  } else {
    cannot("no variables of reference " + std::to_string(reference) + ": the program has gone on since");
  }
  return {{"variables", out}};
}

json inspector::set_program_variable(const std::string& name, const std::string& text, spectrum::machine& m) {
  const program_variable* v = find_variable(vars_, name);
  if (!v) cannot("no variable " + name + " in the program");
  if (v->kind == program_variable::number || v->kind == program_variable::for_loop) {
    double x = number_from(text);
    store_number(m, v->value, x);
    // Read back from memory, so the client sees what the five bytes hold and not what was typed.
    return {{"value", number_text(number_at(m, v->value))}, {"type", "number"}, {"variablesReference", 0}};
  }
  if (v->kind != program_variable::string) cannot(name + " is an array: set its elements");
  std::string s = string_from(text);
  std::uint16_t old = m.peek16(v->value);
  std::uint16_t chars = at_offset(v->value, 2);
  auto wanted = static_cast<std::uint16_t>(s.size());
  try {
    // Room is opened behind the old characters, before the length word changes: from HI to HELLO,
    // 3 bytes at chars + 2. If this throws, the new length and characters have not been written.
    // Going from HELLO to HI, the same 3 bytes are given back below.
    if (wanted > old) spectrum::make_room(m, at_offset(chars, old), static_cast<std::uint16_t>(wanted - old));
  } catch (const std::length_error&) {
    cannot("4 Out of memory: no room for a string of " + std::to_string(s.size()) + " characters");
  }
  if (wanted < old) spectrum::reclaim(m, at_offset(chars, wanted), static_cast<std::uint16_t>(old - wanted));
  m.poke16(v->value, wanted);
  for (std::size_t i = 0; i < s.size(); ++i) m.poke(at_offset(chars, i), static_cast<std::uint8_t>(s[i]));
  std::string shown = quoted(m, chars, wanted);
  vars_ = read_variables(m);  // what lies behind the string has moved
  containers_.clear();
  return {{"value", shown}, {"type", "string"}, {"variablesReference", 0}};
}

json inspector::set_variable(int reference, const std::string& name, const std::string& text, spectrum::machine& m) {
  if (reference == program_scope) return set_program_variable(name, text, m);
  if (reference == system_scope) cannot("the system variables are shown, not set");
  if (reference < first_container || reference - first_container >= static_cast<int>(containers_.size()))
    cannot("no variables of reference " + std::to_string(reference) + ": the program has gone on since");
  const container& c = containers_[static_cast<std::size_t>(reference - first_container)];
  const program_variable& v = vars_[c.variable];
  if (v.kind == program_variable::for_loop) {
    const char* fields[] = {"value", "limit", "step"};
    // Field k lies 5*k bytes in, and the names must match those for_entries gives: limit is at 5,
    // step at 10.
    for (unsigned k = 0; k < 3; ++k)
      if (name == fields[k]) {
        std::uint16_t at = at_offset(v.value, 5 * k);
        store_number(m, at, number_from(text));
        return {{"value", number_text(number_at(m, at))}, {"type", "number"}, {"variablesReference", 0}};
      }
    cannot("the looping line of a FOR is not set here");
  }
  if (v.kind != program_variable::number_array || c.prefix.size() + 1 != v.dimensions.size())
    cannot("only a number, a string, a FOR loop's value, limit and step, and an element of a number array are set");
  // The name is compared with the name of each element in the row, not parsed, so a(2,3) is found
  // but a(2, 3) is not.
  for (unsigned i = 1; i <= v.dimensions.back(); ++i) {
    std::vector<unsigned> subs = c.prefix;
    subs.push_back(i);
    if (subscripts_text(v.name, subs) != name) continue;
    std::uint16_t at = at_offset(v.value, element_index(v, subs) * 5);
    store_number(m, at, number_from(text));
    return {{"value", number_text(number_at(m, at))}, {"type", "number"}, {"variablesReference", 0}};
  }
  cannot("no element " + name);
}

json inspector::evaluate(const std::string& expression, const spectrum::machine& m) {
  std::string_view t = expression;
  if (t.starts_with(".sys ")) {
    std::string_view name = t.substr(5);
    for (const system_variable& s : system_variables)
      if (name == s.name) return {{"result", std::to_string(system_value(m, s))}, {"variablesReference", 0}};
    cannot("no system variable " + std::string(name));
  }
  operand o = read_operand(t);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  // Anything left behind the operand, like the +1 of a+1, is refused rather than dropped.
  if (!t.empty()) cannot("cannot evaluate '" + expression + "': a variable or an array element is shown");
  if (o.kind != operand::variable)
    cannot("cannot evaluate '" + expression + "': a variable or an array element is shown");
  // A bare name takes the first variable so called, of whatever kind, so an array or a FOR loop
  // can come back with a reference to open. The free evaluate would want subscripts for an array.
  if (o.subscripts.empty())
    for (std::size_t i = 0; i < vars_.size(); ++i)
      if (vars_[i].name == o.name) {
        json e = variable_entry(i, m);
        return {{"result", e["value"]}, {"type", e["type"]}, {"variablesReference", e["variablesReference"]}};
      }
  // Reached by an element, or by a bare name that vars_ lacks, for which it throws. The dap:: is
  // needed because the member evaluate hides the free one.
  value v = dap::evaluate(o, m, vars_);
  return {{"result", v.is_string ? quoted_text(v.text) : number_text(v.number)},
          {"type", v.is_string ? "string" : "number"},
          {"variablesReference", 0}};
}

}  // namespace quorvane::dap
