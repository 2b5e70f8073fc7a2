// The text of a listed line as it grows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/keywords.h"

namespace quorvane::list {

// The text of a line as the lister writes it: a great many appends of a
// character or a few, which std::string would check and copy through a
// call each.  The storage grows as needed and is kept from line to line.
class line_text {
 public:
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char back() const { return store_[size_ - 1]; }
  std::string_view view() const { return {store_.data(), size_}; }

  line_text& operator+=(char c) {
    if (size_ == store_.size()) grow(1);
    store_[size_++] = c;
    return *this;
  }

  line_text& operator+=(std::string_view s) {
    if (s.size() > store_.size() - size_) grow(s.size());
    char* to = store_.data() + size_;
    for (char c : s) *to++ = c;
    size_ += s.size();
    return *this;
  }

  // Appends the first n characters of a block of keyword_room.
  void append_block(const char* block, std::size_t n) {
    if (keyword_room > store_.size() - size_) grow(keyword_room);
    std::memcpy(store_.data() + size_, block, keyword_room);
    size_ += n;
  }

  // Puts s in place of the length characters at at.
  void replace(std::size_t at, std::size_t length, std::string_view s) {
    std::string behind(view().substr(at + length));
    size_ = at;
    *this += s;
    *this += behind;
  }

 private:
  void grow(std::size_t more) { store_.resize(std::max(2 * store_.size(), size_ + more + 256)); }

  std::vector<char> store_;
  std::size_t size_ = 0;
};

}  // namespace quorvane::list
