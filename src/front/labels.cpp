#include "front/labels.h"

#include <cstdint>
#include <cstring>

#include "front/buffers.h"
#include "front/diag.h"
#include "translate/chars.h"
#include "translate/tokenise.h"

namespace quorvane {

std::array<std::array<unsigned char, max_label + 1>, max_labels + 1> labels;
std::array<int, max_labels + 1> label_lines;
int labelend;

// An index over the names, so that a definition or a reference costs the
// same with 1999 labels as with one: open addressing, entries are label
// numbers, -1 is free.  The table itself keeps the definition order.
static std::array<std::int16_t, 4096> index_slots;

static std::size_t hash_of(const unsigned char* name, std::size_t len) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (std::size_t i = 0; i < len; ++i) h = (h ^ name[i]) * 16777619u;
  return h & (index_slots.size() - 1);
}

static const char* name_of(int i) { return reinterpret_cast<const char*>(labels[i].data()); }

// The label named by the len bytes at name, or -1.  With insert, a name not
// yet there is entered as label i.
static int find_label(const unsigned char* name, std::size_t len, int insert = -1) {
  for (std::size_t h = hash_of(name, len);; h = (h + 1) & (index_slots.size() - 1)) {
    int i = index_slots[h];
    if (i < 0) {
      if (insert >= 0) index_slots[h] = static_cast<std::int16_t>(insert);
      return -1;
    }
    if (std::strlen(name_of(i)) == len && std::memcmp(name_of(i), name, len) == 0) return i;
  }
}

void reset_labels() {
  labelend = 0;
  index_slots.fill(-1);
}

std::size_t define_label(std::size_t text, int line_number, int pass, int line_counter) {
  const auto* at = &buf[text + 1];
  const void* colon = std::memchr(at, ':', std::strlen(reinterpret_cast<const char*>(at)));
  if (!colon) fatal("line %d: incomplete token definition\n", line_counter);
  std::size_t len = static_cast<const unsigned char*>(colon) - at;
  if (len > max_label) fatal("line %d: token too long\n", line_counter);
  if (pass == 1) {
    auto& name = labels[labelend];
    std::memcpy(name.data(), at, len);
    name[len] = 0;
    label_lines[labelend] = line_number;
    if (++labelend > max_labels) fatal("line %d: too many labels\n", line_counter);
    if (find_label(name.data(), len, labelend - 1) >= 0)
      fatal("line %d: attempt to redefine label\n", line_counter);
  }
  std::size_t p = text + 1 + len + 1;
  while (is_white(buf[p])) ++p;
  return p;
}

// A name ends at a control byte, a space, a fill byte, the end of the text,
// a token code or any other byte above '~', or a ':'.
static bool ends_name(unsigned char c) { return c < '!' || c > '~' || c == ':'; }

// The first label, in definition order, whose name stands at buf[p] with
// a byte that ends a name behind it.  Names may hold such bytes too (a
// space, say), so every prefix that ends before one is a candidate.
static int label_at(std::size_t p) {
  int first = -1;
  for (std::size_t k = 0; k <= max_label; ++k) {
    if (ends_name(buf[p + k])) {
      int i = find_label(&buf[p], k);
      if (i >= 0 && (first < 0 || i < first)) first = i;
    }
    if (buf[p + k] == 0) break;  // the end of the text
  }
  return first;
}

// Writes 0 to 9999 in decimal, without sign or leading zeros; returns the
// number of digits.
static std::size_t decimal(int n, char* out) {
  std::size_t len = n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1;
  for (std::size_t k = len; k-- > 0; n /= 10) out[k] = static_cast<char>('0' + n % 10);
  return len;
}

// End of the whole line, comment included: the 0 byte behind it all.
static std::size_t line_end(std::size_t text, std::size_t rem) {
  std::size_t from = rem == no_rem ? text : rem + 1;
  return from + std::strlen(reinterpret_cast<const char*>(&buf[from]));
}

std::size_t substitute_labels(std::size_t text, std::size_t rem, int line_counter) {
  std::size_t end = line_end(text, rem);
  for (std::size_t p = text; buf[p] != 0; ++p) {
    if (buf[p] != '@' || buf[p - 1] == '\\') continue;  // "\@" is a plain '@'
    int i = label_at(p + 1);
    if (i < 0) fatal("line %d: undefined label\n", line_counter);
    char digits[4];  // a line number has one to four digits
    std::size_t nd = decimal(label_lines[i], digits);
    std::size_t old = 1 + std::strlen(name_of(i));
    // The rest of the line, REM and comment included, moves with the change.
    if (end + nd - old >= line_size)
      fatal("line %d: line too big for input buffer after label substitution\n", line_counter);
    std::memmove(&buf[p + nd], &buf[p + old], end + 1 - (p + old));
    std::memcpy(&buf[p], digits, nd);
    end = end + nd - old;
    if (rem != no_rem) rem = rem + nd - old;
    p += nd - 1;  // go on behind the digits
  }
  return rem;
}

void resolve_start_label() {
  if (!use_labels) fatal("Auto-start label specified, but not using labels!\n");
  int i = find_label(reinterpret_cast<const unsigned char*>(startlabel.data()), startlabel.size());
  if (i < 0) fatal("Auto-start label is undefined\n");
  startline = label_lines[i];
}

}  // namespace quorvane
