/*
 * Parses the conditions, hit counts and log messages of breakpoints and works them out against the
 * Spectrum's memory. Conditions and hit counts are parsed once, when breakpoints are resolved, and
 * evaluated later with a variable list the caller supplies. The low-level readers remove what they
 * have used from a string_view passed by reference, so the next reader goes on from there.
 * Subscripts may be variables, so evaluate, element and subscript_value call one another. What
 * cannot be read or found is thrown as a request_error.
 */
#include "dap/breakpoints.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "dap/protocol.h"
#include "spectrum/system_vars.h"

namespace quorvane::dap {

namespace {

void skip_spaces(std::string_view& t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
}

// A space counts as part of a name and read_operand drops it: "my total" and "mytotal" are one
// variable. The cast matters because isalnum is undefined for a negative char.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ' '; }

[[noreturn]] void cannot(const std::string& why) { throw request_error{why}; }

double read_number(std::string_view& t) {
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy. errno
  // is cleared because strtod sets it only on a range error, such as 1e999.
  std::string s(t);
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || errno) cannot("cannot read a number in '" + s + "'");
  t.remove_prefix(static_cast<std::size_t>(end - s.c_str()));
  return v;
}

// A string constant as BASIC writes it: "..." with "" for a quote.
std::string read_string(std::string_view& t) {
  std::string s;
  t.remove_prefix(1);
  for (;;) {
    if (t.empty()) cannot("a string without its closing quote");
    char c = t.front();
    t.remove_prefix(1);
    if (c != '"') {
      s += c;
    } else if (!t.empty() && t.front() == '"') {
      s += '"';
      t.remove_prefix(1);
    } else {
      return s;
    }
  }
}

// The subscripts stay as text, since a variable among them can have another value at the next hit.
// The first ) ends the list, so a subscript cannot itself be an array element. Even "()" gives one
// empty subscript, which lets evaluate tell an array from a plain variable.
std::vector<std::string> read_subscripts(std::string_view& t) {
  std::vector<std::string> subs;
  t.remove_prefix(1);
  std::string one;
  for (;;) {
    if (t.empty()) cannot("a subscript without its closing bracket");
    char c = t.front();
    t.remove_prefix(1);
    if (c == ',' || c == ')') {
      subs.push_back(one);
      one.clear();
      if (c == ')') return subs;
    } else {
      one += c;
    }
  }
}

// A subscript: a number, or a numeric variable.
unsigned subscript_value(const std::string& s, const spectrum::machine& m, const std::vector<program_variable>& vars) {
  std::string_view t = s;
  skip_spaces(t);
  double v;
  if (!t.empty() && (std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '.')) {
    v = read_number(t);
  } else {
    operand o = read_operand(t);
    value x = evaluate(o, m, vars);
    if (x.is_string) cannot("a subscript is a number, not " + s);
    v = x.number;
  }
  skip_spaces(t);
  if (!t.empty()) cannot("cannot read the subscript " + s);
  // Rounds to the nearest whole number: 2.4 gives 2 and 2.5 gives 3. A result of 0 is refused by
  // element.
  return static_cast<unsigned>(v + 0.5);
}

value element(const program_variable& a, const std::vector<std::string>& subs, const spectrum::machine& m,
              const std::vector<program_variable>& vars) {
  bool chars = a.kind == program_variable::char_array;
  std::size_t dims = a.dimensions.size();
  // A character array's last subscript may be left out: the row is a string.
  if (subs.size() != dims && !(chars && subs.size() + 1 == dims))
    cannot(a.name + "() has " + std::to_string(dims) + " dimensions");
  unsigned long index = 0;
  for (std::size_t d = 0; d < dims; ++d) {
    unsigned s = d < subs.size() ? subscript_value(subs[d], m, vars) : 1;
    if (s < 1 || s > a.dimensions[d]) cannot("subscript wrong: " + a.name + " dimension " + std::to_string(d + 1));
    // The last subscript runs fastest. For a(2,3) in DIM a(3,4) the index goes 0*3+1 = 1, then
    // 1*4+2 = 6, so the number lies 6*5 = 30 bytes in.
    index = index * a.dimensions[d] + (s - 1);
  }
  value v;
  if (!chars) {
    v.number = number_at(m, static_cast<std::uint16_t>(a.value + index * 5));
    return v;
  }
  v.is_string = true;
  // A last subscript left out was taken as 1 above, so the index is at the row's first character:
  // a$(2) in DIM a$(3,10) reads 10 characters from offset 10.
  std::size_t n = subs.size() == dims ? 1 : a.dimensions.back();
  for (std::size_t i = 0; i < n; ++i)
    v.text += static_cast<char>(m.peek(static_cast<std::uint16_t>(a.value + index + i)));
  return v;
}

}  // namespace

operand read_operand(std::string_view& t) {
  skip_spaces(t);
  operand o;
  if (t.empty()) cannot("an operand is missing");
  char c = t.front();
  if (c == '"') {
    o.kind = operand::string;
    o.text = read_string(t);
    return o;
  }
  if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+') {
    o.value = read_number(t);
    return o;
  }
  if (!std::isalpha(static_cast<unsigned char>(c))) cannot("cannot read '" + std::string(t) + "'");
  o.kind = operand::variable;
  while (!t.empty() && is_name_char(t.front())) {
    if (t.front() != ' ') o.name += static_cast<char>(std::tolower(static_cast<unsigned char>(t.front())));
    t.remove_prefix(1);
  }
  if (!t.empty() && t.front() == '$') {
    o.name += '$';
    t.remove_prefix(1);
  }
  skip_spaces(t);
  if (!t.empty() && t.front() == '(') o.subscripts = read_subscripts(t);
  return o;
}

