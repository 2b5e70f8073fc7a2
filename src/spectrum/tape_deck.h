// The tape deck: any tape that libspectrum reads, played into the EAR bit
// as the edges of its signal, except that a standard-speed block is handed
// to the ROM's own loader at once when it asks for one, with exactly the
// outcome that playing it would have had.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "spectrum/machine.h"

struct libspectrum_tape;

namespace quorvane::spectrum {

/// libspectrum made ready, once for the process; a fatal_error if it cannot be.
void start_libspectrum();

/// Is the file gzip or bzip2?  libspectrum opens such files to look inside
/// them, and its bzip2 reader never returns on a damaged one, so they are
/// no tape or snapshot here: never handed to its identifier.
bool compressed(std::span<const unsigned char> file);

/// The entry of the ROM's LD-BYTES, the same in the 48K ROM and in OpenSE.
inline constexpr std::uint16_t ld_bytes = 0x0556;

/// Does the ROM have its tape loader at ld_bytes, so that it can be met
/// there?
bool has_rom_loader(std::span<const unsigned char> rom);

/// The libspectrum type of a tape file it is to read (TAP, TZX, PZX, CSW,
/// WAV), or LIBSPECTRUM_ID_UNKNOWN (0) when the file is none of them.
int tape_type(std::span<const unsigned char> file, const std::string& name);

/// Told of every change of the tape's signal as the deck plays it, with the
/// machine time it happens at: the tape's sound.  Blocks loaded at once
/// are never played, so they make no sound.
class tape_listener {
 public:
  virtual ~tape_listener() = default;
  virtual void tape_level(std::uint64_t at, bool high) = 0;
};

class tape_deck : public tape_input {
 public:
  /// Reads the tape file; a file libspectrum cannot read is a fatal_error
  /// that says why.
  tape_deck(std::span<const unsigned char> file, const std::string& name, bool every_block_as_edges);
  /// A deck with no tape in it: a loader hears silence.
  tape_deck() : ended_(true) {}
  ~tape_deck() override;
  tape_deck(const tape_deck&) = delete;
  tape_deck& operator=(const tape_deck&) = delete;

  /// PLAY pressed at machine time now.
  void play(std::uint64_t now);
  bool ear(std::uint64_t now) override;

  /// The CPU is at ld_bytes.  Loads the next standard block as the loader
  /// would and returns from the loader, true; false when the loader is to
  /// read the signal itself (another kind of block, or every block as
  /// edges).
  bool load_at_once(machine& m);

  /// Every block has gone by.
  bool ended() const { return ended_; }
  /// The last block that did not load, and why ("bad checksum", ...).
  struct failure {
    int block;
    std::string why;
  };
  const std::optional<failure>& last_failure() const { return failure_; }
  int blocks() const { return count_; }
  /// One listener at most; nullptr for none.
  void listen(tape_listener* l) { listener_ = l; }
  /// The signal of a block plays now (it is not over, nor stopped for the
  /// next loader), and which block that is.
  bool playing() const { return playing_ && !ended_; }
  int current_block() const { return current_; }

 private:
  bool skip_to_data();
  void next_block(std::uint64_t now, unsigned pause_ms);
  void advance();

  libspectrum_tape* tape_ = nullptr;
  bool as_edges_ = false;
  int count_ = 0;
  int current_ = 0;
  bool playing_ = false;
  bool ended_ = false;
  bool level_ = false;
  bool last_edge_ = false;  // the closing edge of the tape's last pulse is due at next_edge_
  std::uint64_t next_edge_ = 0;
  std::optional<failure> failure_;
  tape_listener* listener_ = nullptr;
};

}  // namespace quorvane::spectrum
