#pragma once

#include <string>
#include <string_view>

#include "common/context.h"
#include "common/rules.h"

namespace vemo {

/// One of the two periods that an audit sets side by side.
struct ComparedPeriod {
  std::string table;
  /// Shown if the table is empty.
  std::string refusal;
  /// The labour lines that the joined table takes from it.
  std::string lines;
  /// What its average wages are divided by: 1 leaves them per person over the whole period.
  int months = 1;
};

struct Comparison {
  ComparedPeriod current;
  ComparedPeriod compared;
  /// On the joined table.
  Rules rules;
  /// The layout of the unit-change list.
  std::string_view report;
};

/// Lists the units added and lost since the compared period, applies the rules to the units that
/// both periods have, and previews that list and the doubts.
void comparison_audit(Context& context, const Comparison& comparison);

}  // namespace vemo
