// How each of quorvane's messages is printed, and the words of those whose
// words never change: one table, indexed by the code.
#pragma once

#include <string_view>

#include "quorvane/message.h"

namespace quorvane {

struct message_form {
  message_code code;
  severity kind;
  bool placed;           // printed behind "line N: "
  std::string_view words;  // the fixed words, or empty where the words are made each time
  std::string_view lead = {};  // printed in front of the words
  std::string_view end = "\n";
};

/// The form of code's messages.
const message_form& form_of(message_code code);

}  // namespace quorvane
