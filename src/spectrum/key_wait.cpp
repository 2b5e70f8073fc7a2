#include "spectrum/key_wait.h"

#include <algorithm>
#include <utility>

#include "core/codes.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "spectrum/screen.h"
#include "spectrum/system_vars.h"

namespace quorvane::spectrum {
namespace {

constexpr std::uint16_t err_sp = 0x5C3D;  // where the error handler's address lies on the machine stack

}  // namespace

editor_frame editor_frame_of(const machine& m) {
  std::uint16_t at = m.peek16(err_sp);
  return {m.peek16(at), std::uint16_t(at - m.reg(regSP))};
}

wait_kind kind_of_wait(const machine& m, const editor_frame& editor) {
  std::uint16_t at = m.peek16(err_sp);
  if (m.peek16(at) != editor.handler || std::uint16_t(at - m.reg(regSP)) != editor.depth) return wait_kind::program;
  return m.peek(sysvar::flagx) & 0x20 ? wait_kind::input : wait_kind::editor;
}

// The ROM marks the place of an error with X_PTR and, once it has printed
// the marker, clears X_PTR's high byte: the low byte is the place in the
// line's page, the first such address in the line.
std::uint16_t error_place(const machine& m, std::uint16_t start, std::uint16_t end) {
  std::uint16_t x = m.peek16(sysvar::x_ptr);
  if (x >= start && x <= end) return x;
  auto place = std::uint16_t((start & 0xFF00) | (x & 0xFF));
  if (place < start) place = std::uint16_t(place + 0x100);
  return place <= end ? place : 0;
}

// The edit line runs from E_LINE to its ENTER, which stands before the
// end marker in front of WORKSP.
bool edit_line_typed(const machine& m) {
  return std::uint16_t(m.peek16(sysvar::worksp) - 2) > m.peek16(sysvar::e_line);
}

std::string edit_line_text(const machine& m) {
  std::uint16_t at = m.peek16(sysvar::e_line), end = std::uint16_t(m.peek16(sysvar::worksp) - 2);
  std::uint16_t error = error_place(m, at, end);
  std::string text;
  for (unsigned guard = 0; guard < 0x10000 && at < end; ++guard, ++at) {
    if (at == error) text += '?';
    std::uint8_t c = m.peek(at);
    if (c == number_marker) {
      at = std::uint16_t(at + number_form_size);
    } else if (c >= last_token) {
      if (!text.empty() && text.back() != ' ') text += ' ';
      text += keyword_name(c);
      text += ' ';
    } else if (c >= 32 && c < 127 && !(c == ' ' && !text.empty() && text.back() == ' ')) {
      text += char(c);
    } else if (c < 32 || c >= 127) {
      text += "\\{" + std::to_string(c) + "}";
    }
  }
  if (at == error) text += '?';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

namespace {

// The body of the line PPC names: in the program, or the edit line for a
// command.  Its first byte and the one past its ENTER.
std::pair<std::uint16_t, std::uint16_t> running_body(const machine& m) {
  unsigned ppc = m.peek16(sysvar::ppc);
  if (ppc >= 0xFFFE) return {m.peek16(sysvar::e_line), std::uint16_t(m.peek16(sysvar::worksp) - 1)};
  std::uint32_t at = m.peek16(sysvar::prog), end = m.peek16(sysvar::vars);
  while (at + 4 <= end && m.peek(std::uint16_t(at)) < 0x40) {
    unsigned number = unsigned(m.peek(std::uint16_t(at))) << 8 | m.peek(std::uint16_t(at + 1));
    std::uint32_t next = at + 4 + m.peek16(std::uint16_t(at + 2));
    if (number == ppc) return {std::uint16_t(at + 4), std::uint16_t(std::min<std::uint32_t>(next, end))};
    at = next;
  }
  return {0, 0};
}

}  // namespace

std::uint8_t statement_command(const machine& m) {
  auto [at, end] = running_body(m);
  unsigned wanted = m.peek(sysvar::subppc), statement = 1;
  bool quoted = false, start = true;
  for (; at < end; ++at) {
    std::uint8_t c = m.peek(at);
    if (start && c != ' ') {
      if (statement == wanted) return c >= last_token ? c : 0;
      start = false;
    }
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == number_marker) {
      at = std::uint16_t(at + number_form_size);
    } else if (c == ':' || c == tok::then) {
      ++statement, start = true;
    } else if (c == enter || c == tok::rem) {
      break;
    }
  }
  return 0;
}

std::string last_screen_row(const machine& m) {
  std::string screen = screen_text(m);
  std::string last;
  for (std::size_t at = 0; at < screen.size();) {
    std::size_t end = screen.find('\n', at);
    std::string row = screen.substr(at, end - at);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (!row.empty()) last = row;
    at = end + 1;
  }
  return last;
}

}  // namespace quorvane::spectrum
