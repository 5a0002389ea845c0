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
  ProgressLine(CharWindow& win, std::string_view ending, std::size_t last)
      : win_(win), ending_(ending), last_(last) {}

  void show(std::size_t position) {
    const Clock::time_point now = Clock::now();
    if (now < due_ && position != last_) return;
    win_.say({1, 10}, fmt::format("正在检查第{:>10}{}", position, ending_));
    due_ = now + std::chrono::milliseconds(40);
  }

 private:
  using Clock = std::chrono::steady_clock;

  CharWindow& win_;
  std::string_view ending_;
  std::size_t last_;
  Clock::time_point due_;
};

}  // namespace

void audit_frame(Context& context, const Audit& audit) {
  Table units(context.lj, audit.units);
  const UnitCheck check = prepare_check(audit.rules, context.lj, units.schema());

  const bool finds_errors = !audit.kind.summaries.empty();
  if (finds_errors) {
    for (int group = kFirstEmptiedGroup; group <= kLastEmptiedGroup; ++group) {
      empty_table(context.lj, fmt::format("{}{}a", audit.kind.summaries, group));
    }
  }
  units = count_units(units, finds_errors ? DeletedRecords::kPack : DeletedRecords::kKeep);

  // The work window appears with the first unit, so without units the main window has the result.
  std::unique_ptr<CharWindow> win =
      units.empty() ? context.ui.main_window() : context.ui.open_window(audit_window());
  const Table list = audit_in_window(*win, units, check, audit.kind);
  win.reset();
  preview_findings(context, list, audit.report);
}

Table audit_in_window(CharWindow& win, const Table& units, const UnitCheck& check,
                      const AuditKind& kind) {
  ErrorList findings(units.folder(), kind.list, units.schema());
  ProgressLine progress_line(win, kind.progress_ending, units.size());
  for (const Record unit : units.records()) {
    progress_line.show(unit.position());
    check(unit, findings);
  }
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
