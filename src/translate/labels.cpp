#include "translate/labels.h"

#include <cstring>

#include "core/chars.h"
#include "core/diag.h"
#include "translate/tokenise.h"

namespace quorvane {

static std::size_t hash_of(const unsigned char* name, std::size_t len, std::size_t slots) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (std::size_t i = 0; i < len; ++i) h = (h ^ name[i]) * 16777619u;
  return h & (slots - 1);
}

void label_table::clear() {
  count_ = 0;
  slots_.fill(-1);
}

// The label of that name, or -1 with slot at the free entry where it would go.
int label_table::probe(const unsigned char* name, std::size_t len, std::size_t& slot) const {
  for (slot = hash_of(name, len, slots_.size());; slot = (slot + 1) & (slots_.size() - 1)) {
    int i = slots_[slot];
    if (i < 0) return -1;
    if (lengths_[i] == len && std::memcmp(names_[i].data(), name, len) == 0) return i;
  }
}

int label_table::find(const unsigned char* name, std::size_t len) const {
  std::size_t slot;
  return probe(name, len, slot);
}

bool label_table::add(const unsigned char* name, std::size_t len, int line) {
  std::size_t slot;
  if (probe(name, len, slot) >= 0) return false;
  std::memcpy(names_[count_].data(), name, len);
  lengths_[count_] = static_cast<std::uint8_t>(len);
  lines_[count_] = line;
  slots_[slot] = static_cast<std::int16_t>(count_++);
  return true;
}

std::size_t define_label(line_context& ctx, label_table& labels, std::size_t text, int line_number, int pass) {
  const auto* at = &ctx.buf[text + 1];
  const void* colon = std::memchr(at, ':', std::strlen(reinterpret_cast<const char*>(at)));
  if (!colon) fail(message_code::incomplete_label_definition, ctx.line_counter);
  std::size_t len = static_cast<const unsigned char*>(colon) - at;
  if (len > max_label) fail(message_code::label_too_long, ctx.line_counter);
  if (pass == 1) {
    if (labels.size() + 1 > max_labels) fail(message_code::too_many_labels, ctx.line_counter);
    if (!labels.add(at, len, line_number)) fail(message_code::label_redefined, ctx.line_counter);
  }
  std::size_t p = text + 1 + len + 1;
  while (is_white(ctx.buf[p])) ++p;
  return p;
}

// A name ends at a control byte, a space, a fill byte, the end of the text,
// a token code or any other byte above '~', or a ':'.
static bool ends_name(unsigned char c) { return c < '!' || c > '~' || c == ':'; }

// The first label, in definition order, whose name stands at buf[p] with
// a byte that ends a name behind it.  Names may hold such bytes too (a
// space, say), so every prefix that ends before one is a candidate.
static int label_at(const line_context& ctx, const label_table& labels, std::size_t p) {
  int first = -1;
  for (std::size_t k = 0; k <= max_label; ++k) {
    if (ends_name(ctx.buf[p + k])) {
      int i = labels.find(&ctx.buf[p], k);
      if (i >= 0 && (first < 0 || i < first)) first = i;
    }
    if (ctx.buf[p + k] == 0) break;  // the end of the text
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
static std::size_t line_end(const line_context& ctx, std::size_t text, std::size_t rem) {
  std::size_t from = rem == no_rem ? text : rem + 1;
  return from + std::strlen(reinterpret_cast<const char*>(&ctx.buf[from]));
}

std::size_t substitute_labels(line_context& ctx, const label_table& labels, std::size_t text, std::size_t rem) {
  std::size_t end = line_end(ctx, text, rem);
  ctx.edit_count = 0;
  for (std::size_t p = text; ctx.buf[p] != 0; ++p) {
    if (ctx.buf[p] != '@' || ctx.buf[p - 1] == '\\') continue;  // "\@" is a plain '@'
    int i = label_at(ctx, labels, p + 1);
    if (i < 0) fail(message_code::undefined_label, ctx.line_counter);
    char digits[4];  // a line number has one to four digits
    std::size_t nd = decimal(labels.line_of(i), digits);
    std::size_t old = 1 + labels.length_of(i);
    // The rest of the line, REM and comment included, moves with the change.
    if (end + nd - old >= line_size) fail(message_code::line_too_long_after_labels, ctx.line_counter);
    std::memmove(&ctx.buf[p + nd], &ctx.buf[p + old], end + 1 - (p + old));
    std::memcpy(&ctx.buf[p], digits, nd);
    if (ctx.track_origin)
      ctx.edits[ctx.edit_count++] = {static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(nd),
                                     static_cast<std::uint16_t>(old), static_cast<std::uint16_t>(labels.line_of(i))};
    end = end + nd - old;
    if (rem != no_rem) rem = rem + nd - old;
    p += nd - 1;  // go on behind the digits
  }
  return rem;
}

int start_label_line(const label_table& labels, std::string_view name) {
  int i = labels.find(reinterpret_cast<const unsigned char*>(name.data()), name.size());
  return i < 0 ? -1 : labels.line_of(i);
}

}  // namespace quorvane
