#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_list.h"

namespace vemo {

/// Tests one unit and adds a row to the list for each finding.
using UnitCheck = std::function<void(Record unit, ErrorList& findings)>;

/// Some rules in their order. Called once for each command, it reads what the rules need and
/// returns their check; a rule that cannot be evaluated is an error then, before any unit is seen.
using RuleSet = std::function<UnitCheck(const Folder& lj, const Schema& units)>;

/// A rule written in the condition language.
struct Rule {
  /// True for a unit that is to be reported.
  std::string when;
  std::string message;
  /// The evidence. A number is rounded and right-aligned in 8 columns; a text stands as it is.
  std::string z;
  std::string y;
};

using Rules = std::vector<Rule>;

/// Reports a unit whose line `positive` is above 0 while its line `zero` is 0.
Rule positive_but_zero(std::string_view positive, std::string_view zero, std::string message);

/// The check of a single rule.
UnitCheck check_of(const Rule& rule, const Schema& units);
/// The same with a `message` from a table, whose bytes go into the list as they are.
UnitCheck check_of(const Rule& rule, Gbk message, const Schema& units);

/// The checks one after the other.
UnitCheck check_of(std::vector<UnitCheck> checks);

RuleSet rule_set(Rules rules);

/// The check of all `rule_sets`, in their order.
UnitCheck prepare_check(const std::vector<RuleSet>& rule_sets, const Folder& lj,
                        const Schema& units);

}  // namespace vemo
