/*
 * Builds the doubts about the periodic labour figures as expressions in text that name the fields
 * of a unit. The wage limits and the number of months are written into these expressions while the
 * set is built, so a later change of the thresholds does not reach a set that exists already.
 */
#include "periodic/plausibility_rules.h"

#include <fmt/core.h>

#include <utility>

#include "annual/plausibility_rules.h"

namespace vemo {
namespace {

// Wages are in thousands, hence the factor 1000. For w12, w08 and 3 months the text is
// w12*1000/3/w08; with w12=900 and w08=50 that gives 6000 a month. The conditions that use it also
// demand that persons is above 0.
std::string monthly_average(std::string_view wages, std::string_view persons, int mom) {
  return fmt::format("{}*1000/{}/{}", wages, mom, persons);
}

/// The monthly wages that are plausible: those between the thresholds, both excluded.
struct WageRange {
  Record thresholds;
  Field cs8;
  Field cs9;
  int mom;

  /// The message states the range, with `between` in its middle.
  Rule outside(std::string_view wages, std::string_view persons, std::string_view between) const {
    const std::string average = monthly_average(wages, persons, mom);
    const std::string lowest = thresholds.display(cs8);
    const std::string highest = thresholds.display(cs9);
    // With limits of 2000 and 20000, averages of 1500 and 25000 are doubted, and so is exactly
    // 2000. The last expression picks the limit that was passed: 2000 for 1500, 20000 for 25000.
    return {fmt::format("{0}>0 and ({1}<={2} or {1}>={3})", persons, average, lowest, highest),
            fmt::format("{:>4}{}{:>6}", thresholds.number(cs8).str(), between,
                        thresholds.number(cs9).str()),
            average, fmt::format("iif({0}<={1},{1},{2})", average, lowest, highest)};
  }
};

}  // namespace

// `mom` becomes a divisor in the expressions, so it must be above 0.
RuleSet periodic_plausibility_rules(const Table& thresholds, int mom) {
  const WageRange range{thresholds.first_record(), thresholds.field("cs8"), thresholds.field("cs9"),
                        mom};
  // Serves both in the condition and as the value of its rule, so that the two cannot differ.
  const std::string allowance = monthly_average("w68", "w67", mom);
  Rules rules = {
      positive_but_zero("w01", "w08", "*期末从业>0,平均人数=0"),
      positive_but_zero("w05", "w09", "*期末在岗职工>0,平均人数=0"),
      positive_but_zero("w06", "w10", "*期末劳务派遣人员>0,平均人数=0"),
      positive_but_zero("w07", "w11", "*其他从业人数>0,平均人数=0"),
      {"w01>=100 and b80='1' and w69=0", "*从业人数>=100,外省户籍=0", "w01", "w69"},
      range.outside("w12", "w08", "<从业人员月平均工资<"),
      range.outside("w13", "w09", "<在岗职工月平均工资<"),
      range.outside("w18", "w10", "<劳务派遣月平均工资<"),
      range.outside("w19", "w11", "<其他从业月平均工资<"),
      positive_but_zero("w66", "w67", "*期末离岗职工>0,期末平均=0"),
      {"w67>0 and " + allowance + ">=3000", "离岗职工生活费月均<3000", allowance, "3000"},
      below_half("w08", "w01", "*从业平均人数<期末从业50%"),
      below_half("w09", "w05", "*在岗平均人数<期末在岗职工50%"),
      above_one_and_a_half("w08", "w01", "*从业平均人数>期末从业150%"),
      above_one_and_a_half("w09", "w05", "*在岗平均人数>期末在岗职工150%"),
  };
  for (const Rule& rule : unpaid_staff_rules()) rules.push_back(rule);
  rules.push_back(unpaid_off_post_rule());
  return rule_set(std::move(rules));
}

}  // namespace vemo
