// WAV through libsndfile's virtual I/O, into memory: the program writes
// the bytes through the file layer like every other output.
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "media/error.h"
#include "media/wav.h"

namespace quorvane::media {
namespace {

// A file in memory that libsndfile may seek in, as it does to fill in the
// header's sizes at the end.
struct memory_file {
  std::vector<unsigned char> bytes;
  // May stand past the end after a seek; read then yields nothing and write fills the gap.
  std::size_t at = 0;
};

memory_file& file_of(void* user) { return *static_cast<memory_file*>(user); }

sf_count_t length(void* user) { return sf_count_t(file_of(user).bytes.size()); }

// Any whence but SEEK_CUR and SEEK_END counts from the start. A target before byte 0 returns -1
// and leaves the position alone; with 44 bytes, SEEK_END and -4 give 40.
sf_count_t seek(sf_count_t offset, int whence, void* user) {
  memory_file& f = file_of(user);
  sf_count_t base = whence == SEEK_CUR ? sf_count_t(f.at) : whence == SEEK_END ? sf_count_t(f.bytes.size()) : 0;
  if (base + offset < 0) return -1;
  f.at = std::size_t(base + offset);
  return sf_count_t(f.at);
}

sf_count_t read(void* to, sf_count_t count, void* user) {
  memory_file& f = file_of(user);
  // Cut to what is left: 10 bytes, position 8 and count 4 give 2.
  std::size_t n = f.at < f.bytes.size() ? std::min(std::size_t(count), f.bytes.size() - f.at) : 0;
  if (n) std::memcpy(to, f.bytes.data() + f.at, n);
  f.at += n;
  return sf_count_t(n);
}

sf_count_t write(const void* from, sf_count_t count, void* user) {
  memory_file& f = file_of(user);
  auto n = std::size_t(count);
  // Grows only past the end, so bytes already there are overwritten in place; resize zeroes a gap
  // left by a seek.
  if (f.bytes.size() < f.at + n) f.bytes.resize(f.at + n);
  if (n) std::memcpy(f.bytes.data() + f.at, from, n);
  f.at += n;
  return count;
}

sf_count_t tell(void* user) { return sf_count_t(file_of(user).at); }

}  // namespace

bool wav_supported() { return true; }

std::vector<unsigned char> encode_wav(std::span<const float> samples, unsigned rate) {
  SF_VIRTUAL_IO io{length, seek, read, write, tell};
  SF_INFO info{};
  info.samplerate = int(rate);
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  memory_file file;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (!sf) throw media_error(std::string("cannot make the WAV file: ") + sf_strerror(nullptr));
  // Without clipping, samples beyond full scale would wrap round in the 16-bit conversion.
  sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  sf_count_t written = sf_write_float(sf, samples.data(), sf_count_t(samples.size()));
  // The reason is fetched while sf is still open, since sf_close frees it.
  std::string why = written == sf_count_t(samples.size()) ? "" : sf_strerror(sf);
  // Closing finishes the header, so file.bytes is complete only after it; an earlier write error
  // keeps its own message.
  if (sf_close(sf) != 0 && why.empty()) why = "it could not be finished";
  if (!why.empty()) throw media_error("cannot make the WAV file: " + why);
  return std::move(file.bytes);
}

}  // namespace quorvane::media
