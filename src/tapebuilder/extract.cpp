#include "tapebuilder/extract.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/limits.h"
#include "core/memory_map.h"
#include "unparse/listing.h"
#include "listing/options_line.h"
#include "media/png.h"
#include "tape/read_tape.h"
#include "tape/tape_blocks.h"
#include "tape/tzx_archive.h"
#include "tapebuilder/arrays.h"
#include "tapebuilder/build.h"
#include "tapebuilder/failure.h"
#include "tapebuilder/files.h"
#include "tapebuilder/parts.h"
#include "tapebuilder/screen.h"

namespace quorvane::tapebuilder {
namespace {

constexpr std::uint16_t unused_param = 32768;  // parameter 2 of code and arrays, as quorvane-tape writes it

// The state of one extraction: the tape, the directory, the file names
// given out so far and the parts of the rebuild.
class extractor {
 public:
  extractor(const std::string& tape_file, const std::string& dir, const warning_sink& warn)
      : tape_file_(tape_file), dir_(dir), warn_(warn) {}

  extraction run(bool force);

 private:
  void prepare_directory(bool force);
  void preamble();
  void text_block(const tape::block& b);
  void archive_block(const tape::block& b);
  std::size_t data_blocks(const std::vector<tape::block>& blocks, std::size_t i);
  bool header_part(const tape::block& hb, const tape::block& db);
  std::string listing_file(const tape::header& h, std::span<const unsigned char> payload, const std::string& stem);
  bool program_part(const tape::header& h, part_word part, std::span<const tape::block* const> originals);
  std::optional<std::string> raw_program_part(part_word part, std::span<const unsigned char> program,
                                              const std::string& stem, std::span<const tape::block* const> originals);
  bool code_part(const tape::header& h, part_word part, std::span<const tape::block* const> originals);
  bool array_part(const tape::header& h, part_word part, std::span<const tape::block* const> originals);
  void headerless(const tape::block& b);
  void tzx_part(const tape::block& b);
  bool try_part(part_word part, std::span<const tape::block* const> originals);
  void prove();
  std::span<const unsigned char> bytes_of(const tape::block& b) const;
  std::span<const unsigned char> payload_of(const tape::block& b) const;
  std::string file_name(const std::string& stem, const std::string& extension);
  void write(const std::string& name, std::span<const unsigned char> bytes);
  void write(const std::string& name, const std::string& text);
  bool kept_or_removed(bool kept, std::initializer_list<std::string> files);
  void differs(const std::string& what);

