#include "tape/read_tape.h"

#include <cstdio>
#include <cstring>

namespace quorvane::tape {
namespace {

constexpr std::size_t header_block_size = 1 + header_size + 1;  // flag, header, checksum

std::size_t word(const unsigned char* p, int bytes) {
  std::size_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = v << 8 | p[k];
  return v;
}

// How long each TZX block is, so that every block can be stepped over: the
// body behind the ID is fixed + unit * (the count of field_size bytes at
// field_at).  Blocks that carry bytes for the loader have them from
// data_at on; pause_at is where the pause in milliseconds stands (-1: none).
struct tzx_layout {
  unsigned char id;
  const char* what;
  std::size_t fixed;
  std::size_t field_at;
  int field_size;
  std::size_t unit;
  int data_at;
  int pause_at;
};

constexpr tzx_layout tzx_layouts[] = {
    {0x10, "standard speed data", 4, 2, 2, 1, 4, 0},
    {0x11, "turbo speed data", 0x12, 0x0F, 3, 1, 0x12, 0x0D},
    {0x12, "pure tone", 4, 0, 0, 0, -1, -1},
    {0x13, "pulse sequence", 1, 0, 1, 2, -1, -1},
    {0x14, "pure data", 0x0A, 7, 3, 1, 0x0A, 5},
    {0x15, "direct recording", 8, 5, 3, 1, -1, -1},
    {0x18, "CSW recording", 4, 0, 4, 1, -1, -1},
    {0x19, "generalized data", 4, 0, 4, 1, -1, -1},
    {0x20, "pause", 2, 0, 0, 0, -1, 0},
    {0x21, "group start", 1, 0, 1, 1, -1, -1},
    {0x22, "group end", 0, 0, 0, 0, -1, -1},
    {0x23, "jump", 2, 0, 0, 0, -1, -1},
    {0x24, "loop start", 2, 0, 0, 0, -1, -1},
    {0x25, "loop end", 0, 0, 0, 0, -1, -1},
    {0x26, "call sequence", 2, 0, 2, 2, -1, -1},
    {0x27, "return from sequence", 0, 0, 0, 0, -1, -1},
    {0x28, "select", 2, 0, 2, 1, -1, -1},
    {0x2A, "stop the tape if in 48K mode", 4, 0, 4, 1, -1, -1},
    {0x2B, "set signal level", 4, 0, 4, 1, -1, -1},
    {0x30, "text description", 1, 0, 1, 1, -1, -1},
    {0x31, "message", 2, 1, 1, 1, -1, -1},
    {0x32, "archive info", 2, 0, 2, 1, -1, -1},
    {0x33, "hardware type", 1, 0, 1, 3, -1, -1},
    {0x34, "emulation info", 8, 0, 0, 0, -1, -1},
    {0x35, "custom info", 0x14, 0x10, 4, 1, -1, -1},
    {0x40, "snapshot", 4, 1, 3, 1, -1, -1},
    {0x5A, "glue", 9, 0, 0, 0, -1, -1},
};
// Any other block follows the format's rule for blocks added later: a
// 4-byte length of what follows.
constexpr tzx_layout tzx_unknown = {0, "unknown", 4, 0, 4, 1, -1, -1};

const tzx_layout& layout_of(unsigned char id) {
  for (const tzx_layout& l : tzx_layouts)
    if (l.id == id) return l;
  return tzx_unknown;
}

const char* plural(std::size_t n) { return n == 1 ? "" : "s"; }

template <typename... A>
std::string format(const char* fmt, A... args) {
  char msg[160];
  std::snprintf(msg, sizeof msg, fmt, args...);
  return msg;
}

// A chain of TAP blocks that fills the file exactly.  A block needs at least
// its flag and checksum; without that rule a file of zero bytes would be a
// chain of empty blocks.
bool tap_chain_fits(std::span<const unsigned char> b) {
  std::size_t p = 0;
  while (p + 2 <= b.size()) {
    std::size_t len = word(&b[p], 2);
    if (len < 2) return false;
    p += 2 + len;
  }
  return p == b.size() && !b.empty();
}

tape_image read_tap(std::span<const unsigned char> b) {
  tape_image t;
  t.form = image_form::tap;
  std::size_t p = 0;
  for (int n = 0; p < b.size(); ++n) {
    if (b.size() - p < 2) {
      t.error = format("truncated TAP file: block %d has no complete length", n);
      break;
    }
    std::size_t len = word(&b[p], 2);
    std::size_t left = b.size() - p - 2;
    if (len > left) {
      t.error = format("truncated TAP file: block %d needs %zu byte%s, %zu %s left", n, len, plural(len), left,
                       left == 1 ? "is" : "are");
      break;
    }
    block k;
    k.number = n;
    k.offset = p;
    k.size = 2 + len;
    k.what = "standard speed data";
    k.has_data = true;
    k.data.assign(b.begin() + static_cast<std::ptrdiff_t>(p + 2), b.begin() + static_cast<std::ptrdiff_t>(p + 2 + len));
    t.blocks.push_back(std::move(k));
    p += 2 + len;
  }
  return t;
}

std::string text_of(std::span<const unsigned char> bytes) { return {bytes.begin(), bytes.end()}; }

// Archive info holds numbered strings (title, publisher, author, ...); the
// strings joined are its text.
std::string archive_text(std::span<const unsigned char> body) {
  std::string text;
  std::size_t p = 3;  // behind the block length and the count of strings
  for (std::size_t k = 0; body.size() >= 3 && k < body[2] && p + 2 <= body.size(); ++k) {
    std::size_t len = std::min<std::size_t>(body[p + 1], body.size() - p - 2);
    if (!text.empty()) text += "; ";
    text += text_of(body.subspan(p + 2, len));
    p += 2 + len;
  }
  return text;
}

// What a TZX block holds besides its length: data, text, pause.
void fill_in(block& k, const tzx_layout& l, std::span<const unsigned char> body) {
  k.what = l.what;
  if (l.data_at >= 0) {
    k.has_data = true;
    k.data.assign(body.begin() + l.data_at, body.end());
  }
  if (l.pause_at >= 0) k.pause_ms = static_cast<unsigned>(word(&body[static_cast<std::size_t>(l.pause_at)], 2));
  if (k.id == 0x30 || k.id == 0x21) k.text = text_of(body.subspan(1));
  if (k.id == 0x31) k.text = text_of(body.subspan(2));
  if (k.id == tzx_archive) k.text = archive_text(body);
}

tape_image read_tzx(std::span<const unsigned char> b) {
  tape_image t;
  t.form = image_form::tzx;
  if (b.size() < tzx_preamble) {
    t.error = "truncated TZX file: no complete header";
    return t;
  }
  std::size_t p = tzx_preamble;
  for (int n = 0; p < b.size(); ++n) {
    unsigned char id = b[p];
    const tzx_layout& l = layout_of(id);
    std::size_t left = b.size() - p - 1;
    std::size_t len = l.field_size ? 0 : l.fixed;
    if (l.field_size && left >= l.fixed && left >= l.field_at + static_cast<std::size_t>(l.field_size))
      len = l.fixed + l.unit * word(&b[p + 1 + l.field_at], l.field_size);
    if (len < l.fixed || len > left) {
      t.error = format("truncated TZX file: block %d (ID 0x%02X) runs past the end", n, id);
      break;
    }
    block k;
    k.number = n;
    k.offset = p;
    k.size = 1 + len;
    k.id = id;
    fill_in(k, l, b.subspan(p + 1, len));
    t.blocks.push_back(std::move(k));
    p += 1 + len;
  }
  return t;
}

}  // namespace

std::optional<image_form> form_of(std::span<const unsigned char> file) {
  if (file.size() >= 8 && std::memcmp(file.data(), tzx_signature, 8) == 0) return image_form::tzx;
  if (tap_chain_fits(file)) return image_form::tap;
  bool header_start =
      file.size() >= 2 && word(file.data(), 2) == header_block_size && (file.size() == 2 || file[2] == flag_header);
  if (header_start) return image_form::tap;
  return std::nullopt;
}

tape_image read_tape(std::span<const unsigned char> file, image_form form) {
  return form == image_form::tzx ? read_tzx(file) : read_tap(file);
}

std::optional<header> header_of(const block& b) {
  const std::vector<unsigned char>& d = b.data;
  if (!b.has_data || d.size() != header_block_size || d[0] != flag_header || d[1] > 3) return std::nullopt;
  header h;
  h.type = static_cast<block_type>(d[1]);
  h.name.assign(d.begin() + 2, d.begin() + 2 + name_size);
  h.length = static_cast<std::uint16_t>(word(&d[12], 2));
  h.param1 = static_cast<std::uint16_t>(word(&d[14], 2));
  h.param2 = static_cast<std::uint16_t>(word(&d[16], 2));
  return h;
}

bool checksum_ok(std::span<const unsigned char> loaded) {
  return loaded.size() >= 2 && checksum(loaded[0], loaded.subspan(1)) == 0;
}

std::string trimmed_name(const std::string& name) {
  std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

}  // namespace quorvane::tape
