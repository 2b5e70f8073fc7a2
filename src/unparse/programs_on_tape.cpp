#include "unparse/programs_on_tape.h"

#include <algorithm>
#include <span>

#include "core/codes.h"
#include "core/diag.h"
#include "core/escaped.h"
#include "unparse/text.h"
#include "tape/read_tape.h"

namespace quorvane::list {
namespace {

namespace qt = quorvane::tape;

// The name that quorvane wrote into its text description, when the text is
// in its form ("NAME" created by ...).
bool described(const std::string& t, std::string& name) {
  std::size_t end = t.find("\" created by ");
  if (t.empty() || t[0] != '"' || end == std::string::npos || end > 11) return false;
  name = t.substr(1, end - 1);
  return true;
}

// A raw program image starts with a whole line record: the line number's
// high byte below 0x40 (above is a variable), a length that fits the file,
// a body ending in ENTER.  A text file, a picture or a few stray bytes do
// not.
bool looks_like_program(const std::vector<unsigned char>& b) {
  if (b.size() < 5 || b[0] >= first_variable_byte) return false;
  std::size_t length = static_cast<std::size_t>(b[2] | b[3] << 8);
  return length >= 1 && length <= b.size() - 4 && b[4 + length - 1] == enter;
}

// One note for every TZX block that is neither standard data nor a text
// description: a tape of a hundred pauses gives one line, not a hundred.
void note_skipped(const std::vector<qt::block>& blocks, const notice_sink& notes) {
  std::vector<const qt::block*> skipped;
  for (const qt::block& b : blocks)
    if (b.id != qt::tzx_standard && b.id != qt::tzx_text) skipped.push_back(&b);
  if (skipped.empty()) return;
  if (skipped.size() == 1) {
    notes({severity::note,
           text("skipping TZX block %d (ID 0x%02X, %s)", skipped[0]->number, skipped[0]->id, skipped[0]->what)});
    return;
  }
  // The kinds in the order they first appear, each with its count.
  std::vector<std::pair<const qt::block*, int>> kinds;
  for (const qt::block* b : skipped) {
    auto k = std::find_if(kinds.begin(), kinds.end(), [b](const auto& e) { return e.first->id == b->id; });
    if (k == kinds.end())
      kinds.emplace_back(b, 1);
    else
      ++k->second;
  }
  std::string words = "skipping " + std::to_string(skipped.size()) + " TZX blocks:";
  for (std::size_t k = 0; k < kinds.size(); ++k)
    words += (k ? ", " : " ") + text("%d %s (ID 0x%02X)", kinds[k].second, kinds[k].first->what, kinds[k].first->id);
  notes({severity::note, words});
}

std::string checksum_fault(std::span<const unsigned char> loaded) {
  if (qt::checksum_ok(loaded)) return {};
  unsigned char computed = qt::checksum(loaded[0], loaded.subspan(1, loaded.size() - 2));
  return text("bad checksum (0x%02X in the file, 0x%02X computed)", loaded.back(), computed);
}

// A fault, if any, and the block it is in: the place stays beside the
// words, so that every message can put it where its form wants it.
void set_fault(program& p, const qt::block& b, std::string words) {
  if (!p.fault.empty() || words.empty()) return;
  p.fault = std::move(words);
  p.fault_block = b.number;
}

// Finds the programs of a tape: every Program header with the block of data
// behind it.  Blocks without data (pauses, groups, texts) may stand between
// the two.  What is wrong with a program is kept with it: a tape may hold a
// damaged program beside the one that is wanted.
class finder {
 public:
  explicit finder(const std::vector<qt::block>& blocks) : blocks_(blocks) {}

  std::vector<program> run() {
    for (std::size_t k = 0; k < blocks_.size(); ++k) {
      const qt::block& b = blocks_[k];
      if (b.id == qt::tzx_text) described_ = b.text;
      std::optional<qt::header> h = qt::header_of(b);
      if (b.id == qt::tzx_standard && h && h->type == qt::block_type::program) k = take(k, *h);
    }
    return std::move(found_);
  }

