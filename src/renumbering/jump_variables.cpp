#include "renumbering/jump_variables.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "core/codes.h"
#include "core/limits.h"
#include "core/tokens.h"

namespace quorvane::renumber {
namespace {

const char* const uneven = "the lines its FOR loop reaches are not evenly numbered now, so the loop is left as it is";
const char* const exit_moves =
    "once its FOR loop ends it holds a number that would lead to another line now, so the loop is left as it is";
const char* const uncertain = "which DATA items READ takes into it is not certain, so they are left as they are";

// What is known of one variable's values.
struct verdict {
  bool ok = true, any_source = false, reads = false, loops = false, others = false;
};

class planner {
 public:
  planner(const source_text& source, const numbered_listing& listing, const numbering& numbers)
      : source_(source), listing_(listing), numbers_(numbers) {
    const std::vector<int>& old = numbers.old_numbers();
    for (std::size_t i = 0; i < old.size(); ++i) by_new_.emplace_back(numbers.new_number(i), i);
    std::sort(by_new_.begin(), by_new_.end());
    plan_.data.assign(listing.data.size(), false);
    plan_.data_names.assign(listing.data.size(), "");
    plan_.loops.resize(listing.uses.size());
    reasons_.resize(listing.uses.size());
  }

  variable_plan plan() {
    std::map<std::string, verdict> verdicts;
    for (std::size_t i = 0; i < listing_.uses.size(); ++i) judge(i, verdicts[listing_.uses[i].name]);
    std::map<std::string, std::vector<std::size_t>> paired = pair_data();
    for (auto& [name, v] : verdicts) {
      if (v.loops && v.others) v.ok = false;  // a loop's values and others, mixed by NEXT
      if (v.reads && v.ok) v.ok = items_are_lines(name, paired);
      if (v.ok && v.any_source) plan_.rewritten.insert(name);
    }
    warn();
    if (!plan_.rewritten.empty()) mark_data(paired);
    return std::move(plan_);
  }

 private:
  void judge(std::size_t index, verdict& v) {
    const placed_use& u = listing_.uses[index];
    switch (u.kind) {
      case use_kind::constant:
        v.ok = v.ok && (u.by_label || is_line(u.value));
        v.any_source = v.others = true;
        break;
      case use_kind::read_item:
        v.any_source = v.reads = v.others = true;
        break;
      case use_kind::loop:
        v.any_source = v.loops = true;
        plan_.loops[index] = plan_loop(u.loop, reasons_[index]);
        v.ok = v.ok && plan_.loops[index].has_value();
        break;
      case use_kind::assigned:
      case use_kind::read:
        v.ok = false;
        break;
      case use_kind::next:
      case use_kind::jump:
        break;
    }
  }

  bool is_line(long value) const {
    if (value < 0 || value > max_line_number) return false;
    target t = numbers_.resolve(static_cast<int>(value));
    return t.line >= 0 && !t.missing;
  }

  // Where GO TO n goes: the old number of the line it reaches, -1 past the
  // last line, -2 for a number that is no line number.
  int landing_before(long n) const {
    return n < 0 || n > max_line_number ? -2 : numbers_.resolve(static_cast<int>(n)).line;
  }
  int landing_after(long n) const {
    if (n < 0 || n > max_line_number) return -2;
    auto at = std::lower_bound(by_new_.begin(), by_new_.end(), std::pair(static_cast<int>(n), std::size_t(0)));
    return at == by_new_.end() ? -1 : numbers_.old_numbers()[at->second];
  }

