// The strongest test of the renumberer: every listing of the repository,
// renumbered, stores the same program but for its line numbers and the
// targets of its constant jumps, record by record.  The expected program
// is worked out here from the old one, on the stored bytes alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "renumber_support.h"

namespace {

namespace fs = std::filesystem;
using quorvane::renumber::mode;
using quorvane::renumber::outcome;
using quorvane::renumber::renumber;
using quorvane::renumber::request;

// Looks only at the directories themselves, not below them. A directory that is missing makes the
// iterator throw, so a renamed one is not passed over in silence.
std::vector<fs::path> repository_listings() {
  std::vector<fs::path> found;
  fs::path root = QUORVANE_SOURCE_DIR;
  for (const char* dir :
       {"examples", "tests/emu/programs", "tests/fuzz/listings", "tests/list/fixtures", "tests/readers/listings"})
    for (const fs::directory_entry& e : fs::directory_iterator(root / dir))
      if (e.path().extension() == ".bas") found.push_back(e.path());
  // Directory iteration has no set order; sorting keeps the order of the tests the same from run
  // to run.
  std::sort(found.begin(), found.end());
  return found;
}

// Raw form is forced on a copy of the settings because records_of takes byte 0 for the first
// line's number. The check is an EXPECT since a fatal assertion cannot be used in a function that
// returns a value.
std::vector<unsigned char> image_of(std::string_view listing, const quorvane::settings& how) {
  quorvane::settings raw = how;
  raw.form = quorvane::output_form::raw;
  quorvane::conversion c = quorvane::convert(listing, raw);
  EXPECT_TRUE(c.ok) << printed(c.error) << listing;
  return c.program;
}

// The old numbers and the new, as a renumbering by `how` gives them.
struct line_map {
  // Parallel, one entry for each record. The old numbers must ascend, as the binary search below
  // relies on it.
  std::vector<int> old, now;

  // Lines outside first to last keep their number and use up no step: 10, 20, 30 with 20 to 30
  // renumbered from 11 by 1 give 10, 11, 12.
  line_map(const std::vector<test::record>& records, const request& how) {
    int next = how.start;
    for (const test::record& r : records) {
      old.push_back(r.number);
      bool moved = r.number >= how.first && r.number <= how.last;
      now.push_back(moved ? next : r.number);
      if (moved) next += how.step;
    }
  }

  // GO TO n reaches the line numbered n or the next; past the last line
  // the program ends, and must still end.
  int operator()(int n) const {
    auto at = std::lower_bound(old.begin(), old.end(), n);
    // With new numbers 100 and 200, a jump to 30 past the old end becomes 201, while 9999 is
    // beyond 200 already and stays. The test for an empty program comes first because back() needs
    // an element.
    if (at == old.end()) return now.empty() || n > now.back() ? n : now.back() + 1;
    return now[static_cast<std::size_t>(at - old.begin())];
  }
};

// Six of the codes count wherever they stand outside strings; 0xCA counts only in a statement that
// began with 0xF8, so digits behind it elsewhere are left alone.
bool jump_token(unsigned char c, unsigned char command) {
  return c == 0xEC || c == 0xED || c == 0xE5 || c == 0xF7 || c == 0xF0 || c == 0xE1 || (c == 0xCA && command == 0xF8);
}

// A constant is a whole target only if its statement stops right behind it. This is what keeps the
// 20 of 20+a from being mapped.
bool ends(const std::string& b, std::size_t at) { return at < b.size() && (b[at] == ':' || b[at] == 0x0D); }

// The body with each constant target, digits or VAL "digits", mapped.
std::string mapped_body(const std::string& b, const line_map& map) {
  std::string out;
  unsigned char command = 0;
  bool start = true, in_string = false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    out += b[i];
    // Bytes of a string are copied unread, so a colon or a jump code among them starts no
    // statement and maps nothing.
    if (in_string) {
      in_string = c != '"';
      continue;
    }
    if (start) command = c;
    // The byte after a colon or 0xCB is the next statement's command, which jump_token needs.
    start = c == ':' || c == 0xCB;
    if (c == '"') in_string = true;
    // The five bytes behind 0x0E can have any value, so they are copied in one go; read singly,
    // one of them could pass for a quote, a colon or a jump code.
    if (c == 0x0E) out += b.substr(i + 1, 5), i += 5;
    if (c == 0xEA) return out + b.substr(i + 1);
    if (!jump_token(c, command)) continue;
    std::size_t d = i + 1, e = d;
    bool val = e + 1 < b.size() && static_cast<unsigned char>(b[e]) == 0xB0 && b[e + 1] == '"';
    if (val) d = e = e + 2;
    while (e < b.size() && std::isdigit(static_cast<unsigned char>(b[e]))) ++e;
    // Without digits there is no constant; the loop goes on behind the token and copies the
    // operand byte by byte.
    if (e == d) continue;
    int n = std::stoi(b.substr(d, e - d));
    std::string now = std::to_string(map(n));
    if (val && e < b.size() && b[e] == '"' && ends(b, e + 1)) {
      out += b.substr(i + 1, 2) + now;
      i = e - 1;
    } else if (!val && e + 6 <= b.size() && b[e] == 0x0E && b[e + 1] == 0 && b[e + 2] == 0 && b[e + 5] == 0 &&
               ends(b, e + 6)) {
      // The number's stored form has to change with its digits: 300 is 0x012C, so it is written as
      // 0E 00 00 2C 01 00.
      out += now + '\x0E' + std::string(2, '\0') + char(map(n) & 0xFF) + char(map(n) >> 8) + '\0';
      // Steps over the old digits and their six stored bytes, so that the next byte read is the
      // one that ends the statement.
      i = e + 5;
    }
  }
  return out;
}

