#include "spectrum/tape_deck.h"

#include <algorithm>
#include <cstdarg>
#include <iterator>
#include <libspectrum.h>

#include "core/diag.h"
#include "tape/read_tape.h"

namespace quorvane::spectrum {
namespace {

// libspectrum prints its own complaints on stderr; quorvane-run says what
// went wrong in its own words instead.
libspectrum_error quiet(libspectrum_error error, const char*, va_list) { return error; }

}  // namespace

void start_libspectrum() {
  static const bool started = [] {
    libspectrum_error_function = quiet;
    return libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
  }();
  if (!started) throw fatal_error("quorvane-run: libspectrum could not start\n");
}

bool compressed(std::span<const unsigned char> file) {
  auto starts = [&](std::initializer_list<unsigned char> magic) {
    return file.size() >= magic.size() && std::equal(magic.begin(), magic.end(), file.begin());
  };
  return starts({0x1F, 0x8B}) || starts({'B', 'Z', 'h'});
}

namespace {

// Why libspectrum refused the tape, in the words of the tape layer where
// it is a TAP or TZX file: which block is cut short.
std::string why_unreadable(std::span<const unsigned char> file) {
  if (auto form = tape::form_of(file)) {
    tape::tape_image t = tape::read_tape(file, *form);
    if (!t.error.empty()) return t.error;
  }
  return "not a tape that libspectrum reads";
}

// Blocks that hold no signal: a loader can pass them by.
bool silent(libspectrum_tape_type type) {
  switch (type) {
    case LIBSPECTRUM_TAPE_BLOCK_GROUP_START:
    case LIBSPECTRUM_TAPE_BLOCK_GROUP_END:
    case LIBSPECTRUM_TAPE_BLOCK_COMMENT:
    case LIBSPECTRUM_TAPE_BLOCK_MESSAGE:
    case LIBSPECTRUM_TAPE_BLOCK_ARCHIVE_INFO:
    case LIBSPECTRUM_TAPE_BLOCK_HARDWARE:
    case LIBSPECTRUM_TAPE_BLOCK_CUSTOM:
    case LIBSPECTRUM_TAPE_BLOCK_CONCAT:
    case LIBSPECTRUM_TAPE_BLOCK_PAUSE:
      return true;
    default:
      return false;
  }
}

// The flags register after LD-BYTES: carry set when the block loaded.
constexpr std::uint8_t loaded_flags = 0x93, failed_flags = 0x40;

}  // namespace

bool has_rom_loader(std::span<const unsigned char> rom) {
  // INC D / EX AF,AF' / DEC D at the entry, or just behind a DI.
  auto at = [&](std::size_t i) {
    return rom.size() > ld_bytes + i + 2 && rom[ld_bytes + i] == 0x14 && rom[ld_bytes + i + 1] == 0x08 &&
           rom[ld_bytes + i + 2] == 0x15;
  };
  return at(0) || (rom.size() > ld_bytes && rom[ld_bytes] == 0xF3 && at(1));
}

// TAP and TZX by their content, as the tape layer tells them; PZX, CSW
// and WAV as libspectrum identifies them.  libspectrum's readers of the
// other old tape forms leave a tape it cannot free when the file is
// damaged, so those are not taken.
int tape_type(std::span<const unsigned char> file, const std::string& name) {
  start_libspectrum();
  if (auto form = tape::form_of(file))
    return *form == tape::image_form::tzx ? LIBSPECTRUM_ID_TAPE_TZX : LIBSPECTRUM_ID_TAPE_TAP;
  libspectrum_id_t type = LIBSPECTRUM_ID_UNKNOWN;
  if (compressed(file) ||
      libspectrum_identify_file(&type, name.c_str(), file.data(), file.size()) != LIBSPECTRUM_ERROR_NONE)
    return LIBSPECTRUM_ID_UNKNOWN;
  switch (type) {
    case LIBSPECTRUM_ID_TAPE_PZX:
    case LIBSPECTRUM_ID_TAPE_CSW:
    case LIBSPECTRUM_ID_TAPE_WAV:
      return type;
    default:
      return LIBSPECTRUM_ID_UNKNOWN;
  }
}

tape_deck::tape_deck(std::span<const unsigned char> file, const std::string& name, bool every_block_as_edges)
    : as_edges_(every_block_as_edges) {
  start_libspectrum();
  int type = tape_type(file, name);
  if (type == LIBSPECTRUM_ID_UNKNOWN) throw fatal_error("quorvane-run: " + name + ": " + why_unreadable(file) + "\n");
  tape_ = libspectrum_tape_alloc();
  if (libspectrum_tape_read(tape_, file.data(), file.size(), libspectrum_id_t(type), name.c_str()) !=
          LIBSPECTRUM_ERROR_NONE ||
      !libspectrum_tape_present(tape_)) {
    libspectrum_tape_free(tape_);
    tape_ = nullptr;
    throw fatal_error("quorvane-run: " + name + ": " + why_unreadable(file) + "\n");
  }
  libspectrum_tape_iterator it;
  for (auto* b = libspectrum_tape_iterator_init(&it, tape_); b; b = libspectrum_tape_iterator_next(&it)) ++count_;
  libspectrum_tape_nth_block(tape_, 0);
}

tape_deck::~tape_deck() {
  if (tape_) libspectrum_tape_free(tape_);
}

void tape_deck::play(std::uint64_t now) {
  if (playing_ || ended_) return;
  playing_ = true;
  next_edge_ = now;
}

bool tape_deck::ear(std::uint64_t now) {
  while (playing_ && now >= next_edge_) advance();
  return level_;
}

// The edge due now, and when the next one is: libspectrum gives the time
// to the next edge and what this one does to the level.
void tape_deck::advance() {
  if (last_edge_) {
    // The edge that closes the tape's last pulse, a pulse's length after
    // the edge that began it.
    level_ = !level_;
    last_edge_ = false;
    playing_ = false;
    ended_ = true;
    return;
  }
  libspectrum_dword wait = 0;
  int flags = 0;
  if (libspectrum_tape_get_next_edge(&wait, &flags, tape_) != LIBSPECTRUM_ERROR_NONE)
    flags |= LIBSPECTRUM_TAPE_FLAGS_TAPE;
  bool edge = !(flags & LIBSPECTRUM_TAPE_FLAGS_NO_EDGE);
  if (edge) level_ = !level_;
  if (flags & LIBSPECTRUM_TAPE_FLAGS_LEVEL_LOW) level_ = false;
  if (flags & LIBSPECTRUM_TAPE_FLAGS_LEVEL_HIGH) level_ = true;
  if (listener_) listener_->tape_level(next_edge_, level_);
  next_edge_ += wait;
  if (flags & LIBSPECTRUM_TAPE_FLAGS_BLOCK) ++current_;
  if ((flags & LIBSPECTRUM_TAPE_FLAGS_TAPE) || current_ >= count_) {
    // A recording that ends on a pulse (a CSW) ends with the edge that
    // began it and the pulse's length: its closing edge is still to come.
    if (edge && wait > 0 && (flags & LIBSPECTRUM_TAPE_FLAGS_TAPE)) {
      last_edge_ = true;
      return;
    }
    playing_ = false;
    ended_ = true;
  } else if (flags & LIBSPECTRUM_TAPE_FLAGS_STOP) {
    playing_ = false;  // until the next loader asks
  }
}

// Passes blocks without signal; true when the current block is a
// standard-speed one.
bool tape_deck::skip_to_data() {
  while (current_ < count_) {
    libspectrum_tape_type type = libspectrum_tape_block_type(libspectrum_tape_current_block(tape_));
    if (type == LIBSPECTRUM_TAPE_BLOCK_ROM) return true;
    if (!silent(type)) return false;
    libspectrum_tape_nth_block(tape_, ++current_);
  }
  ended_ = true;
  playing_ = false;
  return false;
}

void tape_deck::next_block(std::uint64_t now, unsigned pause_ms) {
  if (++current_ >= count_) {
    ended_ = true;
    playing_ = false;
    return;
  }
  libspectrum_tape_nth_block(tape_, current_);
  level_ = false;
  if (listener_) listener_->tape_level(now, level_);
  next_edge_ = now + std::uint64_t(pause_ms) * tstates_per_ms;
}

bool tape_deck::load_at_once(machine& m) {
  if (as_edges_ || ended_) return false;
  if (!skip_to_data()) {
    if (!ended_) play(m.now());  // a loader of its own reads the signal
    return false;
  }
  libspectrum_tape_block* b = libspectrum_tape_current_block(tape_);
  const libspectrum_byte* data = libspectrum_tape_block_data(b);
  std::size_t size = libspectrum_tape_block_data_length(b);
  int number = current_;
  unsigned pause = libspectrum_tape_block_pause(b);
  playing_ = true;
  next_block(m.now(), pause);

  // LD-BYTES: A the flag wanted, carry set to load (else verify), IX where
  // to, DE how many bytes.
  std::uint16_t af = m.reg(regAF);
  auto flag = static_cast<std::uint8_t>(af >> 8);
  bool load = af & 1;
  std::uint16_t ix = m.reg(regIX), de = m.reg(regDE);
  bool ok = size > 0 && data[0] == flag;
  if (!ok && size > 0 && !failure_)
    failure_ =
        failure{number, "flag " + std::to_string(data[0]) + ", not the " + std::to_string(flag) + " the loader wanted"};
  std::uint8_t parity = ok ? data[0] : 0;
  std::size_t i = 0;
  for (; ok && i < de; ++i) {
    if (1 + i >= size) {
      ok = false;
      failure_ = failure{number, "the block ends after " + std::to_string(size - 1) + " of the " + std::to_string(de) +
                                     " bytes the loader wanted"};
      break;
    }
    std::uint8_t byte = data[1 + i];
    parity ^= byte;
    std::uint16_t at = std::uint16_t(ix + i);
    if (load) {
      m.poke(at, byte);
    } else if (m.peek(at) != byte) {
      ok = false;
      failure_ = failure{number, "the bytes differ from those in memory"};
    }
  }
  if (ok && 1 + std::size_t(de) >= size) {
    ok = false;
    failure_ = failure{number, "the block has no checksum byte"};
  } else if (ok && (parity ^ data[1 + de]) != 0) {
    ok = false;
    failure_ = failure{number, "bad checksum"};
  }
  m.set_reg(regIX, std::uint16_t(ix + i));
  m.set_reg(regDE, std::uint16_t(de - i));
  m.set_reg(regAF, ok ? loaded_flags : failed_flags);
  m.return_from_call();
  return true;
}

}  // namespace quorvane::spectrum
