// The TZX archive info block: title, publisher, author, year and the like
// of a release, each a field of its own.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace quorvane::tape {

/// Field identifiers of an archive info block.
enum class archive_id : unsigned char { title = 0x00, publisher = 0x01, author = 0x02, year = 0x03 };

struct archive_field {
  archive_id id;
  std::string text;  // at most 255 bytes: one length byte
};

/// Appends an archive info block: 0x32, a 16-bit length, the field count,
/// and each field as its identifier, its length and its text.
void append_tzx_archive(std::vector<unsigned char>& out, std::span<const archive_field> fields);

}  // namespace quorvane::tape
