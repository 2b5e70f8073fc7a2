/*
 * Defines the shared working buffers, zeroed at start as static storage.
 */
#include "front/buffers.h"

namespace quorvane {

std::array<unsigned char, line_size> buf;
std::array<unsigned char, line_size> lcasebuf;
std::array<unsigned char, body_size> outbuf;
std::array<unsigned char, image_size> filebuf;

}  // namespace quorvane
