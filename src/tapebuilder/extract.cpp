#include "tapebuilder/extract.h"

#include <filesystem>
#include <set>
#include <sstream>

#include "list/listing.h"
#include "tape/read_tape.h"
#include "tapebuilder/arrays.h"
#include "tapebuilder/build.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/parts.h"
#include "tapebuilder/png_image.h"
#include "tapebuilder/screen.h"

namespace quorvane::tapebuilder {
namespace {

constexpr std::uint16_t unused_param = 32768;  // parameter 2 of code, both halves of an array's

// The state of one extraction: the tape, the directory, the file names
// given out so far and the parts of the rebuild.
class extractor {
 public:
  extractor(const std::string& tape_file, const std::string& dir, const warning_sink& warn)
      : tape_file_(tape_file), dir_(dir), warn_(warn) {}

  extraction run();

 private:
  void preamble(const tape::tape_image& image);
  void text_block(const tape::block& b);
  void archive_block(const tape::block& b);
  std::size_t data_blocks(const std::vector<tape::block>& blocks, std::size_t i);
  bool header_part(const tape::block& hb, const tape::block& db);
  void headerless(const tape::block& b);
  bool try_part(part_word part, std::span<const tape::block* const> originals);
  std::string file_name(const std::string& stem, const std::string& extension);
  void write(const std::string& name, std::span<const unsigned char> bytes);
  bool kept_or_removed(bool kept, std::initializer_list<std::string> files);
  void differs(const std::string& what);

  std::string tape_file_, dir_;
  const warning_sink& warn_;
  std::vector<unsigned char> bytes_;
  bool tzx_ = false;
  bool data_seen_ = false;
  std::set<std::string> names_;
  extraction out_;
};

bool usable_name(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == ',') return false;  // a comma would end the part's name= setting
  return true;
}

// A file name from a tape name: letters, digits, '.', '_' and '-' kept,
// everything else '_'.
std::string file_stem(const std::string& name) {
  std::string stem;
  for (unsigned char c : name)
    stem += std::isalnum(c) || c == '_' || c == '-' || (c == '.' && !stem.empty()) ? static_cast<char>(c) : '_';
  return stem.empty() ? "unnamed" : stem;
}

bool same_block(const part_block& built, const tape::block& original, bool tzx) {
  std::span<const unsigned char> d = original.data;
  return d.size() >= 2 && d.front() == built.flag && tape::checksum_ok(d) &&
         std::equal(built.payload.begin(), built.payload.end(), d.begin() + 1, d.end() - 1) &&
         built.payload.size() == d.size() - 2 && (!tzx || static_cast<int>(original.pause_ms) == built.pause_ms);
}

}  // namespace

void extractor::differs(const std::string& what) {
  warn(warn_, tape_file_, what + "; the rebuild will differ there");
  out_.exact = false;
}

std::string extractor::file_name(const std::string& stem, const std::string& extension) {
  std::string name = stem + extension;
  for (int k = 2; names_.count(name); ++k) name = stem + "-" + std::to_string(k) + extension;
  names_.insert(name);
  return name;
}

void extractor::write(const std::string& name, std::span<const unsigned char> bytes) {
  write_file((std::filesystem::path(dir_) / name).string(), {bytes.begin(), bytes.end()});
}

// The files written for a part that did not give its blocks back go again.
bool extractor::kept_or_removed(bool kept, std::initializer_list<std::string> files) {
  if (kept) return true;
  for (const std::string& f : files) {
    if (f.empty()) continue;
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(dir_) / f, ec);
    names_.erase(f);
  }
  return false;
}

// Builds the part from the files written for it, quietly, and keeps it
// when its blocks are the tape's own.
bool extractor::try_part(part_word part, std::span<const tape::block* const> originals) {
  part.word = format_part(part);
  part_word here = part;
  here.file = (std::filesystem::path(dir_) / part.file).string();
  built_part built;
  try {
    built = build_part(here, part_context{tzx_, {}});
  } catch (const fatal_error&) {
    return false;
  }
  if (built.blocks.size() != originals.size()) return false;
  for (std::size_t k = 0; k < originals.size(); ++k)
    if (!same_block(built.blocks[k], *originals[k], tzx_)) return false;
  out_.rebuild.parts.push_back(std::move(part));
  return true;
}

void extractor::preamble(const tape::tape_image& image) {
  tzx_ = image.form == tape::image_form::tzx;
  out_.rebuild.fixed_form = tzx_ ? output_form::tzx : output_form::tap;
  if (tzx_ && bytes_.size() >= tape::tzx_preamble && (bytes_[8] != 1 || bytes_[9] != 13))
    differs("TZX version " + std::to_string(bytes_[8]) + "." + std::to_string(bytes_[9]) +
            ", where quorvane-tape writes 1.13");
}