  std::string tape_file_, dir_;
  const warning_sink& warn_;
  std::vector<unsigned char> bytes_;
  bool tzx_ = false;
  std::set<std::string> names_;
  extraction out_;
};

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

// A word in a message, its control bytes as the part words write them.
std::string shown(const std::string& w) {
  std::string out;
  for (unsigned char c : w) out += c < 0x20 ? "\\{" + std::to_string(c) + "}" : std::string(1, static_cast<char>(c));
  return out;
}

void add_number(std::vector<setting>& settings, const char* key, long value, long usual) {
  if (value != usual) settings.push_back({key, std::to_string(value)});
}

}  // namespace

void extractor::differs(const std::string& what) {
  warn(warn_, tape_file_, what + "; the rebuild will differ there");
  out_.exact = false;
}

std::span<const unsigned char> extractor::bytes_of(const tape::block& b) const { return {&bytes_[b.offset], b.size}; }

std::span<const unsigned char> extractor::payload_of(const tape::block& b) const {
  return std::span<const unsigned char>(b.data).subspan(1, b.data.size() - 2);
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

void extractor::write(const std::string& name, const std::string& text) {
  write(name, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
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

// Builds the part of a header and its data from the files written for
// it, with the pauses behind the blocks, quietly, and keeps it when its
// blocks are the tape's own.
bool extractor::try_part(part_word part, std::span<const tape::block* const> originals) {
  if (tzx_) add_number(part.settings, "header-pause", originals[0]->pause_ms, tape::standard_pause_ms);
  if (tzx_) add_number(part.settings, "pause", originals[1]->pause_ms, tape::standard_pause_ms);
  part.word = format_part(part);
  built_part built;
  try {
    built = build_part(in_directory(part, dir_), part_context{tzx_, {}});
  } catch (const fatal_error&) {
    return false;
  }
  if (built.blocks.size() != originals.size()) return false;
  for (std::size_t k = 0; k < originals.size(); ++k)
    if (!same_block(built.blocks[k], *originals[k], tzx_)) return false;
  out_.rebuild.parts.push_back(std::move(part));
  return true;
}

// A directory of files from an earlier extraction may hold a listing
// edited since: it is not written over unless asked.
void extractor::prepare_directory(bool force) {
  std::error_code ec;
  if (!force && std::filesystem::is_directory(dir_, ec) && !std::filesystem::is_empty(dir_, ec))
    fail_about(dir_, "the directory holds files already; -x writes into an empty or a new one, or over them with -f");
  std::filesystem::create_directories(dir_, ec);
  if (ec) fail_about(dir_, ec.message());
}

// A TZX tape gives its version back as it was.
void extractor::preamble() {
  out_.rebuild.fixed_form = tzx_ ? output_form::tzx : output_form::tap;
  if (!tzx_) return;
  tzx_version v{bytes_[8], bytes_[9]};
  out_.rebuild.tzx_given = v != tzx_version{};
  out_.rebuild.tzx = v;
}

// A block as it stands, for what no other part gives back.
void extractor::tzx_part(const tape::block& b) {
  std::string file = file_name("block-" + std::to_string(b.number), ".tzxblock");
  write(file, bytes_of(b));
  part_word part{part_kind::tzx, file, {}, ""};
  part.word = format_part(part);
  out_.rebuild.parts.push_back(std::move(part));
}

// A text description in front of the data goes back as -d, when -d gives
// the same block; any other as the block it is.
void extractor::text_block(const tape::block& b) {
  std::string text(b.text);
  std::vector<unsigned char> again;
  tape::append_tzx_text(again, text);
  bool placed = out_.rebuild.parts.empty() && !out_.rebuild.description && !out_.rebuild.title &&
                !out_.rebuild.author && !out_.rebuild.year;
  if (!placed || !std::ranges::equal(again, bytes_of(b)) || text.find('\0') != std::string::npos ||
      !listing::shell_word(text))
    return tzx_part(b);
  out_.rebuild.description = text;
}

// The title, author and year of an archive info block in front of the
// data go back as options, when they give the same block; any other as
// the block it is.
void extractor::archive_block(const tape::block& b) {
  std::span<const unsigned char> body = bytes_of(b).subspan(3);
  options& o = out_.rebuild;
  std::optional<std::string> fields[4];  // by identifier: title, publisher, author, year
  bool sound = o.parts.empty() && !o.title && !o.author && !o.year && !body.empty();
  std::size_t count = sound ? body[0] : 0, at = 1;
  for (std::size_t k = 0; k < count && sound; ++k) {
    sound = at + 2 <= body.size() && body[at] < 4 && body[at] != 1 && !fields[body[at]] &&
            at + 2 + body[at + 1] <= body.size();
    if (!sound) break;
    std::string text(body.begin() + static_cast<std::ptrdiff_t>(at + 2),
                     body.begin() + static_cast<std::ptrdiff_t>(at + 2 + body[at + 1]));
    sound = text.find('\0') == std::string::npos && listing::shell_word(text);
    fields[body[at]] = std::move(text);
    at += 2 + body[at + 1];
  }
  // The options make the fields in this order.
  std::vector<tape::archive_field> ordered;
  for (auto id : {tape::archive_id::title, tape::archive_id::author, tape::archive_id::year})
    if (fields[static_cast<int>(id)]) ordered.push_back({id, *fields[static_cast<int>(id)]});
  std::vector<unsigned char> again;
  if (sound) tape::append_tzx_archive(again, ordered);
  if (!sound || !std::ranges::equal(again, bytes_of(b)) || !(fields[0] || fields[2] || fields[3])) return tzx_part(b);
  o.title = fields[0], o.author = fields[2], o.year = fields[3];
}

// A header and its data as the part its type makes: BASIC through the
// lister, screens, code and arrays, with what the header holds beyond
// what the part makes of itself as settings; false when no part gives
// them back.
bool extractor::header_part(const tape::block& hb, const tape::block& db) {
  std::optional<tape::header> h = tape::header_of(hb);
  // A data block that LOAD refuses is no part's: both go as they are.
  if (!h || db.data.size() != std::size_t(h->length) + 2 || !tape::checksum_ok(hb.data) || !tape::checksum_ok(db.data))
    return false;
  std::string name = tape::trimmed_name(h->name);
  // The file is first the stem that each kind names its files from.
  part_word part{part_kind::basic, file_stem(name), {{"name", name}}, ""};
  const tape::block* originals[] = {&hb, &db};
  switch (h->type) {
    case tape::block_type::program:
      return program_part(*h, std::move(part), originals);
    case tape::block_type::code:
      return code_part(*h, std::move(part), originals);
    case tape::block_type::number_array:
    case tape::block_type::character_array:
      return array_part(*h, std::move(part), originals);
  }
  return false;
}

// The program listed into a file of its own, to read and, when the
// listing gives the program back, to build from.
std::string extractor::listing_file(const tape::header& h, std::span<const unsigned char> payload,
                                    const std::string& stem) {
  list::program prog;
  prog.name = h.name;
  prog.autostart = h.param1;
  prog.program_length = h.param2;
  prog.image.assign(payload.begin(), payload.end());
  // What the listing loses the rebuild finds out and says itself.
  list::listing l = list::list_program(prog, tzx_ ? list::tape_form::tzx : list::tape_form::tap, {});
  std::string file = file_name(stem, ".bas");
  write(file, l.text);
  return file;
}

// The listing is written whether or not it gives the program back: it is
// there to read, with the saved variables in its comments.  The rebuild
// takes those from a file of their bytes, and the program, when no
// listing gives it back, from a file of its own bytes.
bool extractor::program_part(const tape::header& h, part_word part, std::span<const tape::block* const> originals) {
  std::span<const unsigned char> payload = payload_of(*originals[1]);
  std::string stem = part.file;
  part.file = listing_file(h, payload, stem);
  std::string shown = (std::filesystem::path(dir_) / part.file).string();
  if (h.param2 > payload.size()) {  // LOAD would take memory it never filled for variables
    warn(warn_, shown,
         "the header starts the variables at byte " + std::to_string(h.param2) + ", past the " +
             std::to_string(payload.size()) + " bytes on the tape, which no part gives; the rebuild takes the " +
             "blocks as they are");
    return false;
  }
  if (h.param1 <= max_line_number)
    part.settings.push_back({"autostart", std::to_string(h.param1)});
  else
    add_number(part.settings, "param1", h.param1, no_autostart);
  std::string variables;
  if (h.param2 < payload.size()) {
    variables = file_name(stem, ".vars");
    write(variables, payload.subspan(h.param2));
    part.settings.push_back({"variables", variables});
  }
  if (try_part(part, originals)) return true;
  std::optional<std::string> bytes = raw_program_part(std::move(part), payload.first(h.param2), stem, originals);
  if (!bytes) kept_or_removed(false, {variables});
  warn(warn_, shown,
       "does not give the program back exactly (" + std::to_string(payload.size()) + " bytes); it is there to read, " +
           (bytes ? "and the rebuild takes the program from " + *bytes
                  : "and the rebuild takes the blocks as they are"));
  return bytes.has_value();
}

// The program as its bytes, with the settings its listing had: the file
// of them when the part gives the blocks back.
std::optional<std::string> extractor::raw_program_part(part_word part, std::span<const unsigned char> program,
                                                       const std::string& stem,
                                                       std::span<const tape::block* const> originals) {
  part.file = file_name(stem, ".bin");
  write(part.file, program);
  part.settings.insert(part.settings.begin(), {"raw", std::nullopt});
  std::string file = part.file;
  if (!kept_or_removed(try_part(std::move(part), originals), {file})) return std::nullopt;
  return file;
}

// Code, and the screen as the code it is when it fills the display: the
// .scr for the rebuild, and a picture of it to look at.
bool extractor::code_part(const tape::header& h, part_word part, std::span<const tape::block* const> originals) {
  std::span<const unsigned char> payload = payload_of(*originals[1]);
  bool screen = h.param1 == memory::screen_start && h.length == memory::screen_size;
  std::string stem = part.file;
  part.kind = screen ? part_kind::screen : part_kind::code;
  part.file = screen ? file_name(stem, ".scr") : file_name(stem + "-" + std::to_string(h.param1), ".bin");
  write(part.file, payload);
  std::string picture;
  if (screen && media::png_supported()) {
    picture = file_name(stem, ".png");
    write(picture, picture_of_screen(payload, picture));
  }
  if (!screen) part.settings.insert(part.settings.begin(), {"at", std::to_string(h.param1)});
  add_number(part.settings, "param2", h.param2, unused_param);
  std::string file = part.file;
  return kept_or_removed(try_part(std::move(part), originals), {file, picture});
}

// An array as the text data: reads; the header's unused bytes, which SAVE
// DATA leaves as it found them, as settings.
bool extractor::array_part(const tape::header& h, part_word part, std::span<const tape::block* const> originals) {
  std::optional<array_text> a = array_from_block(payload_of(*originals[1]), static_cast<unsigned char>(h.param1 >> 8));
  if (!a) return false;
  part.kind = part_kind::data;
  part.file = file_name(part.file, ".txt");
  write(part.file, a->text);
  part.settings.insert(part.settings.begin(), {"var", format_variable(a->variable)});
  add_number(part.settings, "param1-low", h.param1 & 0xFF, 0);
  add_number(part.settings, "param2", h.param2, unused_param);
  std::string file = part.file;
  return kept_or_removed(try_part(std::move(part), originals), {file});
}

// A standard block as a headerless part: flag, payload, the pause behind
// it and a checksum the loader would refuse.  One without even a flag and
// a checksum goes as the TZX block it is, and a TAP file cannot give it.
void extractor::headerless(const tape::block& b) {
  if (b.data.size() < 2) {
    if (tzx_) return tzx_part(b);
    return differs("block " + std::to_string(b.number) + ": no flag and checksum, which no part gives");
  }
  std::string file = file_name("block-" + std::to_string(b.number), ".bin");
  write(file, payload_of(b));
  std::vector<setting> settings{{"flag", std::to_string(b.data[0])}};
  if (!tape::checksum_ok(b.data)) settings.push_back({"checksum", std::to_string(b.data.back())});
  if (tzx_) add_number(settings, "pause", b.pause_ms, tape::standard_pause_ms);
  part_word part{part_kind::headerless, file, settings, ""};
  part.word = format_part(part);
  out_.rebuild.parts.push_back(std::move(part));
}

// Blocks of data from i on: a header and the block behind it as one part
// when a part gives them back, else each block as it is.
std::size_t extractor::data_blocks(const std::vector<tape::block>& blocks, std::size_t i) {
  bool pair = i + 1 < blocks.size() && blocks[i + 1].id == tape::tzx_standard;
  if (pair && header_part(blocks[i], blocks[i + 1])) return i + 2;
  headerless(blocks[i]);
  return i + 1;
}

// The proof: the words of the script read as a command line, built here,
// against the tape.
void extractor::prove() {
  out_.words = rebuild_words(out_.rebuild, tape_file_);
  for (const std::string& w : out_.words)
    if (w.find('\0') != std::string::npos || !listing::shell_word(w))
      differs("no shell word gives \"" + shown(w) + "\"");
  if (!out_.exact) return;
  try {
    std::vector<unsigned char> again = build_tape(in_directory(parse_options(out_.words), dir_), {});
    if (again != bytes_) differs("the blocks come back, but not the file as a whole");
  } catch (const fatal_error& e) {
    std::string why = e.what();
    differs("the rebuild fails: " + why.substr(0, why.size() - 1));
  }
}

extraction extractor::run(bool force) {
  bytes_ = read_file(tape_file_);
  std::optional<tape::image_form> form = tape::form_of(bytes_);
  if (!form) fail_about(tape_file_, "neither a TAP nor a TZX file");
  tape::tape_image image = tape::read_tape(bytes_, *form);
  if (!image.error.empty()) fail_about(tape_file_, image.error);
  if (image.blocks.empty()) fail_about(tape_file_, "no blocks on the tape");
  prepare_directory(force);
  tzx_ = image.form == tape::image_form::tzx;
  out_.exact = true;
  preamble();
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
      tzx_part(b);
    ++i;
  }
  prove();
  return out_;
}

extraction extract_tape(const std::string& tape_file, const std::string& dir, bool force, const warning_sink& warn) {
  return extractor(tape_file, dir, warn).run(force);
}

}  // namespace quorvane::tapebuilder
