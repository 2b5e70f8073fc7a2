// How the media layer fails: with the reason alone, which the program
// words into its own message with the file's name.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvane::media {

struct media_error : std::runtime_error {
  explicit media_error(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace quorvane::media
