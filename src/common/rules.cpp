#include "common/rules.h"

#include <fmt/core.h>

#include <utility>

#include "table/condition.h"
#include "table/expression/parser.h"

namespace vemo {
namespace {

TextTerm evidence_of(const std::string& expression, const Schema& units) {
  Term term = parse_expression(to_gbk(expression), units, TextComparison::kWholeValues);
  if (std::holds_alternative<TextTerm>(term)) return expect<GbkView>(std::move(term));
  return [number = expect<Number>(std::move(term))](Evaluation& evaluation) {
    return evaluation.keep(Gbk::of_bytes(fmt::format("{:>8}", number(evaluation).str())));
  };
}

}  // namespace

Rule positive_but_zero(std::string_view positive, std::string_view zero, std::string message) {
  return {fmt::format("{}>0 and {}=0", positive, zero), std::move(message), std::string(positive),
          std::string(zero)};
}

UnitCheck check_of(const Rule& rule, const Schema& units) {
  return check_of(rule, to_gbk(rule.message), units);
}

UnitCheck check_of(const Rule& rule, Gbk message, const Schema& units) {
  return [when = Condition(to_gbk(rule.when), units), message = std::move(message),
          z = evidence_of(rule.z, units),
          y = evidence_of(rule.y, units)](Record unit, ErrorList& findings) {
    if (!when.holds(unit)) return;
    Evaluation evaluation{unit};
    findings.add(unit, message, z(evaluation), y(evaluation));
  };
}

UnitCheck check_of(std::vector<UnitCheck> checks) {
  return [checks = std::move(checks)](Record unit, ErrorList& findings) {
    for (const UnitCheck& check : checks) check(unit, findings);
  };
}

RuleSet rule_set(Rules rules) {
  return [rules = std::move(rules)](const Folder&, const Schema& units) {
    std::vector<UnitCheck> checks;
    for (const Rule& rule : rules) checks.push_back(check_of(rule, units));
    return check_of(std::move(checks));
  };
}

UnitCheck prepare_check(const std::vector<RuleSet>& rule_sets, const Folder& lj,
                        const Schema& units) {
  std::vector<UnitCheck> checks;
  checks.reserve(rule_sets.size());
  for (const RuleSet& rules : rule_sets) checks.push_back(rules(lj, units));
  return check_of(std::move(checks));
}

}  // namespace vemo