// A text description in front of the data goes back as -d.
void extractor::text_block(const tape::block& b) {
  std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(b.offset + 2),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(b.offset + b.size));
  if (data_seen_ || out_.rebuild.description || out_.rebuild.title || out_.rebuild.author || out_.rebuild.year)
    return differs("block " + std::to_string(b.number) + ": a text description that -d cannot place there");
  if (text.find('\0') != std::string::npos || !list::shell_word(text))
    return differs("block " + std::to_string(b.number) + ": a text description that no -d word gives");
  out_.rebuild.description = text;
}

// The title, author and year of an archive info block go back as options.
void extractor::archive_block(const tape::block& b) {
  std::span<const unsigned char> body(bytes_.data() + b.offset + 3, b.size - 3);
  if (data_seen_ || out_.rebuild.title || out_.rebuild.author || out_.rebuild.year)
    return differs("block " + std::to_string(b.number) + ": archive info that the options cannot place there");
  std::size_t count = body.empty() ? 0 : body[0], at = 1;
  for (std::size_t k = 0; k < count && at + 2 <= body.size(); ++k) {
    std::size_t id = body[at], length = body[at + 1];
    std::string text(body.begin() + static_cast<std::ptrdiff_t>(at + 2),
                     body.begin() + static_cast<std::ptrdiff_t>(std::min(body.size(), at + 2 + length)));
    at += 2 + length;
    std::optional<std::string>* field = id == 0   ? &out_.rebuild.title
                                        : id == 2 ? &out_.rebuild.author
                                        : id == 3 ? &out_.rebuild.year
                                                  : nullptr;
    if (!field || *field || text.find('\0') != std::string::npos || !list::shell_word(text))
      differs("block " + std::to_string(b.number) + ": an archive info field (" + std::to_string(id) +
              ") that --title, --author and --year cannot give");
    else
      *field = text;
  }
}

// A header and its data as the part its type makes: BASIC through the
// lister, screens, code and arrays; false when no part gives them back.
bool extractor::header_part(const tape::block& hb, const tape::block& db) {
  std::optional<tape::header> h = tape::header_of(hb);
  if (!h || db.data.size() != std::size_t(h->length) + 2 || !tape::checksum_ok(hb.data)) return false;
  std::string name = tape::trimmed_name(h->name);
  if (!usable_name(name)) return false;
  std::span<const unsigned char> payload(db.data.data() + 1, db.data.size() - 2);
  const tape::block* originals[] = {&hb, &db};
  std::string stem = file_stem(name);
  std::vector<setting> settings{{"name", name}};
  if (db.pause_ms != tape::standard_pause_ms && tzx_) settings.push_back({"pause", std::to_string(db.pause_ms)});

  if (h->type == tape::block_type::program) {
    list::program prog;
    prog.name = h->name;
    prog.autostart = h->param1;
    prog.program_length = h->param2;
    prog.image.assign(payload.begin(), payload.end());
    std::ostringstream notes;
    list::listing l = list::list_program(prog, tzx_ ? list::tape_form::tzx : list::tape_form::tap, notes);
    std::string file = file_name(stem, ".bas");
    write(file, {reinterpret_cast<const unsigned char*>(l.text.data()), l.text.size()});
    if (h->param1 != no_autostart) settings.push_back({"autostart", std::to_string(h->param1)});
    if (try_part({part_kind::basic, file, settings, ""}, originals)) return true;
    warn(warn_, (std::filesystem::path(dir_) / file).string(),
         "does not give the program back exactly (" + std::to_string(payload.size()) +
             " bytes); it is there to read, and the rebuild takes the blocks as they are");
    return false;
  }
  if (h->type == tape::block_type::code && h->param2 == unused_param) {
    bool screen = h->param1 == 16384 && h->length == 6912;
    std::string file = screen ? file_name(stem, ".scr") : file_name(stem + "-" + std::to_string(h->param1), ".bin");
    write(file, payload);
    std::string picture;
    if (screen && png_supported()) {
      picture = file_name(stem, ".png");
      write(picture, encode_png(image_from_screen(payload), picture));
    }
    if (!screen) settings.insert(settings.begin(), {"at", std::to_string(h->param1)});
    return kept_or_removed(try_part({screen ? part_kind::screen : part_kind::code, file, settings, ""}, originals),
                           {file, picture});
  }
  bool array = h->type == tape::block_type::number_array || h->type == tape::block_type::character_array;
  std::optional<array_text> a;
  if (array && (a = array_from_block(payload, static_cast<unsigned char>(h->param1 >> 8)))) {
    std::string file = file_name(stem, ".txt");
    write(file, {reinterpret_cast<const unsigned char*>(a->text.data()), a->text.size()});
    settings.push_back({"var", format_variable(a->variable)});
    // SAVE DATA leaves the header's unused bytes as it found them; such an
    // array is still worth reading.
    bool unused_as_written = (h->param1 & 0xFF) == 0 && h->param2 == unused_param;
    if (!unused_as_written)
      warn(warn_, (std::filesystem::path(dir_) / file).string(),
           "the header's unused bytes are not those that data: writes; it is there to read, and the rebuild "
           "takes the blocks as they are");
    return kept_or_removed(unused_as_written && try_part({part_kind::data, file, settings, ""}, originals),
                           {unused_as_written ? file : ""});
  }
  return false;
}