std::string show(const test::record& r) { return std::to_string(r.number) + " " + test::to_hex(r.body); }

void expect_renumbered(const std::string& listing, const request& how) {
  outcome out = renumber(listing, how);
  ASSERT_TRUE(out.ok) << out.error;
  std::vector<test::record> before = test::records_of(image_of(listing, {}));
  std::vector<test::record> after = test::records_of(image_of(out.text, {}));
  line_map map(before, how);
  // Fatal, because the loop below indexes both lists by the same k.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t k = 0; k < before.size(); ++k)
    EXPECT_EQ(show(after[k]), show({map.now[k], mapped_body(before[k].body, map)})) << "record " << k;
  // Only a renumbering of the whole program can be repeated: its lines take the same numbers
  // again, whereas a part's range would pick out other lines the second time.
  if (how.first == 0 && how.last == 9999) {
    EXPECT_EQ(renumber(out.text, how).text, out.text) << "renumbering twice";
  }
}

class every_listing : public testing::TestWithParam<fs::path> {};

TEST_P(every_listing, renumbered_stores_the_same_program) {
  std::string listing = test::read_file(GetParam());
  quorvane::settings reads = quorvane::renumber::listing_settings(listing);
  if (reads.labels) {  // given its numbers first
    request to_numbers;
    to_numbers.how = mode::to_numbers;
    to_numbers.listing = reads;
    listing = renumber(listing, to_numbers).text;
  }
  expect_renumbered(listing, test::numbered_from(10, 10));
  // Here most targets gain digits, and from 0 by 1 they tend to lose them, so records both grow
  // and shrink.
  expect_renumbered(listing, test::numbered_from(1000, 7));
  expect_renumbered(listing, test::numbered_from(0, 1));
  // The lines but the first and the last, packed behind the first.
  std::vector<test::record> r = test::records_of(image_of(listing, {}));
  // Three lines are needed for one to lie between the ends, and the gap must hold the packed
  // lines: 10, 20, 30, 40 passes, as 30 is more than 4, and 20 and 30 become 11 and 12.
  if (r.size() >= 3 && r.back().number - r.front().number > static_cast<int>(r.size()))
    expect_renumbered(listing, test::numbered_from(r.front().number + 1, 1, r[1].number, r[r.size() - 2].number));
}

TEST_P(every_listing, keeps_its_program_through_both_modes) {
  std::string listing = test::read_file(GetParam());
  quorvane::settings reads = quorvane::renumber::listing_settings(listing);
  request to_numbers;
  to_numbers.how = mode::to_numbers;
  to_numbers.listing = reads;
  request to_labels;
  to_labels.how = mode::to_labels;
  std::string numbered = listing;
  if (reads.labels) {
    outcome n = renumber(listing, to_numbers);
    ASSERT_TRUE(n.ok) << n.error;
    // The labelled listing under its own settings and the numbered one under the defaults must
    // store identical bytes.
    EXPECT_EQ(image_of(n.text, {}), image_of(listing, reads));
    numbered = n.text;
  }
  outcome l = renumber(numbered, to_labels);
  ASSERT_TRUE(l.ok) << l.error;
  std::vector<test::record> r = test::records_of(image_of(numbered, {}));
  quorvane::settings labels;
  labels.labels = true;
  // Labels mode is given only a start and a step, so both are taken from the first two lines; 10
  // fills in where a program is too short to tell.
  labels.label_start = r.empty() ? 10 : r[0].number;
  labels.label_step = r.size() < 2 ? 10 : r[1].number - r[0].number;
  bool even = true;
  for (std::size_t k = 1; k < r.size(); ++k) even = even && r[k].number - r[k - 1].number == labels.label_step;
  // Lines such as 10, 20, 25 cannot come from one start and step. For them the test ends here,
  // having shown only that the change to labels succeeds.
  if (!even) return;
  EXPECT_EQ(image_of(l.text, labels), image_of(numbered, {})) << l.text;
  // The way back needs the same start and step, or the lines would return with other numbers than
  // they left with.
  to_numbers.listing = labels;
  outcome back = renumber(l.text, to_numbers);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(image_of(back.text, {}), image_of(numbered, {}));
}

INSTANTIATE_TEST_SUITE_P(repository, every_listing, testing::ValuesIn(repository_listings()), [](const auto& test) {
  // The directory stays in the name, which keeps listings of the same name in different
  // directories apart.
  std::string n = test.param.lexically_relative(QUORVANE_SOURCE_DIR).replace_extension().string();
  // gtest takes only letters, digits and underscores in a test name, so slashes, dots and hyphens
  // are replaced.
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

}  // namespace
