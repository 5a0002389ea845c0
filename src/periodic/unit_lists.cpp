/*
 * Lists the periodic units, either all of them under one total row or only the changes against the
 * annual units. Both commands stop before any list is made if a table is empty or no period is
 * given. Both count the units before building sections from them.
 */
#include <string>

#include "common/parameters.h"
#include "common/preview.h"
#include "common/unit_table.h"
#include "periodic/commands.h"
#include "periodic/unit_change_list.h"
#include "periodic/unit_section.h"

namespace vemo {
namespace {

constexpr std::string_view kNoPeriodicUnits = "无QAN202-2表数据, 请按任意键返回！";

}  // namespace

void print_periodic_transcript(Context& context) {
  Table units(context.lj, kPeriodicUnits);
  if (units.empty()) return context.ui.xqts2(kNoPeriodicUnits);
  const std::optional<ReportPeriod> period = period_or_dialog(context);
  if (!period) return;

  // Counting waits for the period, so that a cancelled dialog leaves the table untouched.
  units = count_units(units);
  // The section keeps a reference to `units`, which must not be reassigned while it is in use.
  const UnitSection section(units, units.records(), " 合计", period->mom);
  section.write_sorted_units();
  TableWriter writer(context.lj, "ld/lkd", section.layout(), Durability::kWorkFile);
  section.add_to(writer);
  const Table lkd = writer.commit();
  // Comes after the commit, so that the rows of ld/lkd still carry the marker as it was stored.
  update_table(units, clear_marker(units.schema()));

  preview_then_print(context, "ld/lk22d", lkd, lkd.records(),
                     {{"mon", std::to_string(period->mom)}});
}

void list_unit_changes(Context& context) {
  const std::optional<Table> periodic =
      counted_or_dialog(context, kPeriodicUnits, kNoPeriodicUnits);
  if (!periodic) return;
  const std::optional<Table> annual = counted_or_dialog(context, kAnnualUnits, kNoAnnualUnits);
  if (!annual) return;
  const std::optional<ReportPeriod> period = period_or_dialog(context);
  if (!period) return;

  const PeriodUnits current{*periodic, period->mom};
  // Annual wages are divided by twelve months, periodic ones by those of the chosen period.
  preview_unit_changes(context, "ld/lk26", unit_change_list(current, {*annual, kMonthsOfYear}),
                       current.months);
}

}  // namespace vemo
