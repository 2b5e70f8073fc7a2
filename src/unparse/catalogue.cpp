#include "unparse/catalogue.h"

#include <optional>

#include "core/memory_map.h"
#include "unparse/text.h"
#include "unparse/programs_on_tape.h"

namespace quorvane::list {
namespace {

namespace qt = quorvane::tape;

struct row {
  std::string type, name, length, start, checksum, remark;
};

// An array's header keeps the array's name in the high byte of parameter 1:
// the letter in bits 0 to 4, as in the variables area.
std::string array_name(const qt::header& h) {
  char letter = static_cast<char>('a' - 1 + (h.param1 >> 8 & 0x1F));
  return h.type == qt::block_type::character_array ? std::string(1, letter) + "$()" : std::string(1, letter) + "()";
}

const char* header_type(const qt::header& h) {
  switch (h.type) {
    case qt::block_type::program:
      return "program";
    case qt::block_type::number_array:
      return "number array";
    case qt::block_type::character_array:
      return "character array";
    case qt::block_type::code:
      return h.param1 == memory::screen_start && h.length == memory::screen_size ? "SCREEN$" : "bytes";
  }
  return "";
}

std::string start_of(const qt::header& h) {
  switch (h.type) {
    case qt::block_type::program:
      return h.param1 < no_autostart ? "line " + std::to_string(h.param1) : "";
    case qt::block_type::code:
      return std::to_string(h.param1);
    default:
      return array_name(h);
  }
}

// A block of data: how long its payload is and whether the loader takes
// it.  Behind a header the loader reads the header's length and the
// checksum after it, and never what follows.
row data_row(const qt::block& b, const std::optional<qt::header>& before) {
  row r;
  std::size_t held = b.data.size() >= 2 ? b.data.size() - 2 : 0;
  r.length = std::to_string(held);
  std::span<const unsigned char> loaded(b.data);
  if (before && b.id == qt::tzx_standard) {
    r.type = "data";
    if (held > before->length) {
      loaded = loaded.first(before->length + 2u);
      r.remark = text("%zu byte%s more than the header says", held - before->length, plural(held - before->length));
    } else if (held < before->length) {
      r.remark = text("%zu byte%s fewer than the header says", before->length - held, plural(before->length - held));
    }
  } else {
    r.type = b.id == qt::tzx_standard ? "headerless" : b.what;
  }
  r.checksum = qt::checksum_ok(loaded) ? "ok" : "bad";
  // The loader takes a block by its flag: a headerless block shows its
  // flag, and a block behind a header shows it when it is not the usual one.
  if (!b.data.empty() && b.id == qt::tzx_standard && (!before || b.data[0] != qt::flag_data))
    r.remark = text("flag 0x%02X", b.data[0]) + (r.remark.empty() ? "" : "; " + r.remark);
  return r;
}

row header_row(const qt::block& b, const qt::header& h) {
  row r;
  r.type = header_type(h);
  r.name = shown_name(h.name);
  r.length = std::to_string(h.length);
  r.start = start_of(h);
  r.checksum = qt::checksum_ok(b.data) ? "ok" : "bad";
  return r;
}

// Blocks without data show what they say in the place of the name.
row other_row(const qt::block& b) {
  row r;
  r.type = b.what;
  if (b.id == qt::tzx_pause)
    r.name = b.pause_ms ? std::to_string(b.pause_ms) + " ms" : "stop the tape";
  else
    r.name = shown_name(b.text);
  return r;
}

std::string pad(const std::string& s, std::size_t width, bool right = false) {
  if (s.size() >= width) return s;
  std::string fill(width - s.size(), ' ');
  return right ? fill + s : s + fill;
}

std::string format_row(const std::string& number, const row& r) {
  std::string line = pad(number, 5, true) + "  " + pad(r.type, 19) + pad(r.name, 12) + pad(r.length, 6, true) + "  " +
                     pad(r.start, 11) + pad(r.checksum, 10) + r.remark;
  return line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
}

}  // namespace

std::string catalogue(const qt::tape_image& t) {
  std::string out = format_row("block", {"type", "name", "length", "start", "checksum", ""});
  std::optional<qt::header> before;  // the header that the next block of data belongs to
  for (const qt::block& b : t.blocks) {
    std::optional<qt::header> h = b.id == qt::tzx_standard ? qt::header_of(b) : std::nullopt;
    if (h) {
      out += format_row(std::to_string(b.number), header_row(b, *h));
      before = h;
    } else if (b.has_data) {
      out += format_row(std::to_string(b.number), data_row(b, before));
      before.reset();
    } else {
      out += format_row(std::to_string(b.number), other_row(b));
    }
  }
  return out;
}

}  // namespace quorvane::list
