/*
 * Runs one comparison from start to finish: both periods are opened, the units added and lost are
 * listed, the common ones are joined into one table, and the rules are run over it. A refusal of
 * either period ends the command before anything is computed. The previews come last.
 */
#include "history/comparison_audit.h"

#include "annual/audit_frame.h"
#include "history/joined_table.h"

namespace vemo {
namespace {

constexpr AuditKind kComparisonAudit{.list = kDoubtList,
                                     .progress_ending = kPlausibilityAudit.progress_ending,
                                     .none_found = "审核结束，没有发现需要确认的疑问!",
                                     .before_count = "审核结束，共发现",
                                     .after_count = kPlausibilityAudit.after_count};

std::optional<JoinedSide> side_or_dialog(Context& context, const ComparedPeriod& period) {
  const std::optional<Table> units = counted_or_dialog(context, period.table, period.refusal);
  if (!units) return std::nullopt;
  // The lines are handed on as a view into the caller's Comparison, which must therefore outlive
  // the JoinedSide.
  return JoinedSide{{*units, period.months}, period.lines};
}

}  // namespace

void comparison_audit(Context& context, const Comparison& comparison) {
  const std::optional<JoinedSide> compared = side_or_dialog(context, comparison.compared);
  if (!compared) return;
  const std::optional<JoinedSide> current = side_or_dialog(context, comparison.current);
  if (!current) return;

  std::unique_ptr<Hourglass> hourglass = context.ui.hourglass();
  const Table changes = unit_change_list(current->units, compared->units);
  const Table joined = joined_table(*current, *compared);
  // Ends the hourglass before the audit window opens; otherwise it would last until the function
  // returns.
  hourglass.reset();

  const UnitCheck check = prepare_check({rule_set(comparison.rules)}, context.lj, joined.schema());
  const Table doubts =
      audit_in_window(*context.ui.open_window(audit_window()), joined, check, kComparisonAudit);
  preview_unit_changes(context, comparison.report, changes, current->units.months);
  preview_findings(context, doubts, "ld/shls");
}

}  // namespace vemo
