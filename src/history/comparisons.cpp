/*
 * Sets up five comparisons, each from a current and a compared period, a list of rules and a
 * report layout, and leaves the work to comparison_audit. The periodic commands first read the
 * report period, because its month decides how averages are divided and, for two of them, which
 * history table is compared. Rules may use _a and _b only on lines that both sides list; a line
 * taken from one side keeps its plain name in the joined table.
 */
#include <fmt/core.h>

#include <string>
#include <utility>

#include "common/parameters.h"
#include "common/unit_table.h"
#include "history/commands.h"
#include "history/comparison_audit.h"
#include "history/comparison_rules.h"
#include "periodic/unit_change_list.h"

namespace vemo {
namespace {

constexpr const char* kAnnualLines =
    "w01 w02 w03 w69 w05 w06 w07 w08 w09 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 w66 w67 w68";
constexpr const char* kPeriodicLines =
    "w01 w69 w05 w06 w07 w08 w09 w10 w11 w12 w13 w18 w19 w66 w67 w68";

/// Every comparison takes the outsourced workers from one side only.
ComparedPeriod with_w96(ComparedPeriod period) {
  // The leading space parts the word from the last one in the list. As the other side goes without
  // w96, the joined table holds it without a suffix.
  period.lines += " w96";
  return period;
}

ComparedPeriod annual_units() {
  // The months stay at 1, so these averages cover the whole period and match only a compared side
  // that is left undivided as well.
  return {std::string(kAnnualUnits), std::string(kNoAnnualUnits), kAnnualLines};
}

ComparedPeriod periodic_units(int mon) {
  return {std::string(kPeriodicUnits), "无本期定报数据, 请合并或导入年报数据,按任意键返回！",
          kPeriodicLines, mon};
}

/// The periodic report of the first `sq` months of `year`.
ComparedPeriod earlier_periodic_units(int year, int sq) {
  // For 2017 and 3 this gives ld/vemod1703b, the table that load_history fills from the file
  // vemod1703, so both name patterns must change together.
  return {fmt::format("ld/vemod{}{:02}b", year % 100, sq),
          fmt::format("无{}年{}月份历史数据,请导入历史数据, 请按任意键返回！", year, sq),
          kPeriodicLines, sq};
}

// The average wage of a large unit is expected to be steadier than that of a small one.
Rule small_unit_swing() {
  // The three bands meet without overlap, so a unit with current staff falls under just one.
  // Against a compared average of 4000, doubts begin above 6000 or below 2000 here, above 5400 or
  // below 2600 in the medium band, and above 4800 or below 3200 in the large one.
  return banded_wage_swing("w01_a>0 and w01_a<200", 50, "*1-199人的企业,从业平均工资同比波动>50%");
}
Rule medium_unit_swing() {
  return banded_wage_swing("w01_a>=200 and w01_a<500", 35,
                           "*200-499人的企业,从业平均工资同比波动>35%");
}
Rule large_unit_swing() {
  return banded_wage_swing("w01_a>=500", 20, "*500人以上的企业,从业平均工资同比波动>20%");
}

}  // namespace

void compare_annual_prev_year(Context& context) {
  const Rules rules = {
      headcount_swing("w01", 50, "*从业人数2016年与2015年比波动>50%"),
      headcount_swing("w05", 50, "*在岗职工2016年与2015年比波动>50%"),
      headcount_swing("w06", 50, "*劳务派遣人员2016年与2015年比波动>50%"),
      headcount_swing("w07", 30, "*其他从业人员2016年与2015年比波动>50%"),
      small_unit_swing(),
      medium_unit_swing(),
      large_unit_swing(),
      unchanged_figures("*从业人员及工资总额相关指标与去年同期一样"),
  };
  const ComparedPeriod compared{.table = "ld/vemo15b",
                                .refusal = "无2015年度历史数据,请导入历史数据, 请按任意键返回！",
                                .lines = kAnnualLines};
  comparison_audit(context, {with_w96(annual_units()), compared, rules, "ld/lk27"});
}

void compare_annual_q3(Context& context) {
  // The year's totals include its first three quarters, so any fall is doubtful, however small.
  // Averages are compared undivided, since both sides leave the months at 1.
  const Rules rules = {
      headcount_swing("w01", 50, "*从业人数2016年与3季度比波动>50%"),
      headcount_swing("w05", 50, "*在岗职工2016年与3季度比波动>50%"),
      headcount_swing("w06", 50, "*劳务派遣人员2016年与3季度比波动>50%"),
      headcount_swing("w07", 30, "*其他从业人员2016年与3季度比波动>50%"),
      total_decrease("w01", "w12", "*2016年年度从业人员工资总额小于前3季度总额"),
      total_decrease("w05", "w13", "*2016年年度在岗职工工资总额小于前3季度总额"),
      total_decrease("w06", "w18", "*2016年年度劳务派遣人员工资总额小于前3季度总额"),
      total_decrease("w07", "w19", "*2016年年度其他从业人员工资总额小于前3季度总额"),
      average_decrease(kAllEmployed, "*2016年年度从业人员平均工资小于前3季度"),
      average_decrease(kOnPostStaff, "*2016年年度在岗职工平均工资小于前3季度"),
      unchanged_figures("*2016年度从业人员及工资总额相关指标与3季度相同"),
  };
  const ComparedPeriod compared{
      .table = "ld/vemod1609b",
      .refusal = "无2016年度3季度历史数据,请导入历史数据, 请按任意键返回！",
      .lines = kPeriodicLines};
  comparison_audit(context, {with_w96(annual_units()), compared, rules, "ld/lk27"});
}

void compare_periodic_annual(Context& context) {
  const std::optional<ReportPeriod> period = period_or_dialog(context);
  if (!period) return;

  const Rules rules = {
      headcount_swing("w01", 50, "*从业人数与2016年末比波动>50%"),
      headcount_swing("w05", 50, "*在岗职工与2016年末比波动>50%"),
      headcount_swing("w06", 50, "*劳务派遣人员与2016年末比波动>50%"),
      headcount_swing("w07", 30, "*其他从业人员与2016年末比波动>50%"),
      monthly_wage_swing(kAllEmployed, "*从业人员月平均工资与去年全年比波动>50%"),
      monthly_wage_swing(kOnPostStaff, "*在岗职工月平均工资与去年全年比波动>50%"),
      unchanged_figures("*从业人员及工资总额相关指标与2016年年报相同"),
  };
  // Dividing by the months of the year puts this side on the same monthly footing as the current
  // one: 48000 for the year becomes 4000, against 5000 for 15000 over three months.
  const ComparedPeriod compared{.table = "ld/vemo16b",
                                .refusal = "无2016年度历史数据,请导入历史数据, 请按任意键返回！",
                                .lines = kPeriodicLines,
                                .months = kMonthsOfYear};
  comparison_audit(context, {periodic_units(period->mom), with_w96(compared), rules, "ld/lk26"});
}

void compare_periodic_prev_period(Context& context) {
  const std::optional<ReportPeriod> period = period_or_dialog(context);
  if (!period) return;
  const int mon = period->mom;
  if (mon <= 3 || mon > 9) {
    return context.ui.xqts2("本定报日期无可比上期历史数据, 请按任意键返回！");
  }
  // Months 4 to 6 are set against the first three months and 7 to 9 against the first six. So sq
  // is less than mon, and totals that run from January are not expected to fall.
  const int sq = mon <= 6 ? 3 : 6;

  const Rules rules = {
      headcount_swing("w01", 50, "*从业人数与上期数据比波动>50%"),
      headcount_swing("w05", 50, "*在岗职工与上期数据比波动>50%"),
      headcount_swing("w06", 50, "*劳务派遣人员与上期数据比波动>50%"),
      headcount_swing("w07", 30, "*其他从业人员与上期数据比波动>50%"),
      monthly_wage_swing(kAllEmployed, "*从业人员月平均工资与上期数据比波动>50%"),
      monthly_wage_swing(kOnPostStaff, "*在岗职工月平均工资与上期数据比波动>50%"),
      unchanged_figures("*从业人员及工资总额相关指标与上期数据相同"),
      total_decrease("w01", "w12", "*从业人员工资总额小于上期总额"),
      total_decrease("w05", "w13", "*在岗职工工资总额小于上期总额"),
      total_decrease("w06", "w18", "*劳务派遣人员工资总额小于上期总额"),
      total_decrease("w07", "w19", "*其他从业人员工资总额小于上期总额"),
      cumulative_average_decrease(kAllEmployed, mon, sq, "*从业人员累计平均工资小于上期"),
      cumulative_average_decrease(kOnPostStaff, mon, sq, "*在岗职工累计平均工资小于上期"),
  };
  const ComparedPeriod compared = earlier_periodic_units(2017, sq);
  comparison_audit(context, {periodic_units(mon), with_w96(compared), rules, "ld/lk26"});
}

void compare_periodic_prev_year(Context& context) {
  const std::optional<ReportPeriod> period = period_or_dialog(context);
  if (!period) return;
  const int mon = period->mom;
  if (mon != 3 && mon != 6 && mon != 9) {
    return context.ui.xqts2("本定报日期无可比同期历史数据, 请按任意键返回！");
  }

  const Rules rules = {
      headcount_swing("w01", 50, "*从业人数与去年同期数据比波动>50%"),
      headcount_swing("w05", 50, "*在岗职工与去年同期数据比波动>50%"),
      headcount_swing("w06", 50, "*劳务派遣人员与去年同期数据比波动>50%"),
      headcount_swing("w07", 30, "*其他从业人员与去年同期数据比波动>50%"),
      small_unit_swing(),
      medium_unit_swing(),
      large_unit_swing(),
      unchanged_figures("*从业人员及工资总额相关指标与去年同期数据相同"),
  };
  // Only 3, 6 and 9 get this far, so the table is ld/vemod1603b, ld/vemod1606b or ld/vemod1609b.
  // Both sides are divided by the same number of months, which lets the wage bands compare the
  // averages directly.
  const ComparedPeriod compared = earlier_periodic_units(2016, mon);
  comparison_audit(context, {with_w96(periodic_units(mon)), compared, rules, "ld/lk26"});
}

}  // namespace vemo
