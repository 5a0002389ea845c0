/*
 * Supplies the rules on sums and bounds from two sources: rows of a rule table, which can change
 * without a rebuild, and lists written out here. A rule set is a function, so the engine opens its
 * table and parses the rows only when an audit binds it to a folder and a unit schema.
 * check_of_row turns one row into one check, and the engine joins the checks. Conditions describe
 * the wrong state, so a unit that meets one gets a finding.
 */
#include "annual/balance_rules.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "table/condition.h"

namespace vemo {
namespace {

constexpr std::size_t kFieldNameSize = 3;

// Splits a condition such as "w05#w06+w07" into the field "w05", the operator "#" and the
// expression "w06+w07". The whole condition decides about the finding; the two sides only serve as
// its evidence.
UnitCheck check_of_row(GbkView condition, GbkView message, const Schema& units) {
  const GbkView tested = condition.left(kFieldNameSize);
  const std::string_view rest = condition.from(kFieldNameSize).trimmed().bytes();
  // If nothing follows the operator, the search gives npos, and min turns that into the length of
  // the rest. The substr below then stays in range: "w05#" gives size 1 and an empty expression,
  // "w05" gives size 0 and the error.
  const std::size_t operator_size = std::min(rest.find_first_not_of("<>=#!"), rest.size());
  const GbkView compared = GbkView::of_bytes(rest.substr(operator_size));
  if (operator_size == 0) throw bad_expression("应为三个字符的字段名、比较符和算式");

  // Text as evidence would mean that the row compares something other than figures.
  [[maybe_unused]] const Formula sides[] = {{tested, units}, {compared, units}};
  return check_of({.when = condition.utf8(), .z = tested.utf8(), .y = compared.utf8()},
                  Gbk(message), units);
}

// The off-post rule has to stay last, because wage_rules_with_occupations inserts its five rules
// just before the final element.
Rules staff_wage_rules() {
  return {
      positive_but_zero("w12", "w08", "*从业工资>0,从业平均人数=0"),
      positive_but_zero("w13", "w09", "*在岗工资>0,在岗平均人数=0"),
      positive_but_zero("w18", "w10", "*劳务派遣人员工资>0,平均人数=0"),
      positive_but_zero("w19", "w11", "*其他从业工资>0,平均人数=0"),
      positive_but_zero("w68", "w67", "*离岗生活费>0,离岗平均人数=0"),
  };
}

// The relation is the forbidden one: "r07", "<", "r08" becomes "gzw='1' and r07<r08", which
// reports r07=3 with r08=5 and lets equal values pass.
Rule sheet_rule(const std::string& left, std::string_view relation, const std::string& right,
                std::string message) {
  return {fmt::format("gzw='1' and {}{}{}", left, relation, right), std::move(message), left,
          right};
}

}  // namespace

RuleSet balance_rule_engine(std::string_view table) {
  // The name is copied into a string because the returned function may be called after the text
  // behind the view is gone.
  return [name = std::string(table)](const Folder& lj, const Schema& units) {
    const Table rules(lj, name);
    const Field cwyl = rules.field("cwyl");
    const Field cwsm = rules.field("cwsm");
    std::vector<UnitCheck> checks;
    for (const Record row : rules.records()) {
      try {
        checks.push_back(check_of_row(row.text(cwyl).trimmed(), row.text(cwsm), units));
      } catch (const Error& error) {
        // One bad row stops the binding of the whole set, so the error gets the file, the row and
        // the condition for the user to find it.
        throw error.at(fmt::format("{}第{}行的审核条件“{}”无法计算", rules.schema().file(),
                                   row.position(), row.display(cwyl)));
      }
    }
    return check_of(std::move(checks));
  };
}

RuleSet wage_rules() { return rule_set(staff_wage_rules()); }

RuleSet wage_rules_with_occupations() {
  Rules rules = staff_wage_rules();
  // As on the form, the occupations come before the off-post staff.
  rules.insert(rules.end() - 1,
               {
                   positive_but_zero("w81", "w76", "*中层管理人员工资>0,平均人数=0"),
                   positive_but_zero("w82", "w77", "*专业技术人员工资>0,平均人数=0"),
                   positive_but_zero("w83", "w78", "*办事人员工资>0,平均人数=0"),
                   positive_but_zero("w84", "w79", "*商业服务人员工资>0,平均人数=0"),
                   positive_but_zero("w85", "w80", "*生产操作人员工资>0,平均人数=0"),
               });
  return rule_set(std::move(rules));
}

// The last rule covers the units that the others leave out: without gzw='1' none of the
// comparisons applies, and the unit gets the single finding that the sheet is not entered.
RuleSet sheet_rules() {
  return rule_set({
      sheet_rule("w05", "#", "r03+r04+r05+r06", "附表02=03+04+05+06"),
      sheet_rule("w05", "#", "r07+r09+r10", "附表02=07+09+10"),
      sheet_rule("r07", "<", "r08", "附表07应大于等于08"),
      sheet_rule("w05", "<", "r11+r12+r13", "附表02>=11+12+13"),
      sheet_rule("w05", "<", "r14+r15+r16+r17+r18", "附表02>=14+15+16+17+18"),
      sheet_rule("w30", "<", "r19", "102表30应大于附表19"),
      sheet_rule("r19", "#", "r20+r23", "附表19=20+23"),
      sheet_rule("r20", "<", "r21", "附表20应大于21"),
      sheet_rule("r20", "<", "r22", "附表20应大于22"),
      sheet_rule("r23", "<", "r24", "附表23应大于24"),
      sheet_rule("r23", "<", "r25", "附表23应大于25"),
      sheet_rule("r26", "<", "r27", "附表26应大于27"),
      {"gzw#'1'", "附表数据未录入", "''", "''"},
  });
}

}  // namespace vemo
