/*
 * Starts the annual summaries: a command fills in a Summary and hands it to summary_driver, which
 * does the work. The pieces that vary are the rule sets with their subset of units, the figures to
 * add up and the treatment of private enterprises. What a command leaves out keeps the default of
 * Summary or SummaryTables, so an absent check or family is a setting as well.
 */
#include <utility>

#include "annual/balance_rules.h"
#include "annual/code_rules.h"
#include "summary/commands.h"
#include "summary/summary_driver.h"

namespace vemo {
namespace {

constexpr std::string_view kLabourFigures =
    "w52 w01 w02 w69 w05 w06 w07 w08 w09 w10 w11 w12 w13 w18 w19 w66 w67 w68";
constexpr std::string_view kOccupationFigures =
    "w52 w01 w71 w72 w73 w74 w75 w08 w76 w77 w78 w79 w80 w12 w81 w82 w83 w84 w85";
// Adjacent literals are joined without a separator, so the space after r15 is needed to keep it
// apart from r16.
constexpr std::string_view kSheetFigures =
    "w52 w05 r03 r04 r05 r06 r07 r08 r09 r10 r11 r12 r13 r14 r15 "
    "r16 r17 r18 r19 r20 r21 r22 r23 r24 r25 r26 r27";

constexpr SummaryTexts kOccupationTexts{
    .checking = kAnnualSummaryTexts.checking,
    .refused = "法人表或者102-1表年报检查有差错, 不能汇总，请按任意键返回！",
    .working = "102-1表年报正在汇总,请稍候...",
    .done = "102-1表年报汇总完毕,按任意键返回!"};

constexpr SummaryTexts kSheetTexts{
    .checking = "劳动情况表附表正在进行汇总前检查请稍候",
    .refused = "劳动情况表附表检查有差错, 不能汇总，请按任意键返回！",
    .working = "劳动情况表附表正在汇总,请稍候...",
    .done = "劳动情况表附表汇总完毕,按任意键返回!"};

// Wage rules and the balance rules of ld/shdm are the same for all the checks built here; only the
// code rules and the subset differ.
PreSummaryCheck annual_check(RuleSet codes, UnitSubset subset = UnitSubset::kAll) {
  return {{std::move(codes), wage_rules(), balance_rule_engine("ld/shdm")}, subset};
}

PreSummaryCheck m21x() { return annual_check(all_code_rules()); }
PreSummaryCheck m21x1() { return annual_check(reduced_code_rules()); }
PreSummaryCheck m21x2() { return annual_check(reduced_code_rules(), UnitSubset::kAboveSize); }
PreSummaryCheck m21x3() {
  return annual_check(reduced_code_rules(), UnitSubset::kNotFromUnifiedPlatform);
}

/// Without code rule 10: private enterprises report form 102-1 too.
PreSummaryCheck m21xy() {
  return {{code_rules({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}),
           wage_rules_with_occupations(), balance_rule_engine("ld/shdmy")}};
}

/// Passes only if every unit has its sheet, so the summary need not ask which of them do.
PreSummaryCheck m211x() {
  return {{all_code_rules(), balance_rule_engine("ld/shdm"), sheet_rules()}};
}

// Family and template stay at ld/hbt, so the labour summaries write to tables of the same names
// and a later one replaces the results of an earlier one.
constexpr SummaryTables labour_tables(PrivateUnits private_units) {
  return {.figures = kLabourFigures, .private_units = private_units};
}

}  // namespace

void m32p(Context& context) {
  summary_driver(context, {.check = m21x(), .tables = labour_tables(PrivateUnits::kApart)});
}

void m32p1(Context& context) {
  summary_driver(context, {.check = m21x1(), .tables = labour_tables(PrivateUnits::kApart)});
}

// With kAsOthers the driver does not mark private units with class 4, so they stay in the class
// that the classification gave them.
void m32p2(Context& context) {
  summary_driver(context, {.check = m21x2(), .tables = labour_tables(PrivateUnits::kAsOthers)});
}

void m32p3(Context& context) {
  summary_driver(context, {.check = m21x3(), .tables = labour_tables(PrivateUnits::kAsOthers)});
}

void m32p1s(Context& context) {
  summary_driver(context, {.check = m21x1(),
                           .tables = labour_tables(PrivateUnits::kApartAndLocal),
                           .spreadsheets = true});
}

// With no check given, the driver only asks whether the error list is empty. It then totals all
// units and keeps deleted records in the unit table.
void m32p1sy(Context& context) {
  summary_driver(context,
                 {.tables = labour_tables(PrivateUnits::kApartAndLocal), .spreadsheets = true});
}

void m32p1g(Context& context) { m32p1s(context); }

// Only the template changes to ld/hbty. The family is still ld/hbt, so these results take the
// names of the labour summary's tables, with another layout.
void m32py(Context& context) {
  summary_driver(context, {.texts = kOccupationTexts,
                           .check = m21xy(),
                           .tables = {.template_table = "ld/hbty", .figures = kOccupationFigures}});
}

// Its own family, ld/ghbt, keeps these tables apart from those of the labour summaries.
void m33p(Context& context) {
  summary_driver(context, {.texts = kSheetTexts,
                           .check = m211x(),
                           .tables = {.family = "ld/ghbt",
                                      .template_table = "ld/ghbt",
                                      .figures = kSheetFigures,
                                      .private_units = PrivateUnits::kAsOthers,
                                      .section_order = "b071"}});
}

}  // namespace vemo