 private:
  const std::vector<qt::block>& blocks_;
  std::vector<program> found_;
  std::string described_;  // the latest text description

  // Reads the program whose header is block k; returns the last block it used.
  std::size_t take(std::size_t k, const qt::header& h) {
    const qt::block& head = blocks_[k];
    program& p = found_.emplace_back();
    p.number = static_cast<int>(found_.size());
    p.header_block = head.number;
    p.name = h.name;
    p.autostart = h.param1;
    p.program_length = h.param2;
    std::string name;
    if (described(described_, name) && (name + std::string(10, ' ')).substr(0, 10) == h.name) {
      p.described_name = name;
      p.has_described_name = true;
    }
    set_fault(p, head, checksum_fault(head.data));
    std::size_t d = k + 1;
    while (d < blocks_.size() && !blocks_[d].has_data) ++d;
    if (d == blocks_.size()) {
      set_fault(p, head, text("program \"%s\" has no data block behind its header", shown().c_str()));
      return k;
    }
    const qt::block& data = blocks_[d];
    p.data_block = data.number;
    set_fault(p, data, data_fault(data, h));
    if (p.fault.empty()) load(data, h.length);
    return p.fault.empty() ? d : k;
  }

  std::string shown() const { return shown_name(found_.back().name); }

  std::string data_fault(const qt::block& data, const qt::header& h) const {
    if (data.id != qt::tzx_standard)
      return text("program \"%s\" is followed by a %s block (ID 0x%02X), not by a standard data block", shown().c_str(),
                  data.what, data.id);
    if (data.data.size() < 2 || data.data[0] != qt::flag_data)
      return text("program \"%s\" is followed by a block that is not its data", shown().c_str());
    std::size_t held = data.data.size() - 2;
    if (held < h.length)
      return text("program \"%s\" holds %zu byte%s, its header says %u", shown().c_str(), held, plural(held), h.length);
    // The loader reads the flag, as many bytes as the header says and one
    // more as the checksum; what follows on the tape is never read.
    return checksum_fault(std::span(data.data).first(h.length + 2u));
  }

  void load(const qt::block& data, std::size_t length) {
    program& p = found_.back();
    p.image.assign(data.data.begin() + 1, data.data.begin() + 1 + static_cast<std::ptrdiff_t>(length));
    std::size_t extra = data.data.size() - 2 - length;
    if (extra)
      p.note = text(
          "block %d: the data block of \"%s\" holds %zu byte%s more than its header says; the Spectrum loads the "
          "first %zu, which are listed",
          data.number, shown().c_str(), extra, plural(extra), length);
  }
};

}  // namespace

tape read_tape(const std::vector<unsigned char>& bytes, bool force_raw, const notice_sink& notes) {
  tape t;
  std::optional<qt::image_form> form = force_raw ? std::nullopt : qt::form_of(bytes);
  if (!form) {
    if (!force_raw && bytes.empty())
      throw unlistable("is empty: no tape and no program (-r lists it as an empty program image)");
    if (!force_raw && !looks_like_program(bytes))
      throw unlistable(
          "is neither a TAP or TZX tape nor a BASIC program image (-r reads it as a program image anyway)");
    program prog;
    prog.image = bytes;
    prog.program_length = bytes.size();
    t.programs.push_back(std::move(prog));
    return t;
  }
  qt::tape_image image = qt::read_tape(bytes, *form);
  if (!image.error.empty()) throw unlistable(image.error);
  t.form = *form == qt::image_form::tzx ? tape_form::tzx : tape_form::tap;
  if (t.form == tape_form::tzx && notes) note_skipped(image.blocks, notes);
  t.programs = finder(image.blocks).run();
  if (t.programs.empty()) throw unlistable("no BASIC program on the tape");
  return t;
}

std::string shown_name(const std::string& name) {
  return escaped(quorvane::tape::trimmed_name(name), kept_bytes::ascii);
}

}  // namespace quorvane::list