  // The values FOR gives its variable, each a line, go on in even steps
  // with the new numbers: the loop is rewritten to count through those.
  // The value it holds once the loop ends must lead where it led.
  std::optional<loop_rewrite> plan_loop(const placed_loop& l, std::string& reason) const {
    long start = l.start.value, limit = l.limit.value;
    long step = !l.has_step ? 1 : l.step_negative ? -l.step.value : l.step.value;
    if (step == 0 || (step > 0 && start > limit) || (step < 0 && start < limit)) return std::nullopt;
    std::vector<long> now;
    long last = start;
    for (long v = start; step > 0 ? v <= limit : v >= limit; v += step) {
      if (now.size() >= listing_.lines.size() || !is_line(v)) return std::nullopt;
      now.push_back(numbers_.resolve(static_cast<int>(v)).value);
      last = v;
    }
    long d = now.size() > 1 ? now[1] - now[0] : step;
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i] != now[0] + static_cast<long>(i) * d) return reason = uneven, std::nullopt;
    if (l.step_negative && d > 0) return reason = uneven, std::nullopt;  // STEP's minus stays
    if (landing_before(last + step) != landing_after(now.back() + d)) return reason = exit_moves, std::nullopt;
    loop_rewrite r;
    r.start = static_cast<int>(now[0]);
    r.step = static_cast<int>(d);
    bool same_count =
        d > 0 ? now.back() <= limit && limit < now.back() + d : now.back() >= limit && limit > now.back() + d;
    r.limit = static_cast<int>(same_count ? limit : now.back());
    r.write_start = r.start != start;
    r.write_limit = r.limit != limit;
    r.write_step = l.has_step && (std::abs(d) != l.step.value || (d < 0) != l.step_negative);
    r.insert_step = !l.has_step && d != 1;
    return r;
  }

  // READ takes the items of the DATA statements one after the other, from
  // where the last RESTORE (or RUN) put it.  Which of them a variable gets
  // is certain when every READ reads as many items, each place of them
  // always the same variable, and every RESTORE goes to the start of such
  // a group of items: then item g goes to the place g modulo the width.
  // With lines moved that must hold in both orders.  The variables whose
  // items are certain, and those items.
  std::map<std::string, std::vector<std::size_t>> pair_data() const {
    std::map<std::string, std::vector<std::size_t>> items;
    const auto& reads = listing_.reads;
    if (reads.empty()) return items;
    std::size_t width = reads.front().size();
    for (const auto& r : reads)
      if (r.size() != width) return items;
    for (const numbered_line& l : listing_.lines)
      if (l.data_in_comment) return items;
    std::map<std::string, std::vector<bool>> places;
    for (const auto& r : reads)
      for (std::size_t p = 0; p < width; ++p)
        if (!r[p].empty()) places.try_emplace(r[p], width, false).first->second[p] = true;
    std::vector<std::size_t> old_order(listing_.lines.size()), new_order;
    for (std::size_t i = 0; i < old_order.size(); ++i) old_order[i] = i;
    for (const auto& [number, line] : by_new_) new_order.push_back(line);
    std::vector<std::vector<std::size_t>> indices;  // each item's place in the DATA, in each order
    for (const auto* order : {&old_order, &new_order}) {
      std::optional<std::vector<std::size_t>> g = item_indices(*order, width);
      if (!g) return items;
      indices.push_back(std::move(*g));
    }
    for (const auto& [name, at] : places) {
      bool alone = true;  // the places of the variable hold it in every READ
      for (const auto& r : reads)
        for (std::size_t p = 0; p < width; ++p) alone = alone && (!at[p] || r[p] == name);
      if (!alone) continue;
      std::vector<std::size_t>& its = items[name];
      for (std::size_t i = 0; i < listing_.data.size(); ++i)
        if (at[indices[0][i] % width] || at[indices[1][i] % width]) its.push_back(i);
    }
    return items;
  }

  // Where each DATA item stands among all in the order given, or none when
  // a RESTORE may put READ in the middle of a group of `width` items.
  std::optional<std::vector<std::size_t>> item_indices(const std::vector<std::size_t>& order, std::size_t width) const {
    std::vector<std::size_t> index(listing_.data.size()), first(listing_.lines.size() + 1);
    std::size_t g = 0;
    for (std::size_t line : order) {
      first[line] = g;
      std::size_t from = listing_.first_data(line);
      for (std::size_t i = 0; i < listing_.data_of(line).size(); ++i) index[from + i] = g++;
    }
    first[listing_.lines.size()] = g;
    const std::vector<int>& old = numbers_.old_numbers();
    for (const jump& j : listing_.jumps) {
      if (j.keyword != tok::restore) continue;
      if (j.kind == operand_kind::computed) return std::nullopt;
      std::size_t line = static_cast<std::size_t>(std::lower_bound(old.begin(), old.end(), j.value) - old.begin());
      // Past the last line READ finds no DATA at all.
      if (line < listing_.lines.size() && first[line] % width != 0) return std::nullopt;
    }
    return index;
  }

