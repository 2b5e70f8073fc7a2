// What quorvane-run records of a run as it goes, beside the screen at its
// end: pictures of chosen frames (--png-at), an animated GIF (--gif, every
// --gif-every frames) and the sound (--wav, with the tape's own with
// --wav-tape).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "io/program_io.h"
#include "media/gif.h"
#include "spectrum/session.h"
#include "spectrum/sound.h"

namespace quorvane::run {

struct recording_options {
  std::vector<unsigned long> png_at;  // --png-at, in the order given
  std::string gif;                    // --gif
  unsigned long gif_every = 1;        // --gif-every
  std::string wav;                    // --wav
  bool wav_tape = false;              // --wav-tape
};

/// The name of the picture of frame `frame`: `png` (--png's name, else
/// the program's in the current folder) with "-FRAME" before ".png".
std::string frame_picture_name(const std::string& png, const std::string& program, unsigned long frame);

/// Every file the recordings write.
std::vector<std::string> recording_files(const recording_options& o, const std::string& png,
                                         const std::string& program);

class recorder : public spectrum::run_watcher {
 public:
  /// Fails with a fatal_error when the build cannot make what is asked for.
  recorder(const recording_options& o, std::string png, std::string program);
  ~recorder() override;

  /// Watches the session and listens to its sound.
  void attach(spectrum::session& s);
  void started(const spectrum::machine& m) override;
  void frame_ended(const spectrum::machine& m, unsigned long frames) override;
  /// After the run: the pictures of the frames it did not reach (the screen
  /// as it ended), the GIF and the WAV, written through `io`.
  void write(const spectrum::machine& m, io::program_io& io);

 private:
  void picture(const spectrum::machine& m, unsigned long frame);
  void gif_frame(const spectrum::machine& m);

  recording_options o_;
  std::string png_, program_;
  std::vector<std::pair<std::string, std::string>> pictures_;  // file, PNG bytes
  std::unique_ptr<media::gif_writer> gif_;
  std::uint64_t gif_last_ = 0;  // machine time of the GIF's last frame
  bool gif_cut_ = false;        // frames past the longest were left out
  std::unique_ptr<spectrum::sound_recorder> sound_;
};

}  // namespace quorvane::run
