/*
 * Checks the code fields of form 101-1 by a numbered list of rules. It works in two stages: a
 * CodeRule holds a maker, built by when, shorter_than or not_in, and the maker yields the real
 * test once folder and schema are known. Conditions are therefore parsed and code tables opened
 * once per binding and not once per record. code_rules picks rules by number and joins their
 * checks into one, and all_code_rules passes it every number.
 */
#include "annual/code_rules.h"

#include <numeric>
#include <utility>

#include "table/condition.h"
#include "table/order.h"

namespace vemo {
namespace {

using UnitTest = std::function<bool(Record)>;
/// Makes the test of a rule, given the field that the rule is about.
using MakeTest = std::function<UnitTest(const Folder& lj, const Schema& units, const Field&)>;

// Ignores the field of the rule, since the condition names its own fields. They may be others than
// the one shown as evidence: the rule on b19 also tests b80.
MakeTest when(GbkView condition) {
  return [=](const Folder&, const Schema& units, const Field&) -> UnitTest {
    return [parsed = Condition(condition, units)](Record unit) { return parsed.holds(unit); };
  };
}

// The limit is in bytes, and a Chinese character takes two in GBK: with 4, a name of one character
// is in error and one of two characters passes.
MakeTest shorter_than(std::size_t bytes) {
  return [=](const Folder&, const Schema&, const Field& field) -> UnitTest {
    return [=](Record unit) { return unit.text(field).size() < bytes; };
  };
}

enum class Match {
  kTrailingBlanksAside,
  /// A code that does not fill its field matches nothing.
  kExact,
};

// The test is true if the code is in error. With kExact, a code of 3 bytes in a field 4 wide fails
// even if the lookup finds it. Table and column are captured as views, so their text must outlive
// the maker; the callers pass literals.
MakeTest not_in(std::string_view table, std::string_view column, Match match) {
  return [=](const Folder& lj, const Schema&, const Field& field) -> UnitTest {
    const Table codes(lj, table);
    return [field, match, codes, lookup = Lookup(codes, column)](Record unit) {
      const GbkView code = unit.text(field);
      return !lookup.contains(code) || (match == Match::kExact && code.size() < field.width);
    };
  };
}

struct CodeRule {
  /// Its value is the second evidence, and the label the first.
  std::string_view field;
  std::string_view label;
  std::string_view message;
  // True for a unit that breaks the rule, not for one that keeps it.
  MakeTest in_error;
};

// Numbered from 1.
// clang-format off
std::vector<CodeRule> numbered_rules() {
  // The position of a row is its number, and reduced_code_rules names rules by it: the five on b19
  // are 11 to 15. A row put in between shifts all later numbers, so new rules belong at the end,
  // or that list must change too.
  return {
    {"b01",  "企业代码", "企业单位代码不应空",           when("' ' $ b01")},
    {"b02",  "单位名称", "单位详细名称未填或不足",       shorter_than(4)},
    {"b001", "管理代码", "统计管理单位代码填报范围不对", not_in("ld/dmb001", "b001", Match::kTrailingBlanksAside)},
    {"b01",  "企业代码", "企业单位代码前两位不能为IH",   when("inlist(left(b01,2),'IH','ih')")},
    {"b07",  "行业代码", "行业代码2011填报范围不对",     not_in("ld/b07", "b07", Match::kExact)},
    {"addr", "单位地址", "单位详细地址未填或不足",       shorter_than(4)},
    {"b052", "所在地码", "所在地代码填报范围不对",       not_in("ld/dmb052", "b052", Match::kExact)},
    {"b85",  "注册地码", "注册地代码填报范围不对",       not_in("ld/dmb052", "b052", Match::kExact)},
    {"b06",  "经济类型", "登记注册类型填报范围不对",     not_in("ld/dmb06", "b06", Match::kTrailingBlanksAside)},
    {"b06",  "经济类型", "私营企业不在填报范围",         when("between(b06,'171','174')")},
    {"b19",  "控股情况", "企业控股情况未填报",           when("b80='1' and not inlist(b19,'1','2','3','4','5','9')")},
    {"b19",  "国有企业", "国有企业应是国有控股",         when("b06='110' and b80='1' and b19#'1'")},
    {"b19",  "集体单位", "集体单位不应是国有控股",       when("inlist(b06,'120','142') and b19='1'")},
    {"b19",  "国有联营", "国有联营应是国有控股",         when("b06='141' and b19#'1'")},
    {"b19",  "国有独资", "国有独资企业应是国有控股",     when("b06='151' and b19#'1'")},
    {"b08",  "隶属关系", "隶属关系填报范围不对",         when("not inlist(b08,'10','20','40','50','61','62','63','71','72','90')")},
    {"b12",  "营业状态", "营业状态填报范围不对",         when("not inlist(b12,'1','2','3','4','5','9')")},
    {"b80",  "单位类别", "执行会计制度类别填报范围不对", when("not inlist(b80,'1','2','3','4','9')")},
    {"b211", "机构类型", "机构类型填报范围不对",         when("not inlist(b211,'10','20','30','40','51','52','53','54','90')")},
  };
}
// clang-format on

UnitCheck check_of(const CodeRule& rule, const Folder& lj, const Schema& units) {
  const Field field = units.field(rule.field);
  // The texts are converted to GBK once here, and the check owns copies of all it needs, so it can
  // outlive the CodeRule. A unit that breaks several rules gets a finding for each.
  return [field, in_error = rule.in_error(lj, units, field), label = to_gbk(rule.label),
          message = to_gbk(rule.message)](Record unit, ErrorList& findings) {
    if (in_error(unit)) findings.add(unit, message, label, unit.text(field));
  };
}

}  // namespace

RuleSet code_rules(std::vector<int> numbers) {
  return [numbers = std::move(numbers)](const Folder& lj, const Schema& units) {
    const std::vector<CodeRule> rules = numbered_rules();
    std::vector<UnitCheck> checks;
    // Number 1 is index 0. at() throws for 0 or 20, but only when the set is bound, not when
    // code_rules is called.
    for (const int number : numbers) checks.push_back(check_of(rules.at(number - 1), lj, units));
    return check_of(std::move(checks));
  };
}

RuleSet all_code_rules() {
  // The count comes from the list itself, so a rule that is added there is included without a
  // change here.
  std::vector<int> numbers(numbered_rules().size());
  std::iota(numbers.begin(), numbers.end(), 1);
  return code_rules(std::move(numbers));
}

}  // namespace vemo