  bool items_are_lines(const std::string& name, const std::map<std::string, std::vector<std::size_t>>& paired) {
    auto found = paired.find(name);
    if (found == paired.end()) {
      for (std::size_t i = 0; i < listing_.uses.size(); ++i)
        if (listing_.uses[i].name == name && listing_.uses[i].kind == use_kind::read_item) reasons_[i] = uncertain;
      return false;
    }
    for (std::size_t i : found->second)
      if (!listing_.data[i].constant || (!listing_.data[i].by_label && !is_line(listing_.data[i].value.value)))
        return false;
    return true;
  }

  void mark_data(const std::map<std::string, std::vector<std::size_t>>& paired) {
    for (const auto& [name, its] : paired) {
      if (!plan_.rewritten.count(name)) continue;
      for (std::size_t i : its)
        if (!plan_.data[i] && !listing_.data[i].by_label) plan_.data[i] = true, plan_.data_names[i] = name;
    }
  }

  // The jumps to a variable rewritten lose their warnings; each place that
  // gives a value to one that is not is warned about.
  void warn() {
    std::vector<bool> dropped(listing_.computed.size(), false);
    for (const jump& j : listing_.jumps)
      if (!j.variable.empty() && plan_.rewritten.count(j.variable)) dropped[j.warning] = true;
    for (std::size_t i = 0; i < listing_.computed.size(); ++i)
      if (!dropped[i]) plan_.warnings.push_back(listing_.computed[i]);
    for (std::size_t i = 0; i < listing_.uses.size(); ++i) {
      const placed_use& u = listing_.uses[i];
      bool gives = u.kind == use_kind::constant || u.kind == use_kind::assigned || u.kind == use_kind::read_item ||
                   u.kind == use_kind::loop;
      if (!gives || plan_.rewritten.count(u.name)) continue;
      std::string why = reasons_[i].empty() ? "the value is left as it is" : reasons_[i];
      plan_.warnings.push_back(
          source_.note_at(u.at, true, "`" + u.name + "' is given a value here, and jumped to: " + why));
    }
  }

  const source_text& source_;
  const numbered_listing& listing_;
  const numbering& numbers_;
  std::vector<std::pair<int, std::size_t>> by_new_;  // new number, line index: the new program's order
  variable_plan plan_;
  std::vector<std::string> reasons_;  // by use: why it is not rewritten, where that is its own
};

// The loop as it reads; a step of 0 for none written.
std::string loop_text(const std::string& name, int start, int limit, int step) {
  std::string t = "FOR " + name + "=" + std::to_string(start) + " TO " + std::to_string(limit);
  return step == 0 ? t : t + " STEP " + std::to_string(step);
}

}  // namespace

long rewrite_text(const text_ranges& ranges, std::string text, std::vector<edit>& edits) {
  std::size_t old = ranges.first.end - ranges.first.begin;
  for (const text_range& r : ranges.more) old += r.end - r.begin;
  long growth = static_cast<long>(text.size()) - static_cast<long>(old);
  rewrite(ranges, std::move(text), edits);
  return growth;
}

std::optional<long> rewrite_loop(const placed_use& u, const loop_rewrite& r, std::vector<edit>& edits,
                                 std::string& said) {
  const placed_loop& l = u.loop;
  if (!r.write_start && !r.write_limit && !r.write_step && !r.insert_step) return std::nullopt;
  long grown = 0;
  if (r.write_start) grown += rewrite_text(l.start.digits, std::to_string(r.start), edits);
  std::string step = (r.step < 0 && !l.step_negative ? "-" : "") + std::to_string(std::abs(r.step));
  if (r.write_step) grown += rewrite_text(l.step.digits, step, edits);
  if (r.insert_step)
    grown += rewrite_text(l.limit.digits, std::to_string(r.limit) + " STEP " + step, edits) + hidden_size;
  else if (r.write_limit)
    grown += rewrite_text(l.limit.digits, std::to_string(r.limit), edits);
  int old_step = l.has_step ? (l.step_negative ? -l.step.value : l.step.value) : 0;
  said = "`" + u.name + "' counts through line numbers that the program jumps to: " +
         loop_text(u.name, l.start.value, l.limit.value, old_step) + " is now " +
         loop_text(u.name, r.start, r.limit, l.has_step || r.insert_step ? r.step : 0);
  return grown;
}

variable_plan plan_variables(const source_text& source, const numbered_listing& listing, const numbering& numbers) {
  return planner(source, listing, numbers).plan();
}

}  // namespace quorvane::renumber
