#pragma once

#include <optional>
#include <string_view>

#include "common/context.h"

namespace vemo {

constexpr int kMonthsOfYear = 12;
constexpr std::string_view kNoAnnualUnits = "无年报数据, 请合并或导入年报数据,按任意键返回！";

/// The table `units` after count_units(). If it is empty, `refusal` is shown in the message dialog
/// and nothing is returned.
std::optional<Table> counted_or_dialog(Context& context, std::string_view units,
                                       std::string_view refusal);

/// The units of one period.
struct PeriodUnits {
  Table table;
  /// What their average wages are divided by.
  int months;
};

/// Writes ld/lkd1 and returns it: the units that only `current` has, then those that only
/// `compared` has, each section under a heading row with its totals. The work tables ld/vemoxz,
/// ld/vemojs, ld/lk1 and ld/lkd2 are replaced on the way; neither unit table is changed.
Table unit_change_list(const PeriodUnits& current, const PeriodUnits& compared);

/// Previews `list` in the layout `report`, also if it is empty. The layout may name `mon`.
void preview_unit_changes(Context& context, std::string_view report, const Table& list, int mon);

}  // namespace vemo
