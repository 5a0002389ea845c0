/*
 * Builds the rules for figures that are possible but unlikely, and joins those that suit a labour
 * form into one rule set. A rule consists of a condition that holds in the doubtful case, a
 * message, and two expressions shown as evidence. Small builders write the conditions for wages
 * per head and for average against year-end staff, and the group functions list the fields they
 * apply to. plausibility_rules puts the groups in order, with three more for form 102-1, which has
 * the occupations.
 */
#include "annual/plausibility_rules.h"

#include <fmt/core.h>

#include <utility>

namespace vemo {
namespace {

// These bounds are in yuan per person and year. The messages repeat them as plain text, so a
// changed bound needs its messages changed too.
constexpr int kLowestWage = 26'000;
constexpr int kHighestWage = 200'000;
constexpr int kHighestManagerWage = 500'000;
constexpr int kHighestAllowance = 30'000;

/// Doubts yuan per person and year that are on the wrong `side`, '<' or '>', of `bound`.
Rule yearly_wage(std::string_view wages, std::string_view persons, char side, int bound,
                 std::string message) {
  // Wages are in thousands of yuan, hence the factor: wages of 520 for 25 persons give 520*1000/25
  // = 20800, which is below 26000 and raises a doubt.
  const std::string average = fmt::format("{}*1000/{}", wages, persons);
  // Units without persons are left out, as the average would divide by zero; other rules look at
  // such units. The bound itself is not doubted: an average of exactly 26000 passes.
  return {fmt::format("{}#0 and {}{}{}", persons, average, side, bound), std::move(message),
          average, std::to_string(bound)};
}

Rules year_end_rules(LabourForm form) {
  // The form changes only the wording of two messages; the conditions are the same for both.
  const bool qan = form == LabourForm::kQan102_2;
  return {
      positive_but_zero("w01", "w08", "*年末从业>0,年平均人数=0"),
      positive_but_zero("w05", "w09", "*年末在岗职工>0,年平均=0"),
      positive_but_zero("w06", "w10", "*年末劳务派遣人员>0,年平均=0"),
      positive_but_zero("w07", "w11", "*其他从业人数>0,年平均=0"),
      {"w07=0 and inlist(b06,'230','330')", "*外商独资单位,其他从业应不为0", "b06", "w07"},
      {"w01>=5 and w02=0", qan ? "*从业人数>=5,其中女性=0" : "*从业人数>=5,其中女性应>0", "w01",
       "w02"},
      {"w01>=30 and b80='1' and w69=0",
       qan ? "*从业人数>=30,外省户籍=0" : "*从业人数>=30,外省户籍应>0", "w01", "w69"},
  };
}

// The two rules divide the units at 50 staff, so at most one applies. With 49 staff one manager is
// enough, with 50 staff one manager is still doubted, and a unit without staff is not asked for
// managers.
Rules manager_rules() {
  return {
      {"w71=0 and w01>0 and w01<50", "*从业人数大于0,中层管理人员应>0", "w01", "w71"},
      {"w01>=50 and w71<=1", "*从业人数大于50,中层管理人员应>1", "w01", "w71"},
  };
}

// The living allowance of the off-post staff has only an upper bound, so low amounts raise no
// doubt.
Rules staff_average_rules() {
  return {
      yearly_wage("w12", "w08", '<', kLowestWage, "*从业人员年均工资一般>26000"),
      yearly_wage("w12", "w08", '>', kHighestWage, "*从业人员年均工资一般<200000"),
      yearly_wage("w13", "w09", '<', kLowestWage, "*在岗职工年均工资一般>26000"),
      yearly_wage("w13", "w09", '>', kHighestWage, "*在岗职工年均工资一般<200000"),
      positive_but_zero("w66", "w67", "*年末离岗职工>0,年平均=0"),
      yearly_wage("w68", "w67", '>', kHighestAllowance, "*离岗职工年生活费一般<30000"),
      below_half("w08", "w01", "*年平均<年末全部从业50%"),
      below_half("w09", "w05", "*年平均<年末在岗职工50%"),
      above_one_and_a_half("w08", "w01", "*年平均>年末全部从业150%"),
      above_one_and_a_half("w09", "w05", "*年平均>年末在岗职工150%"),
  };
}

// Each average stands five numbers above its year-end figure: w76 belongs to w71, and so on to w80
// and w75.
Rules occupation_average_rules() {
  return {
      below_half("w76", "w71", "*年平均<年末中层管理人员50%"),
      below_half("w77", "w72", "*年平均<年末专业技术人员50%"),
      below_half("w78", "w73", "*年平均<年末办事人员50%"),
      below_half("w79", "w74", "*年平均<年末商业服务业人员50%"),
      below_half("w80", "w75", "*年平均<年末生产操作人员50%"),
      above_one_and_a_half("w76", "w71", "*年平均>年末中层管理人员150%"),
      above_one_and_a_half("w77", "w72", "*年平均>年末专业技术人员150%"),
      above_one_and_a_half("w78", "w73", "*年平均>年末办事人员150%"),
      above_one_and_a_half("w79", "w74", "*年平均>年末商业服务业人员150%"),
      above_one_and_a_half("w80", "w75", "*年平均>年末生产操作人员150%"),
  };
}

// Follows each occupation from year-end staff to average staff, to pay, to pay per head. Average
// staff without pay meets two rules: with w76=10 and w81=0 the pay is missing, and the yearly wage
// of 0 is also below 26000. Managers have a higher ceiling than the other four occupations.
Rules occupation_pay_rules() {
  return {
      positive_but_zero("w71", "w76", "*年末中层管理人员>0,年平均=0"),
      positive_but_zero("w72", "w77", "*年末专业技术人员>0,年平均=0"),
      positive_but_zero("w73", "w78", "*年末办事人员>0,年平均=0"),
      positive_but_zero("w74", "w79", "*年末商业服务业人员>0,年平均=0"),
      positive_but_zero("w75", "w80", "*年末生产操作人员>0,年平均=0"),
      positive_but_zero("w76", "w81", "*中层管理人员平均人数>0,报酬=0"),
      positive_but_zero("w77", "w82", "*专业技术平均人数>0,报酬=0"),
      positive_but_zero("w78", "w83", "办事人员平均人数>0,报酬=0"),
      positive_but_zero("w79", "w84", "*商业服务业平均人数>0,报酬=0"),
      positive_but_zero("w80", "w85", "*生产操作人员平均人数>0,报酬=0"),
      yearly_wage("w81", "w76", '<', kLowestWage, "*中层管理人员年均工资一般>26000"),
      yearly_wage("w81", "w76", '>', kHighestManagerWage, "*中层管理人员年均工资一般<500000"),
      yearly_wage("w82", "w77", '<', kLowestWage, "*专业技术人员年均工资一般>26000"),
      yearly_wage("w82", "w77", '>', kHighestWage, "*专业技术人员年均工资一般<200000"),
      yearly_wage("w83", "w78", '<', kLowestWage, "*办事人员年均工资一般>26000"),
      yearly_wage("w83", "w78", '>', kHighestWage, "*办事人员年均工资一般<200000"),
      yearly_wage("w84", "w79", '<', kLowestWage, "*商业人员年均工资一般>26000"),
      yearly_wage("w84", "w79", '>', kHighestWage, "*商业人员年均工资一般<200000"),
      yearly_wage("w85", "w80", '<', kLowestWage, "*生产人员年均工资一般>26000"),
      yearly_wage("w85", "w80", '>', kHighestWage, "*生产人员年均工资一般<200000"),
  };
}

}  // namespace

// With an average of 40 and 100 at the year end, 40<0.5*100 holds and raises a doubt; 50 does not.
// If both are zero, the condition is false.
Rule below_half(std::string_view average, std::string_view end, std::string message) {
  return {fmt::format("{}<0.5*{}", average, end), std::move(message), std::string(average),
          std::string(end)};
}

// With 100 at the year end, an average of 151 is doubted and 150 is not. With zero at the year
// end, any positive average is doubted, as for a unit whose staff left during the year.
Rule above_one_and_a_half(std::string_view average, std::string_view end, std::string message) {
  return {fmt::format("{}>1.5*{}", average, end), std::move(message), std::string(average),
          std::string(end)};
}

// The reverse of the wage rules in the balance audit: there pay without persons is an error, here
// persons without pay are only a doubt.
Rules unpaid_staff_rules() {
  return {
      positive_but_zero("w08", "w12", "*从业平均人数>0,从业报酬=0"),
      positive_but_zero("w09", "w13", "*在岗平均人数>0,在岗工资=0"),
      positive_but_zero("w10", "w18", "*劳务派遣人员平均人数>0,报酬=0"),
      positive_but_zero("w11", "w19", "*其他从业平均人数>0,报酬=0"),
  };
}

// Kept apart from unpaid_staff_rules so that plausibility_rules can place the occupation rules
// between the two.
Rule unpaid_off_post_rule() {
  return positive_but_zero("w67", "w68", "*离岗平均人数>0,离岗生活费=0");
}

RuleSet plausibility_rules(LabourForm form) {
  const bool occupations = form == LabourForm::k102_1;
  Rules rules;
  // Appends a copy of each group, so the order of the calls below is the order of the rules.
  // QAN102-2 gets 7+10+4+1 = 22 of them; the groups by occupation add 2+10+20, which makes 54 for
  // form 102-1.
  const auto add = [&](const Rules& more) { rules.insert(rules.end(), more.begin(), more.end()); };
  add(year_end_rules(form));
  if (occupations) add(manager_rules());
  add(staff_average_rules());
  if (occupations) add(occupation_average_rules());
  add(unpaid_staff_rules());
  if (occupations) add(occupation_pay_rules());
  add({unpaid_off_post_rule()});
  return rule_set(std::move(rules));
}

}  // namespace vemo
