/*
 * Splits command words into options and operands by a table, and answers help and version requests
 * in a separate pass. The scanner keeps its place between calls of next: word_ is the next unread
 * word, and letter_ is nonzero only inside a group of letters. The separate pass uses no scanner,
 * so its skipping of arguments must change together with long_option and letter_option.
 */
#include "io/options.h"

#include <string>

#include "io/messages.h"

namespace quorvane::io {

const option* option_scanner::letter(char c) const {
  for (const option& o : table_)
    if (o.letter && o.letter == c) return &o;
  return nullptr;
}

const option* option_scanner::named(std::string_view name) const {
  for (const option& o : table_)
    if (o.name == name) return &o;
  return nullptr;
}

bool option_scanner::next(scanned& s) {
  // A group begun by an earlier call is finished before another word is read.
  if (letter_) return letter_option(s);
  if (word_ >= args_.size()) return false;
  std::string_view word = args_[word_++];
  // An empty word and a lone dash are shorter than two characters, so both are operands.
  if (operands_only_ || word.size() < 2 || word[0] != '-') {
    s = {nullptr, word, std::string(word)};
    return true;
  }
  if (word == "--") {
    operands_only_ = true;
    // The flag is now set, so this call goes no deeper: the next word is an operand, whatever it
    // says.
    return next(s);
  }
  if (word[1] == '-') return long_option(word, s);
  letter_ = 1;
  return letter_option(s);
}

bool option_scanner::long_option(std::string_view word, scanned& s) {
  std::size_t equals = word.find('=');
  // In --output=f the equals sign is at 8: name is the 6 characters from 2, and spelled is the
  // first 8.
  std::string_view name = word.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
  std::string_view spelled = word.substr(0, name.size() + 2);
  const option* o = named(name);
  if (!o)
    usage_failure(program_,
                  "unknown option " + std::string(spelled) + "; " + std::string(program_) + " --help shows the usage");
  s = {o, {}, std::string(spelled)};
  if (equals != std::string_view::npos) {
    if (!o->takes_argument) usage_failure(program_, "option " + std::string(spelled) + " takes no argument");
    s.argument = word.substr(equals + 1);
  } else if (o->takes_argument) {
    if (word_ >= args_.size()) missing_argument(*o, s.spelled);
    s.argument = args_[word_++];
  }
  take_second(s);
  return true;
}

bool option_scanner::letter_option(scanned& s) {
  // next has already moved word_ past this word, so word_ must stay put until the group ends.
  std::string_view word = args_[word_ - 1];
  char c = word[letter_];
  std::string spelled = std::string("-") + c;
  const option* o = letter(c);
  if (!o)
    usage_failure(program_, "unknown option " + spelled + "; " + std::string(program_) + " --help shows the usage");
  s = {o, {}, spelled};
  ++letter_;
  if (o->takes_argument) {
    // In -p2, letter_ is now 2 and the word has 3 characters, so the argument is 2.
    if (letter_ < word.size()) {
      s.argument = word.substr(letter_);
    } else {
      if (word_ >= args_.size()) missing_argument(*o, spelled);
      s.argument = args_[word_++];
    }
    letter_ = 0;
    take_second(s);
  } else if (letter_ >= word.size()) {
    letter_ = 0;
  }
  return true;
}

void option_scanner::missing_argument(const option& o, const std::string& spelled) const {
  usage_failure(program_, "option " + spelled + (o.takes_two ? " takes two arguments" : " takes an argument"));
}

// The second argument is the next word, never glued to the first.
void option_scanner::take_second(scanned& s) {
  if (!s.opt->takes_two) return;
  if (word_ >= args_.size()) usage_failure(program_, "option " + s.spelled + " takes two arguments");
  s.second = args_[word_++];
}

namespace {

// The words behind an option that are its arguments: none when its one
// argument is glued on.
std::size_t words_taken(const option& o, bool glued) {
  // A second argument takes a word even when the first is glued: -x TAPE DIR gives 2, -xTAPE DIR
  // gives 1.
  return (o.takes_argument && !glued ? 1u : 0u) + (o.takes_two ? 1u : 0u);
}

}  // namespace

bool answer_standard_options(program_args args, std::string_view name, std::string_view usage, program_io& io,
                             std::span<const option> table) {
  auto takes = [&](const option* o) { return o && o->takes_argument; };
  auto letter = [&](char c) -> const option* {
    for (const option& o : table)
      if (o.letter == c) return &o;
    return nullptr;
  };
  // Arguments skipped below are not examined: where -o takes one, -o --help asks for no help.
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    std::string_view w = args[i];
    if (w == "--help") return answer_help(io, usage) == 0;
    if (w == "--version") return answer_version(io, name) == 0;
    if (w.size() < 2 || w[0] != '-') continue;
    if (w[1] == '-') {
      std::size_t equals = w.find('=');
      for (const option& o : table)
        if (o.name == w.substr(2, equals == std::string_view::npos ? equals : equals - 2))
          i += words_taken(o, equals != std::string_view::npos);
      continue;
    }
    for (std::size_t k = 1; k < w.size(); ++k) {
      // A table with its own letter h keeps it, and help is then reached by --help alone.
      if (w[k] == 'h' && !letter('h')) return answer_help(io, usage) == 0;
      const option* o = letter(w[k]);
      if (!o) break;  // the scanner will say it is unknown
      if (takes(o)) {
        i += words_taken(*o, k + 1 < w.size());
        break;
      }
    }
  }
  return false;
}

}  // namespace quorvane::io
