#include "tape/tape_blocks.h"

namespace quorvane::tape {
namespace {

void put_word(std::vector<unsigned char>& out, std::size_t v) {  // little-endian, as on tape
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8 & 0xFF));
}

void put_text(std::vector<unsigned char>& out, std::string_view text) {
  out.push_back(static_cast<unsigned char>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

block make_block(unsigned char flag, std::span<const unsigned char> payload, unsigned pause_ms) {
  block b;
  b.bytes.reserve(payload.size() + 2);
  b.bytes.push_back(flag);
  b.bytes.insert(b.bytes.end(), payload.begin(), payload.end());
  b.bytes.push_back(checksum(flag, payload));
  b.pause_ms = pause_ms;
  return b;
}

void append_tap_block(std::vector<unsigned char>& out, const block& b) {
  put_word(out, b.bytes.size());
  out.insert(out.end(), b.bytes.begin(), b.bytes.end());
}

void append_tzx_preamble(std::vector<unsigned char>& out) {
  out.insert(out.end(), tzx_signature, tzx_signature + 8);
  out.push_back(1);
  out.push_back(13);
}

void append_tzx_standard(std::vector<unsigned char>& out, const block& b) {
  out.push_back(tzx_standard);
  put_word(out, b.pause_ms);
  put_word(out, b.bytes.size());
  out.insert(out.end(), b.bytes.begin(), b.bytes.end());
}

void append_tzx_text(std::vector<unsigned char>& out, std::string_view text) {
  out.push_back(tzx_text);
  put_text(out, text);
}

// The block's length word counts the field count byte and every field, each
// an identifier, a length byte and the text.
void append_tzx_archive(std::vector<unsigned char>& out, std::span<const archive_field> fields) {
  std::size_t length = 1;
  for (const archive_field& f : fields) length += 2 + f.text.size();
  out.push_back(tzx_archive);
  put_word(out, length);
  out.push_back(static_cast<unsigned char>(fields.size()));
  for (const archive_field& f : fields) {
    out.push_back(static_cast<unsigned char>(f.id));
    put_text(out, f.text);
  }
}

}  // namespace quorvane::tape
