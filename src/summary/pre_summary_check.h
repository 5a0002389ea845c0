#pragma once

#include <vector>

#include "common/rules.h"
#include "common/unit_table.h"

namespace vemo {

/// The silent check before a summary.
struct PreSummaryCheck {
  std::vector<RuleSet> rules;
  /// The units that are checked, and then summarised.
  UnitSubset subset = UnitSubset::kAll;
};

/// Refills the error list with the findings of `check`, and is true if there are none.
///
/// The check sees `units` packed and with every unit counted. If it fails it also stores them so,
/// with the copy of its subset. If it passes it leaves that to the summary, which rewrites both
/// anyway.
bool passes(const PreSummaryCheck& check, const Table& units);

/// The records of `subset`. Unless they are all, they are also written as its work table.
Records copy_subset(const Table& units, UnitSubset subset);

}  // namespace vemo
