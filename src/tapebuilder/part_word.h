// One PART word of the command line: the kind of block, the file it comes
// from and its settings, as in "code:game.bin,at=32768,name=game".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::tapebuilder {

enum class part_kind { basic, code, screen, data, headerless, tzx };

struct setting {
  std::string key;
  std::optional<std::string> value;  // none for a bare word such as "labels"
};

struct part_word {
  part_kind kind = part_kind::basic;
  std::string file;
  std::vector<setting> settings;
  std::string word;  // as given, for messages
};

/// Reads a PART word.  A bare file name ending in ".bas" is a BASIC part;
/// every other part names its kind.  Settings are split at the commas,
/// except those inside the parentheses of var=, so "var=a(3,4)" is one
/// setting.  A backslash escapes: "\{N}" is the byte N (0 to 255), and a
/// backslash before any other byte is that byte, never a separator.
part_word parse_part(std::string_view word);

/// s with the bytes that would not show (below 0x20, from 0x7F) as \{N},
/// and a backslash before a backslash and before each of specials.
std::string escaped(std::string_view s, std::string_view specials);

/// The part as a word that parse_part reads back as the same part: the
/// bytes that would separate, escape or not show escaped, nothing else.
std::string format_part(const part_word& part);

/// The setting's value, read by the part builders: each knows its keys and
/// says what it expected when a value will not do.
class part_settings {
 public:
  explicit part_settings(const part_word& part) : part_(part) {}
  bool has(std::string_view key) const { return find(key) != nullptr; }
  std::optional<std::string> text(std::string_view key) const;
  /// A bare word such as "labels", which takes no value.
  bool flag(std::string_view key) const;
  /// A number, decimal or hexadecimal behind 0x, from low to high.
  std::optional<long> number(std::string_view key, long low, long high, std::string_view what) const;
  /// Fails unless every key is one of these.
  void only(std::initializer_list<std::string_view> keys) const;
  [[noreturn]] void fail(const std::string& what) const;

 private:
  const setting* find(std::string_view key) const;
  const part_word& part_;
};

/// The name a part gets unless name= says otherwise: the file's name
/// without its directory and its extension.
std::string default_name(const std::string& file);

}  // namespace quorvane::tapebuilder
