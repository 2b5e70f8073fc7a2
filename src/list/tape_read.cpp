#include "list/tape_read.h"

#include <cstdio>
#include <cstring>

#include "core/diag.h"

namespace quorvane::list {
namespace {

constexpr unsigned char header_flag = 0x00;
constexpr unsigned char data_flag = 0xFF;
constexpr unsigned char type_program = 0;
constexpr std::size_t header_block_size = 19;  // flag, 17 header bytes, checksum
constexpr unsigned char tzx_standard_block = 0x10;
constexpr unsigned char tzx_text_block = 0x30;
constexpr char tzx_signature[] = "ZXTape!\x1A";
constexpr std::size_t tzx_preamble = 10;  // signature and version

// One tape block as the loader sees it: the flag, the payload and the
// checksum, the exclusive-or of all of them being 0 when it is sound.
struct block {
  int number;  // counted from 1 over every block of the file
  std::vector<unsigned char> content;
};

std::size_t word(const unsigned char* p, int bytes) {
  std::size_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = v << 8 | p[k];
  return v;
}

// TZX blocks other than the standard speed data block: how long each is,
// so that it can be skipped.  The length is fixed + unit * (the count stored
// at field_at, field_size bytes long).
struct tzx_layout {
  unsigned char id;
  const char* what;
  std::size_t fixed;
  std::size_t field_at;
  int field_size;
  std::size_t unit;
};

constexpr tzx_layout tzx_layouts[] = {
    {0x10, "standard speed data", 4, 2, 2, 1},
    {0x11, "turbo speed data", 0x12, 0x0F, 3, 1},
    {0x12, "pure tone", 4, 0, 0, 0},
    {0x13, "pulse sequence", 1, 0, 1, 2},
    {0x14, "pure data", 0x0A, 7, 3, 1},
    {0x15, "direct recording", 8, 5, 3, 1},
    {0x18, "CSW recording", 4, 0, 4, 1},
    {0x19, "generalized data", 4, 0, 4, 1},
    {0x20, "pause", 2, 0, 0, 0},
    {0x21, "group start", 1, 0, 1, 1},
    {0x22, "group end", 0, 0, 0, 0},
    {0x23, "jump", 2, 0, 0, 0},
    {0x24, "loop start", 2, 0, 0, 0},
    {0x25, "loop end", 0, 0, 0, 0},
    {0x26, "call sequence", 2, 0, 2, 2},
    {0x27, "return from sequence", 0, 0, 0, 0},
    {0x28, "select", 2, 0, 2, 1},
    {0x2A, "stop the tape if in 48K mode", 4, 0, 4, 1},
    {0x2B, "set signal level", 4, 0, 4, 1},
    {0x30, "text description", 1, 0, 1, 1},
    {0x31, "message", 2, 1, 1, 1},
    {0x32, "archive info", 2, 0, 2, 1},
    {0x33, "hardware type", 1, 0, 1, 3},
    {0x34, "emulation info", 8, 0, 0, 0},
    {0x35, "custom info", 0x14, 0x10, 4, 1},
    {0x40, "snapshot", 4, 1, 3, 1},
    {0x5A, "glue", 9, 0, 0, 0},
};
// Any other block follows the format's rule for new blocks: a 4-byte length.
constexpr tzx_layout tzx_unknown = {0, "unknown", 4, 0, 4, 1};

const tzx_layout& layout_of(unsigned char id) {
  for (const tzx_layout& l : tzx_layouts)
    if (l.id == id) return l;
  return tzx_unknown;
}

// A TAP file is a chain of blocks, each behind its 2-byte length.  Does the
// chain fill the file exactly?
bool tap_chain_fits(const std::vector<unsigned char>& b) {
  std::size_t p = 0;
  while (p + 2 <= b.size()) {
    std::size_t len = word(&b[p], 2);
    if (len < 2) return false;
    p += 2 + len;
  }
  return p == b.size() && !b.empty();
}

std::vector<block> read_tap(const std::vector<unsigned char>& b) {
  std::vector<block> blocks;
  std::size_t p = 0;
  for (int n = 1; p < b.size(); ++n) {
    if (p + 2 > b.size()) fatal("truncated TAP file: block %d has no complete length\n", n);
    std::size_t len = word(&b[p], 2);
    p += 2;
    if (len > b.size() - p)
      fatal("truncated TAP file: block %d needs %zu bytes, %zu are left\n", n, len, b.size() - p);
    blocks.push_back({n, {b.begin() + static_cast<std::ptrdiff_t>(p), b.begin() + static_cast<std::ptrdiff_t>(p + len)}});
    p += len;
  }
  return blocks;
}

// The name that quorvane wrote into its text description, when the text is
// in its form ("NAME" created by ...).
bool described(const std::vector<unsigned char>& text, std::string& name) {
  std::string t(text.begin(), text.end());
  std::size_t end = t.find("\" created by ");
  if (t.empty() || t[0] != '"' || end == std::string::npos || end > 11) return false;
  name = t.substr(1, end - 1);
  return true;
}

std::vector<block> read_tzx(const std::vector<unsigned char>& b, std::ostream& notes,
                            std::vector<std::pair<int, std::string>>& descriptions) {
  std::vector<block> blocks;
  if (b.size() < tzx_preamble) fatal("truncated TZX file: no complete header\n");
  std::size_t p = tzx_preamble;
  for (int n = 1; p < b.size(); ++n) {
    unsigned char id = b[p++];
    const tzx_layout& l = layout_of(id);
    std::size_t left = b.size() - p;
    if (left < l.fixed || left < l.field_at + static_cast<std::size_t>(l.field_size))
      fatal("truncated TZX file: block %d (ID 0x%02X) runs past the end\n", n, id);
    std::size_t len = l.fixed + l.unit * word(&b[p + l.field_at], l.field_size);
    if (len > left) fatal("truncated TZX file: block %d (ID 0x%02X) runs past the end\n", n, id);
    if (id == tzx_standard_block) {
      blocks.push_back({n, {b.begin() + static_cast<std::ptrdiff_t>(p + 4), b.begin() + static_cast<std::ptrdiff_t>(p + len)}});
    } else if (id == tzx_text_block) {
      std::string name;
      if (described({b.begin() + static_cast<std::ptrdiff_t>(p + 1), b.begin() + static_cast<std::ptrdiff_t>(p + len)}, name))
        descriptions.emplace_back(n, name);
    } else {
      notes << "note: skipping TZX block " << n << " (ID 0x" << std::hex << std::uppercase
            << static_cast<int>(id) << std::dec << ", " << l.what << ")\n";
    }
    p += len;
  }
  return blocks;
}

unsigned char checksum(const std::vector<unsigned char>& content) {
  unsigned char x = 0;
  for (std::size_t k = 0; k + 1 < content.size(); ++k) x ^= content[k];
  return x;
}

std::string checksum_fault(const block& b) {
  unsigned char want = checksum(b.content);
  if (b.content.back() == want) return {};
  char msg[96];
  std::snprintf(msg, sizeof msg, "block %d: bad checksum (0x%02X in the file, 0x%02X computed)\n", b.number,
                b.content.back(), want);
  return msg;
}

bool is_program_header(const block& b) {
  return b.content.size() == header_block_size && b.content[0] == header_flag && b.content[1] == type_program;
}

template <typename... A>
std::string format(const char* fmt, A... args) {
  char msg[160];
  std::snprintf(msg, sizeof msg, fmt, args...);
  return msg;
}

// Pairs every Program header with the data block behind it.  What is wrong
// with a program is kept with it: a tape may hold a damaged program beside
// the one that is wanted.
std::vector<program> find_programs(const std::vector<block>& blocks,
                                   const std::vector<std::pair<int, std::string>>& descriptions) {
  std::vector<program> found;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const block& h = blocks[k];
    if (!is_program_header(h)) continue;
    const unsigned char* f = &h.content[1];
    program prog;
    prog.number = static_cast<int>(found.size()) + 1;
    prog.name.assign(f + 1, f + 11);
    std::size_t length = word(f + 11, 2);
    prog.autostart = static_cast<unsigned>(word(f + 13, 2));
    prog.program_length = word(f + 15, 2);
    for (const auto& [at, name] : descriptions) {
      std::string padded = name + std::string(10 - std::min<std::size_t>(name.size(), 10), ' ');
      if (at < h.number && padded == prog.name) {
        prog.described_name = name;
        prog.has_described_name = true;
      }
    }
    std::string shown = prog.name.substr(0, prog.name.find_last_not_of(' ') + 1);
    prog.fault = checksum_fault(h);
    if (k + 1 == blocks.size()) {
      if (prog.fault.empty())
        prog.fault = format("block %d: program \"%s\" has no data block behind its header\n", h.number, shown.c_str());
      found.push_back(std::move(prog));
      break;
    }
    const block& d = blocks[k + 1];
    if (d.content.size() < 2 || d.content[0] != data_flag) {
      if (prog.fault.empty())
        prog.fault = format("block %d: program \"%s\" is followed by a block that is not its data\n", d.number,
                            shown.c_str());
      found.push_back(std::move(prog));
      continue;
    }
    if (prog.fault.empty() && d.content.size() != length + 2)
      prog.fault = format("block %d: program \"%s\" holds %zu bytes, its header says %zu\n", d.number,
                          shown.c_str(), d.content.size() - 2, length);
    if (prog.fault.empty()) prog.fault = checksum_fault(d);
    prog.image.assign(d.content.begin() + 1, d.content.end() - 1);
    found.push_back(std::move(prog));
    ++k;
  }
  if (found.empty()) fatal("no BASIC program on the tape\n");
  return found;
}

}  // namespace

tape read_tape(const std::vector<unsigned char>& bytes, bool force_raw, std::ostream& notes) {
  tape t;
  bool tzx = bytes.size() >= 8 && std::memcmp(bytes.data(), tzx_signature, 8) == 0;
  // A file that starts like a Program header block is taken for a TAP file
  // even when its chain breaks, so that a truncated tape is reported as one.
  bool tap = tap_chain_fits(bytes) ||
             (bytes.size() >= 3 && bytes[0] == header_block_size && bytes[1] == 0 && bytes[2] == header_flag);
  if (force_raw || (!tzx && !tap)) {
    program prog;
    prog.image = bytes;
    prog.program_length = bytes.size();
    t.programs.push_back(std::move(prog));
    return t;
  }
  std::vector<std::pair<int, std::string>> descriptions;
  t.form = tzx ? tape_form::tzx : tape_form::tap;
  t.programs = find_programs(tzx ? read_tzx(bytes, notes, descriptions) : read_tap(bytes), descriptions);
  return t;
}

}  // namespace quorvane::list
