#pragma once

#include <vector>

#include "common/rules.h"

namespace vemo {

/// The rules on the codes of form 101-1 that have these numbers, 1 to 19, in this order.
RuleSet code_rules(std::vector<int> numbers);

RuleSet all_code_rules();

/// Only those on the codes by which the summaries group the units.
inline RuleSet reduced_code_rules() {
  return code_rules({1, 5, 9, 11, 12, 13, 14, 15, 16, 17, 18});
}

}  // namespace vemo
