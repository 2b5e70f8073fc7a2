/*
 * Turns the counts of the statements that ran into two texts, an lcov tracefile and a table of
 * where the time went. Both work on a sorted copy of the counts and use the listing's lines to get
 * from a program line number to a line of the text. A program without a listing has no such lines:
 * the tracefile then reads the line numbers from the machine's memory, and the table shows a dash.
 * Nothing is written to disk here; the caller gets strings.
 */
#include "run/statement_files.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>

#include "spectrum/system_vars.h"

namespace quorvane::run {
namespace {

using spectrum::statement_stats;

// The program lines in memory, PROG up to VARS, by their records.
std::vector<unsigned> lines_in_memory(const spectrum::machine& m) {
  std::vector<unsigned> numbers;
  // Wider than the 16-bit addresses, so that adding a large length runs past the end instead of
  // wrapping round to low memory.
  std::uint32_t at = m.peek16(spectrum::sysvar::prog), end = m.peek16(spectrum::sysvar::vars);
  while (at + 4 <= end && m.peek(std::uint16_t(at)) < 0x40) {
    numbers.push_back(unsigned(m.peek(std::uint16_t(at))) << 8 | m.peek(std::uint16_t(at + 1)));  // high byte first
    // A record is a two-byte number, a two-byte length and that many bytes: from 23755, a length
    // of 20 leads to 23779. The step is at least 4, so the walk ends even on odd lengths.
    at += 4u + m.peek16(std::uint16_t(at + 2));
  }
  return numbers;
}

// Each program line and the line that names it in the file: its text line
// for a listing, else its own number.
std::map<unsigned, int> line_places(const program_source& src, const spectrum::machine& m) {
  // emplace keeps the first entry, so a number that occurs twice stays with its first text line.
  std::map<unsigned, int> places;
  if (!src.lines.empty()) {
    for (const auto& l : src.lines) places.emplace(unsigned(l.number), l.text_line);
  } else {
    for (unsigned n : lines_in_memory(m)) places.emplace(n, int(n));
  }
  return places;
}

std::string name_of(const statement_stats& s) { return std::to_string(s.line) + ":" + std::to_string(s.statement); }

// Also settles the order of equal times in profile_table, whose second sort is stable.
void by_line(std::vector<statement_stats>& ran) {
  std::sort(ran.begin(), ran.end(), [](const auto& a, const auto& b) {
    return a.line != b.line ? a.line < b.line : a.statement < b.statement;
  });
}

}  // namespace

std::string lcov_tracefile(const program_source& src, const spectrum::machine& m,
                           const std::vector<statement_stats>& ran_in) {
  std::vector<statement_stats> ran = ran_in;
  by_line(ran);
  std::map<unsigned, int> places = line_places(src, m);
  std::string out = "TN:\nSF:" + src.path + "\n";
  std::map<int, std::uint64_t> text_runs;  // text line: runs of its busiest statement
  // Every known line starts at 0, so one that never ran still gets a DA record and counts in LF.
  for (const auto& [number, text] : places) text_runs.emplace(text, 0);
  unsigned functions = 0;
  for (const auto& s : ran) {
    auto p = places.find(s.line);
    if (p == places.end()) continue;  // a line typed in, not one of the file
    // lcov counts by line, so each statement goes in as a function, named like 10:2, to keep its
    // own count.
    out += "FN:" + std::to_string(p->second) + "," + name_of(s) + "\n";
    out += "FNDA:" + std::to_string(s.runs) + "," + name_of(s) + "\n";
    ++functions;
    // If the statements of one line ran 1 and 50 times, its DA record says 50.
    text_runs[p->second] = std::max(text_runs[p->second], s.runs);
  }
  // Found and hit are the same number because only statements from the list of those that ran are
  // entered.
  out += "FNF:" + std::to_string(functions) + "\nFNH:" + std::to_string(functions) + "\n";
  unsigned hit = 0;
  for (const auto& [text, runs] : text_runs) {
    out += "DA:" + std::to_string(text) + "," + std::to_string(runs) + "\n";
    hit += runs > 0;
  }
  out += "LF:" + std::to_string(text_runs.size()) + "\nLH:" + std::to_string(hit) + "\nend_of_record\n";
  return out;
}

std::string profile_table(const program_source& src, const std::vector<statement_stats>& ran_in) {
  std::vector<statement_stats> ran = ran_in;
  by_line(ran);
  std::stable_sort(ran.begin(), ran.end(), [](const auto& a, const auto& b) { return a.tstates > b.tstates; });
  std::map<unsigned, int> text;
  for (const auto& l : src.lines) text.emplace(unsigned(l.number), l.text_line);
  std::uint64_t total = 0, runs = 0;
  for (const auto& s : ran) total += s.tstates, runs += s.runs;
  char line[160];
  std::snprintf(line, sizeof line, "# %s: %" PRIu64 " statements run in %" PRIu64 " T-states\n", src.path.c_str(), runs,
                total);
  std::string out = line;
  out += "#     T-states   share        runs      per run  statement  text line\n";
  for (const auto& s : ran) {
    // With nothing run the total is 0, and the test avoids dividing by it.
    double share = total ? 100.0 * double(s.tstates) / double(total) : 0.0;
    auto t = text.find(s.line);
    std::string where = t == text.end() ? "-" : std::to_string(t->second);
    // The time per run is a whole number, rounded down: 1000 T-states in 3 runs show as 333. The
    // division relies on each entry having run at least once.
    std::snprintf(line, sizeof line, "%14" PRIu64 "  %5.1f%%  %10" PRIu64 "  %11" PRIu64 "  %-9s  %s\n", s.tstates,
                  share, s.runs, s.tstates / s.runs, name_of(s).c_str(), where.c_str());
    out += line;
  }
  return out;
}

}  // namespace quorvane::run
