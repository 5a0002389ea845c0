#pragma once

#include <string_view>

#include "common/rules.h"

namespace vemo {

/// The office's own rules: the rows of the rule table `table`, in their order. Each condition is a
/// field of three characters, a comparison, and the arithmetic expression it is compared with. A
/// row that is anything else is an error that names table, row and text.
RuleSet balance_rule_engine(std::string_view table);

/// Pay that is reported without the persons who earned it.
RuleSet wage_rules();
/// The same for form 102-1, which has the occupations too.
RuleSet wage_rules_with_occupations();

/// The sums and bounds of the supplementary sheet.
RuleSet sheet_rules();

}  // namespace vemo
