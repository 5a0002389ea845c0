/*
 * Runs one audit from start to end: the rules are bound to the unit table, every record is checked
 * in a single update pass, and the count and the listing of the findings are shown. audit_frame
 * prepares the tables and the window, audit_in_window makes the pass and returns the committed
 * list, and preview_findings takes that list further if it has rows. The check is prepared before
 * any summary table is emptied, so a rule that fails to bind leaves the data as it was.
 */
#include "annual/audit_frame.h"

#include <fmt/core.h>

#include <chrono>

#include "common/preview.h"
#include "common/unit_table.h"

namespace vemo {
namespace {

constexpr int kFirstEmptiedGroup = 3;
constexpr int kLastEmptiedGroup = 12;

/// Tells which unit is being checked, no more often than the eye can follow.
class ProgressLine {
 public:
  ProgressLine(CharWindow& win, std::string_view ending) : win_(win), ending_(ending) {}

  void next_unit() {
    // Every unit is counted, but the line is drawn at most once in 40 ms, so the number on the
    // screen may lag behind.
    ++position_;
    if (Clock::now() >= due_) show();
  }

  void show() {
    if (position_ > 0) win_.say({1, 10}, fmt::format("正在检查第{:>10}{}", position_, ending_));
    due_ = Clock::now() + std::chrono::milliseconds(40);
  }

 private:
  using Clock = std::chrono::steady_clock;

  CharWindow& win_;
  std::string_view ending_;
  std::size_t position_ = 0;
  Clock::time_point due_;
};

bool finds_errors(const AuditKind& kind) { return !kind.summaries.empty(); }

}  // namespace

void audit_frame(Context& context, const Audit& audit) {
  const Table units(context.lj, audit.units);
  const UnitCheck check = prepare_check(audit.rules, context.lj, units.schema());
  if (finds_errors(audit.kind)) {
    // Both ends are included: the prefix "ld/hbt" gives ld/hbt3a to ld/hbt12a, ten tables.
    for (int group = kFirstEmptiedGroup; group <= kLastEmptiedGroup; ++group) {
      empty_table(context.lj, fmt::format("{}{}a", audit.kind.summaries, group));
    }
  }

  // The work window appears with the first unit, so without units the main window has the result.
  std::unique_ptr<CharWindow> win =
      units.empty() ? context.ui.main_window() : context.ui.open_window(audit_window());
  const Table list = audit_in_window(*win, units, check, audit.kind, count_as_unit(units.schema()));
  win.reset();
  preview_findings(context, list, audit.report);
}

Table audit_in_window(CharWindow& win, const Table& units, const UnitCheck& check,
                      const AuditKind& kind, const RecordEdit& correction) {
  ErrorList findings(units.folder(), kind.list, units.schema());
  ProgressLine progress_line(win, kind.progress_ending);
  const RecordEdit examine = [&](RecordBuffer& unit) {
    progress_line.next_unit();
    check(unit, findings);
  };
  // The correction stands before the check in the sequence, so that the findings are about the
  // corrected values.
  update_table(units, in_turn({correction, examine}),
               finds_errors(kind) ? DeletedRecords::kPack : DeletedRecords::kKeep);
  // The last units may have fallen within the 40 ms, so the final count is drawn here without
  // asking the clock.
  progress_line.show();
  Table list = findings.commit();

  win.say({3, 10}, list.empty() ? std::string(kind.none_found)
                                : fmt::format("{}{:>4}{}", kind.before_count, list.size(),
                                              kind.after_count));
  win.wait_key();
  return list;
}

void preview_findings(Context& context, const Table& list, std::string_view report) {
  if (!list.empty()) preview_then_print(context, report, list, in_report_order(list));
}

}  // namespace vemo
