/*
 * Describes the summaries of the periodic units as data: the rules checked beforehand, the figures
 * to add up, the treatment of private units and the texts shown. Each d32p command combines these
 * parts through periodic_summary and gives the result to summary_driver. The last command only
 * prints, in a monthly layout.
 */
#include <utility>

#include "annual/balance_rules.h"
#include "annual/code_rules.h"
#include "periodic/commands.h"
#include "summary/summary_driver.h"
#include "summary/summary_print.h"

namespace vemo {
namespace {

constexpr std::string_view kPeriodicFigures =
    "w52 w01 w69 w05 w06 w07 w08 w09 w10 w11 w12 w13 w18 w19 w66 w67 w68";

constexpr SummaryTexts kPeriodicTexts{
    .checking = "定报表正在进行汇总前检查请稍候",
    .refused = "法人表或者QAN202-2定年报检查有差错, 不能汇总，请按任意键返回！",
    .working = "QAN202-2表定报正在汇总,请稍候...",
    .done = "QAN202-2表定报汇总完毕,按任意键返回!"};

// Only the refusal differs from kPeriodicTexts. The other texts are taken from there, so a change
// to them reaches both.
constexpr SummaryTexts kVariantTexts{
    .checking = kPeriodicTexts.checking,
    .refused = "法人表或者QAN202-2表定报检查有差错, 不能汇总，请按任意键返回！",
    .working = kPeriodicTexts.working,
    .done = kPeriodicTexts.done};

// Whatever code rules a check begins with, the wage rules and the balance rules are appended here,
// in this order.
PreSummaryCheck periodic_check(std::vector<RuleSet> rules, UnitSubset subset = UnitSubset::kAll) {
  rules.insert(rules.end(), {wage_rules(), balance_rule_engine("ld/shdmd")});
  return {std::move(rules), subset};
}

/// The reduced code rules, and among them one that no audit has.
std::vector<RuleSet> subset_code_rules() {
  // A unit with b80='2' and b19='1' breaks this rule; with b19='0' or a blank it passes, and so
  // does any unit with b80='1'.
  const Rule non_enterprise_holding{"b80>'1' and not inlist(b19,'0',' ')",
                                    "非企业单位国有控股不填或填零", "'机关事业非营利及其他'",
                                    "b19"};
  // The extra rule has a set of its own, so that it can stand between code rules 12 and 13.
  return {code_rules({1, 5, 9, 11, 12}), rule_set({non_enterprise_holding}),
          code_rules({13, 14, 15, 16, 17, 18})};
}

PreSummaryCheck d21x() { return periodic_check({all_code_rules()}); }
PreSummaryCheck d21x1() { return periodic_check({reduced_code_rules()}); }
// This check and d21x3 have the same rules and differ only in the subset of units.
PreSummaryCheck d21x2() { return periodic_check(subset_code_rules(), UnitSubset::kAboveSize); }
PreSummaryCheck d21x3() {
  return periodic_check(subset_code_rules(), UnitSubset::kNotFromUnifiedPlatform);
}

// The default gives every command the variant texts but d32p, which passes its own.
Summary periodic_summary(PreSummaryCheck check, PrivateUnits private_units,
                         const SummaryTexts& texts = kVariantTexts) {
  return {.units = kPeriodicUnits,
          .texts = texts,
          .check = std::move(check),
          .tables = {.figures = kPeriodicFigures, .private_units = private_units}};
}

}  // namespace

void d32p(Context& context) {
  summary_driver(context, periodic_summary(d21x(), PrivateUnits::kAsOthers, kPeriodicTexts));
}

void d32p1(Context& context) {
  summary_driver(context, periodic_summary(d21x1(), PrivateUnits::kApart));
}

void d32p2(Context& context) {
  summary_driver(context, periodic_summary(d21x2(), PrivateUnits::kAsOthers));
}

void d32p3(Context& context) {
  summary_driver(context, periodic_summary(d21x3(), PrivateUnits::kAsOthers));
}

void d32p4(Context& context) {
  // The same check and treatment of private units as in d32p1. The description is kept in a
  // variable because the template table and the spreadsheets must be set before the driver gets
  // it.
  Summary summary = periodic_summary(d21x1(), PrivateUnits::kApart);
  summary.tables.template_table = "ld/hbtg";
  summary.spreadsheets = true;
  summary_driver(context, summary);
}

void dyhz104d(Context& context) {
  summary_print(context, {.monthly = true, .report = "ld/dy104d"});
}

}  // namespace vemo