condition read_condition(std::string_view text) {
  condition c;
  std::string_view t = text;
  c.left = read_operand(t);
  skip_spaces(t);
  // The two-character operators come first: with < ahead of <=, "a<=5" would leave "=5" to be read
  // as the right operand.
  for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
    if (t.starts_with(op)) {
      c.op = op;
      t.remove_prefix(c.op.size());
      break;
    }
  }
  if (c.op.empty()) cannot("a condition compares two values with =, <>, <, >, <= or >=: '" + std::string(text) + "'");
  c.right = read_operand(t);
  skip_spaces(t);
  // There is one comparison and no more: in "a=1 AND b=2" the rest from AND on is refused, not
  // ignored.
  if (!t.empty()) cannot("cannot read '" + std::string(t) + "' in the condition");
  return c;
}

value evaluate(const operand& o, const spectrum::machine& m, const std::vector<program_variable>& vars) {
  value v;
  if (o.kind == operand::number) {
    v.number = o.value;
    return v;
  }
  if (o.kind == operand::string) {
    v.is_string = true;
    v.text = o.text;
    return v;
  }
  bool want_string = o.name.ends_with("$");
  for (const program_variable& x : vars) {
    bool array = x.kind == program_variable::number_array || x.kind == program_variable::char_array;
    // BASIC can hold a number a and an array a() together, so the operand must have subscripts
    // exactly when the variable is an array.
    if (x.name != o.name || array != !o.subscripts.empty()) continue;
    if (array) return element(x, o.subscripts, m, vars);
    if (x.kind == program_variable::string) {
      v.is_string = true;
      std::uint16_t n = m.peek16(x.value);
      for (std::uint16_t i = 0; i < n; ++i)
        v.text += static_cast<char>(m.peek(static_cast<std::uint16_t>(x.value + 2 + i)));
    } else if (!want_string) {
      v.number = number_at(m, x.value);
    }
    return v;
  }
  cannot("no variable " + o.name + (o.subscripts.empty() ? "" : "()") + " in the program");
}

bool holds(const condition& c, const spectrum::machine& m, const std::vector<program_variable>& vars) {
  value a = evaluate(c.left, m, vars), b = evaluate(c.right, m, vars);
  if (a.is_string != b.is_string) cannot("a string is compared with a number");
  // Strings compare by character code, and one that begins another is the lesser: "ab" < "abc".
  int order = a.is_string ? a.text.compare(b.text) : (a.number < b.number ? -1 : a.number > b.number ? 1 : 0);
  if (c.op == "=") return order == 0;
  if (c.op == "<>") return order != 0;
  if (c.op == "<") return order < 0;
  if (c.op == ">") return order > 0;
  if (c.op == "<=") return order <= 0;
  return order >= 0;
}

hit_condition read_hit_condition(std::string_view text) {
  hit_condition h;
  std::string_view t = text;
  skip_spaces(t);
  // Longer operators first again, or ">= 5" would be read as > with "= 5" left over. With no
  // operator h.op keeps its default.
  for (const char* op : {">=", "==", ">", "=", "%"}) {
    if (t.starts_with(op)) {
      h.op = op;
      t.remove_prefix(h.op.size());
      break;
    }
  }
  if (h.op == "==") h.op = "=";
  skip_spaces(t);
  std::string s(t);
  char* end = nullptr;
  long n = std::strtol(s.c_str(), &end, 10);
  while (*end == ' ') ++end;
  // Refusing a count of 0 also keeps the remainder in hit_condition_met from dividing by zero.
  if (s.empty() || *end || n < 1)
    cannot("a hit count is a number, or >= N, > N, = N or % N: '" + std::string(text) + "'");
  h.count = n;
  return h;
}

// The caller counts the present hit before asking, so the first comes in as 1; with "% 5" hits 5
// and 10 pass.
bool hit_condition_met(const hit_condition& h, long hits) {
  if (h.op == "=") return hits == h.count;
  if (h.op == ">") return hits > h.count;
  if (h.op == "%") return hits % h.count == 0;
  return hits >= h.count;
}

std::string value_text(const value& v) { return v.is_string ? quoted_text(v.text) : number_text(v.number); }

std::string log_text(const std::string& message, const spectrum::machine& m,
                     const std::vector<program_variable>& vars) {
  std::string out;
  for (std::size_t i = 0; i < message.size(); ++i) {
    std::size_t close = message.find('}', i);
    if (message[i] != '{' || close == std::string::npos) {
      out += message[i];
      continue;
    }
    std::string_view inner(message.data() + i + 1, close - i - 1);
    try {
      std::string_view t = inner;
      operand o = read_operand(t);
      value v = evaluate(o, m, vars);
      out += v.is_string ? v.text : number_text(v.number);
    } catch (const request_error& e) {
      // A failure is written into the message in place of the value, so the rest of it is still
      // logged.
      out += "{" + std::string(inner) + ": " + e.message + "}";
    }
    i = close;
  }
  return out;
}

}  // namespace quorvane::dap
