#pragma once

#include "common/rules.h"

namespace vemo {

/// The doubts about form QAN202-2, whose wages cover `mom` months. The first record of
/// `thresholds` bounds the plausible monthly wage.
RuleSet periodic_plausibility_rules(const Table& thresholds, int mom);

}  // namespace vemo
