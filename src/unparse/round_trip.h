// Checking a listed line by converting it back with quorvane's own
// translation stages, exactly as the converter runs them.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace quorvane {
struct line_context;
}

namespace quorvane::list {

/// Converts listed lines back, one after the other, in one translation
/// context: a listing checks every line, and a fresh context per line would
/// cost more in clearing its buffers than the translation itself.
class round_trip {
 public:
  round_trip();
  ~round_trip();
  round_trip(const round_trip&) = delete;
  round_trip& operator=(const round_trip&) = delete;

  /// Does the line text (behind its number) convert into exactly this body,
  /// its final ENTER included?  A line that quorvane would refuse does not.
  bool converts_back(std::string_view text, std::span<const unsigned char> body);

 private:
  std::unique_ptr<line_context> ctx_;
};

/// The same for a single line, in a context of its own.
bool converts_back(std::string_view text, std::span<const unsigned char> body);

}  // namespace quorvane::list