// Any block as it is: flag and payload, and the pause behind it.
void extractor::headerless(const tape::block& b) {
  if (b.data.size() < 2) return differs("block " + std::to_string(b.number) + ": no flag and checksum");
  if (!tape::checksum_ok(b.data))
    differs("block " + std::to_string(b.number) + ": its checksum is wrong, and the rebuild writes it right");
  std::string file = file_name("block-" + std::to_string(b.number), ".bin");
  write(file, std::span<const unsigned char>(b.data).subspan(1, b.data.size() - 2));
  std::vector<setting> settings{{"flag", std::to_string(b.data[0])}};
  if (tzx_ && b.pause_ms != tape::standard_pause_ms) settings.push_back({"pause", std::to_string(b.pause_ms)});
  part_word part{part_kind::headerless, file, settings, ""};
  part.word = format_part(part);
  out_.rebuild.parts.push_back(std::move(part));
}

// Blocks of data from i on: a header and the block behind it as one part
// when a part gives them back, else each block as it is.
std::size_t extractor::data_blocks(const std::vector<tape::block>& blocks, std::size_t i) {
  data_seen_ = true;
  const tape::block& b = blocks[i];
  bool standard_pair = i + 1 < blocks.size() && blocks[i + 1].id == tape::tzx_standard &&
                       (!tzx_ || b.pause_ms == tape::standard_pause_ms);
  if (standard_pair && header_part(b, blocks[i + 1])) return i + 2;
  headerless(b);
  return i + 1;
}

extraction extractor::run() {
  bytes_ = read_file(tape_file_);
  std::optional<tape::image_form> form = tape::form_of(bytes_);
  if (!form) fail(tape_file_ + ": neither a TAP nor a TZX file");
  tape::tape_image image = tape::read_tape(bytes_, *form);
  if (!image.error.empty()) fail(tape_file_ + ": " + image.error);
  if (image.blocks.empty()) fail(tape_file_ + ": no blocks on the tape");
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) fail(dir_ + ": " + ec.message());
  out_.exact = true;
  preamble(image);
  for (std::size_t i = 0; i < image.blocks.size();) {
    const tape::block& b = image.blocks[i];
    if (b.id == tape::tzx_standard) {
      i = data_blocks(image.blocks, i);
      continue;
    }
    if (b.id == tape::tzx_text)
      text_block(b);
    else if (b.id == tape::tzx_archive)
      archive_block(b);
    else
      differs("block " + std::to_string(b.number) + ": " + b.what + ", which quorvane-tape does not write");
    ++i;
  }
  // The proof: the rebuild, made here, against the tape.
  if (out_.exact) {
    std::vector<unsigned char> again = build_tape(in_directory(out_.rebuild, dir_), {});
    if (again != bytes_) differs("the blocks come back, but not the file as a whole");
  }
  return out_;
}

extraction extract_tape(const std::string& tape_file, const std::string& dir, const warning_sink& warn) {
  return extractor(tape_file, dir, warn).run();
}

options in_directory(options o, const std::string& dir) {
  for (part_word& p : o.parts) p.file = (std::filesystem::path(dir) / p.file).string();
  return o;
}

std::string rebuild_script(const options& o, const std::string& tape_file) {
  std::string out = std::filesystem::path(tape_file).filename().string();
  auto word = [](const std::string& s) { return list::shell_word(s).value_or("''"); };
  std::string shown = out;  // in the comment, where a line end would end it
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  std::string script =
      "#!/bin/sh\n"
      "# Builds " +
      shown +
      " again from the files beside this script, which\n"
      "# quorvane-tape -x took out of it; the tape lands here too.\n"
      "cd \"$(dirname \"$0\")\" || exit 1\n"
      "exec \"${QUORVANE_TAPE:-quorvane-tape}\" -o " +
      word(out) + " -t " + (o.fixed_form == output_form::tap ? "1" : "2");
  auto option = [&](const char* name, const std::optional<std::string>& v) {
    if (v) script += std::string(" \\\n  ") + name + " " + word(*v);
  };
  option("-d", o.description);
  option("--title", o.title);
  option("--author", o.author);
  option("--year", o.year);
  script += " \\\n  --";
  for (const part_word& p : o.parts) script += " \\\n  " + word(format_part(p));
  return script + "\n";
}

}  // namespace quorvane::tapebuilder
