/*
 * Gathers pictures, GIF frames and sound while a session runs, and writes them out when it is
 * over. The order is constructor, attach, the run, write: attach hooks the recorder into the
 * session, which reports through started and frame_ended. Finished pictures wait in pictures_ as
 * PNG bytes, while the GIF writer and the sound recorder keep their own state until write asks
 * them to finish. Errors from the media library become a fatal_error that names the output file.
 */
#include "run/recordings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "core/diag.h"
#include "media/error.h"
#include "media/wav.h"
#include "spectrum/screen.h"

namespace quorvane::run {
namespace {

// The GIF's pictures are at the Spectrum's own size, border included; a
// frame lasts 2 hundredths of a second (50 a second).
constexpr unsigned gif_scale = 1;
constexpr unsigned frame_delay = 2;
// Ten minutes of frames: a GIF that long is a film, and the frames it
// would hold past that only fill the memory.
constexpr unsigned long longest_gif = 10 * 60 * 50;

// Works on a lowered copy, so the caller's name keeps its own case.
bool ends_in_png(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return end == ".png";
}

// quorvane-run: FILE: reason
[[noreturn]] void fail(const std::string& file, const std::string& why) {
  throw fatal_error("quorvane-run: " + file + ": " + why + "\n");
}

}  // namespace

// shot.PNG at frame 50 becomes shot-50.PNG, and shot becomes shot-50.png. Without a --png file, or
// with - for standard output, games/maze.bas gives maze-50.png in the current folder.
std::string frame_picture_name(const std::string& png, const std::string& program, unsigned long frame) {
  std::string base = png;
  if (base.empty() || base == "-")
    base = (program == "-" ? std::string("stdin") : std::filesystem::path(program).stem().string()) + ".png";
  std::string number = "-" + std::to_string(frame);
  if (ends_in_png(base)) return base.substr(0, base.size() - 4) + number + base.substr(base.size() - 4);
  return base + number + ".png";
}

// The run checks these names against its input files before the machine starts, so they must be
// the names that write uses; both get picture names from frame_picture_name.
std::vector<std::string> recording_files(const recording_options& o, const std::string& png,
                                         const std::string& program) {
  std::vector<std::string> files;
  for (unsigned long frame : o.png_at) files.push_back(frame_picture_name(png, program, frame));
  if (!o.gif.empty()) files.push_back(o.gif);
  if (!o.wav.empty()) files.push_back(o.wav);
  return files;
}

// Support is tested here, before the run, rather than after minutes of recording. The GIF writer
// is not made yet, as it needs the size of the first picture.
recorder::recorder(const recording_options& o, std::string png, std::string program)
    : o_(o), png_(std::move(png)), program_(std::move(program)) {
  if (!o_.gif.empty() && !media::gif_supported())
    fail(o_.gif, "this quorvane-run was built without GIF support (install libgif-dev and build again)");
  if (!o_.wav.empty() && !media::wav_supported())
    fail(o_.wav, "this quorvane-run was built without WAV support (install libsndfile1-dev and build again)");
  if (!o_.wav.empty()) sound_ = std::make_unique<spectrum::sound_recorder>(o_.wav_tape);
}

recorder::~recorder() = default;

// The session gets plain pointers to this recorder and its sound_, so both must stay alive and in
// place while it runs. The second listener, for the tape, is null without --wav-tape.
void recorder::attach(spectrum::session& s) {
  s.watch(this);
  if (sound_) s.listen(sound_.get(), o_.wav_tape ? sound_.get() : nullptr);
}

void recorder::picture(const spectrum::machine& m, unsigned long frame) {
  for (unsigned long at : o_.png_at)
    if (at == frame) pictures_.emplace_back(frame_picture_name(png_, program_, frame), spectrum::screen_png(m));
}

void recorder::gif_frame(const spectrum::machine& m) {
  try {
    media::indexed_image frame = spectrum::screen_picture(m, gif_scale, true);
    if (!gif_) gif_ = std::make_unique<media::gif_writer>(frame.width, frame.height);
    // Each picture stays up for the frames it stands for: with --gif-every 5 that is 10 hundredths
    // of a second. The largest --gif-every, 30000, gives 60000, which still fits the 16 bits of a
    // GIF delay.
    gif_->add(frame, unsigned(o_.gif_every * frame_delay));
  } catch (const media::media_error& e) {
    fail(o_.gif, e.what());
  }
  // Lets write see whether the machine has moved on since this picture.
  gif_last_ = m.now();
}

// Frame 0 is the screen before the first frame ends, and it always opens the GIF.
void recorder::started(const spectrum::machine& m) {
  if (sound_) sound_->start(m.now());
  picture(m, 0);
  if (!o_.gif.empty()) gif_frame(m);
}

void recorder::frame_ended(const spectrum::machine& m, unsigned long frames) {
  picture(m, frames);
  // With --gif-every 7 the frames are 7, 14 and so on. Frame 29995 is the last one kept; 30002 is
  // past the limit of 30000 and sets gif_cut_.
  if (!o_.gif.empty() && frames % o_.gif_every == 0) {
    if (frames <= longest_gif) {
      gif_frame(m);
    } else {
      gif_cut_ = true;
    }
  }
}

void recorder::write(const spectrum::machine& m, io::program_io& io) {
  // The frames the run did not reach show the screen it ended on.
  for (unsigned long at : o_.png_at) {
    std::string name = frame_picture_name(png_, program_, at);
    // Compared by name, so a picture taken during the run is not replaced by the final screen.
    bool made = std::any_of(pictures_.begin(), pictures_.end(), [&](const auto& p) { return p.first == name; });
    if (!made) pictures_.emplace_back(name, spectrum::screen_png(m));
  }
  for (const auto& [name, png] : pictures_) io.write(name, png);
  if (!o_.gif.empty()) {
    // Adds the closing screen unless the GIF already ends on it or was cut: 12 frames at
    // --gif-every 5 give frames 0, 5, 10 and then 12. The test of gif_ also makes sure there is a
    // writer to finish below.
    if (!gif_ || (m.now() > gif_last_ && !gif_cut_)) gif_frame(m);
    if (gif_cut_)
      std::fprintf(io.err, "quorvane-run: %s: the GIF holds the first 10 minutes of the run\n", o_.gif.c_str());
    std::vector<unsigned char> bytes;
    try {
      bytes = gif_->finish();
    } catch (const media::media_error& e) {
      fail(o_.gif, e.what());
    }
    io.write(o_.gif, std::string(bytes.begin(), bytes.end()));
  }
  if (sound_) {
    std::vector<float> samples = sound_->finish(m.now());
    if (sound_->cut())
      std::fprintf(io.err, "quorvane-run: %s: the WAV holds the first 10 minutes of the run\n", o_.wav.c_str());
    std::vector<unsigned char> bytes;
    try {
      bytes = media::encode_wav(samples, media::sample_rate);
    } catch (const media::media_error& e) {
      fail(o_.wav, e.what());
    }
    io.write(o_.wav, std::string(bytes.begin(), bytes.end()));
  }
}

}  // namespace quorvane::run
