/*
 * Appends one archive info block, adding up its length first because that stands ahead of the
 * fields.
 */
#include "tape/tzx_archive.h"

#include "core/tape_format.h"

namespace quorvane::tape {

void append_tzx_archive(std::vector<unsigned char>& out, std::span<const archive_field> fields) {
  std::size_t length = 1;  // the count
  // Identifier and length byte make the 2. A lone title "ABC" gives 1 + 2 + 3 = 6; the ID and
  // length word are not counted.
  for (const archive_field& f : fields) length += 2 + f.text.size();
  out.push_back(tzx_archive);
  out.push_back(static_cast<unsigned char>(length & 0xFF));
  out.push_back(static_cast<unsigned char>(length >> 8 & 0xFF));
  out.push_back(static_cast<unsigned char>(fields.size()));
  for (const archive_field& f : fields) {
    out.push_back(static_cast<unsigned char>(f.id));
    out.push_back(static_cast<unsigned char>(f.text.size()));
    out.insert(out.end(), f.text.begin(), f.text.end());
  }
}

}  // namespace quorvane::tape
