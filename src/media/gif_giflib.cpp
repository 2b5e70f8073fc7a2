// GIF through giflib's encoder, into memory: the program writes the bytes
// through the file layer like every other output.
#include <gif_lib.h>

#include <string>

#include "core/display.h"
#include "media/error.h"
#include "media/gif.h"

namespace quorvane::media {

struct gif_writer::state {
  // Null once finish() has taken it over, which tells the destructor that nothing is left to
  // close.
  GifFileType* gif = nullptr;
  std::vector<unsigned char> bytes;
  // Its index stays empty until the first add(), and changed() takes that as a sign to store the
  // whole frame.
  indexed_image last;  // the frame before, for what changed
  unsigned width, height;
};

namespace {

// giflib calls this for its output; UserData is the vector's address that the constructor gave to
// EGifOpen. Returning n reports that every byte was taken.
int append(GifFileType* gif, const GifByteType* data, int n) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + n);
  return n;
}

[[noreturn]] void fail(int error) {
  const char* why = GifErrorString(error);
  throw media_error(std::string("cannot make the GIF image: ") + (why ? why : "giflib failed"));
}

void check(GifFileType* gif, int result) {
  if (result == GIF_ERROR) fail(gif->Error);
}

// The NETSCAPE2.0 application block: loop for ever.
void loop_for_ever(GifFileType* gif) {
  static const unsigned char name[] = "NETSCAPE2.0", loops[] = {1, 0, 0};
  check(gif, EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
  // The array is 12 bytes long with its closing zero; the length 11 leaves that zero out of the
  // block.
  check(gif, EGifPutExtensionBlock(gif, 11, name));
  check(gif, EGifPutExtensionBlock(gif, 3, loops));
  check(gif, EGifPutExtensionTrailer(gif));
}

struct box {
  unsigned left, top, width, height;
};

// The rectangle in which `frame` differs from `last`; one pixel when
// nothing does, since a GIF frame holds at least one.
box changed(const indexed_image& frame, const indexed_image& last) {
  if (last.index.empty()) return {0, 0, frame.width, frame.height};
  // The bounds start inside out, so the first differing pixel sets all four, and left stays
  // greater than right only when no pixel differed.
  unsigned left = frame.width, right = 0, top = frame.height, bottom = 0;
  for (unsigned y = 0; y < frame.height; ++y)
    for (unsigned x = 0; x < frame.width; ++x) {
      std::size_t i = std::size_t(y) * frame.width + x;
      if (frame.index[i] == last.index[i]) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (left > right) return {0, 0, 1, 1};
  // Right and bottom are themselves changed pixels, so columns 3 to 5 make a width of 3.
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

bool gif_supported() { return true; }

gif_writer::gif_writer(unsigned width, unsigned height) : s_(std::make_unique<state>()) {
  s_->width = width, s_->height = height;
  int error = 0;
  // giflib keeps this address for as long as the file is open; the state lives on the heap, so it
  // stays put.
  s_->gif = EGifOpen(&s_->bytes, append, &error);
  if (!s_->gif) fail(error);
  GifColorType colours[16];
  auto palette = display::palette();
  for (unsigned i = 0; i < 16; ++i) colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  ColorMapObject* map = GifMakeMapObject(16, colours);
  // The version goes first because the screen descriptor call writes the file's header with it.
  EGifSetGifVersion(s_->gif, true);
  int put = EGifPutScreenDesc(s_->gif, int(width), int(height), 4, 0, map);
  // Freed before the result is checked, since check() may throw and would leave the map behind.
  GifFreeMapObject(map);
  check(s_->gif, put);
  loop_for_ever(s_->gif);
}

gif_writer::~gif_writer() {
  // Closing can still write through append(); the vector is there to take it, as s_ is destroyed
  // only after this body.
  if (s_->gif) EGifCloseFile(s_->gif, nullptr);
}

void gif_writer::add(const indexed_image& frame, unsigned delay) {
  if (frame.width != s_->width || frame.height != s_->height) throw media_error("a GIF frame of another size");
  // Each frame must stay on screen under the next one, because add() stores only the rectangle
  // that changed.
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, int(delay), NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  auto n = int(EGifGCBToExtension(&control, extension));
  check(s_->gif, EGifPutExtension(s_->gif, GRAPHICS_EXT_FUNC_CODE, n, extension));
  box b = changed(frame, s_->last);
  check(s_->gif, EGifPutImageDesc(s_->gif, int(b.left), int(b.top), int(b.width), int(b.height), false, nullptr));
  std::vector<GifPixelType> line(b.width);
  for (unsigned y = b.top; y < b.top + b.height; ++y) {
    const std::uint8_t* row = &frame.index[std::size_t(y) * frame.width + b.left];
    // EGifPutLine wants a pointer it may write through, so it gets a copy and the caller's frame
    // stays const.
    line.assign(row, row + b.width);
    check(s_->gif, EGifPutLine(s_->gif, line.data(), int(b.width)));
  }
  // Kept only once every row is written: the next add() compares against this frame.
  s_->last = frame;
}

std::vector<unsigned char> gif_writer::finish() {
  int error = 0;
  GifFileType* gif = s_->gif;
  // Cleared before the close, so that the destructor does not close the file again, even when
  // fail() throws.
  s_->gif = nullptr;
  // Closing writes the end of the file through append(), so the bytes are complete only after it.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) fail(error);
  return std::move(s_->bytes);
}

}  // namespace quorvane::media
