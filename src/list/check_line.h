// Checking a listed line by converting it back with quorvane's own
// translation, exactly as the converter's driver does for each line.
#pragma once

#include <span>
#include <string>

namespace quorvane::list {

/// Does the line "number text" convert into exactly this body (its final
/// ENTER included)?  A line that quorvane would refuse does not.
bool converts_back(int number, const std::string& text, std::span<const unsigned char> body);

}  // namespace quorvane::list
