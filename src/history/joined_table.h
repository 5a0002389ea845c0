#pragma once

#include <string_view>

#include "periodic/unit_change_list.h"

namespace vemo {

/// One side of the joined table.
struct JoinedSide {
  PeriodUnits units;
  /// The labour lines that are taken from it, in their order.
  std::string_view lines;
};

/// Writes ld/vemobj and returns it: a row for each pair of a current and a compared record with
/// the same code. It holds the current unit's identity, the lines of both sides (with _a and _b
/// where both have the line), and their average wages wa1 to wa4 and wb1 to wb4 in whole yuan.
Table joined_table(const JoinedSide& current, const JoinedSide& compared);

}  // namespace vemo
