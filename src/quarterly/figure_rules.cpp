// The rules that test the figures of one data record against each other. Their texts name the lines
// of the paper form, their conditions the fields that hold those lines.

#include <fmt/core.h>

#include <string>
#include <utility>
#include <vector>

#include "quarterly/scans.h"
#include "quarterly/tables.h"
#include "table/condition.h"
#include "table/order.h"

namespace vemo {
namespace {

// One rule as text in the condition language. scan_figures parses `when`, `found` and `expected`
// against the data fields; `text` is for the reader and is not evaluated.
struct FigureRule {
  GbkView code;
  /// In the condition language: true for a record that is to be reported, and the evidence.
  std::string when;
  std::string found;
  std::string expected;
  std::string text;
};

using FigureRules = std::vector<FigureRule>;

// The condition states the breach, not the rule: for D13-01 it is "d1<d2", and a finding shows d1
// as found and d2 as expected.
FigureRule at_least(GbkView code, const std::string& line, const std::string& part,
                    std::string text) {
  return {code, line + "<" + part, line, part, std::move(text)};
}

// "#" means unequal. D13-02 becomes "d1#d3+d4+d6"; the sum has no brackets, so the addition must
// bind closer than the comparison.
FigureRule equals(GbkView code, const std::string& line, const std::string& parts,
                  std::string text) {
  return {code, line + "#" + parts, line, parts, std::move(text)};
}

/// While `line` is above 0, `other` must not be 0.
FigureRule needs(GbkView code, const std::string& line, const std::string& other,
                 std::string text) {
  // D13-14 becomes "d1>0 and d8=0". A negative `line` is not reported.
  return {code, fmt::format("{}>0 and {}=0", line, other), line, other, std::move(text)};
}

/// Makes the rules that depend on the user's thresholds or on the months covered.
class Tolerances {
 public:
  // Keeps a reference to the settings, which must outlive this object. `mom` becomes a divisor in
  // the wage formulas and must not be 0.
  Tolerances(const Table& settings, int mom) : settings_(settings), mom_(mom) {}

  /// Period-end and average headcount must not lie apart by more than both tolerances.
  FigureRule gap(GbkView code, const std::string& at_end, const std::string& average,
                 std::string_view subject, std::string_view only_if = "") const {
    // Puts the larger figure first, so that one condition covers a deviation in either direction.
    const std::string larger = fmt::format("iif({0}>{1},{0},{1})", at_end, average);
    const std::string smaller = fmt::format("iif({0}>{1},{1},{0})", at_end, average);
    // With cs10 at 20 and cs11 at 10, figures of 150 and 100 are reported: they differ by 50
    // persons and 50 percent. 115 and 100 pass, since 15 persons is within the first tolerance
    // although 15 percent exceeds the second. A smaller figure of 0 counts as beyond the
    // percentage. `only_if` is appended as it stands, so it must begin with " and ".
    return {code,
            fmt::format("{0}-{1}>{2} and ({1}=0 or {0}/{1}*100-100>{3}){4}", larger, smaller,
                        exact("cs10"), exact("cs11"), only_if),
            at_end, average,
            fmt::format("{}{:>4}人误差{:>4}％", subject, whole("cs10"), whole("cs11"))};
  }

  /// The monthly average wage must lie strictly between the two bounds.
  FigureRule band(GbkView code, std::string_view wages, std::string_view persons,
                  std::string_view middle) const {
    const std::string wage = monthly(wages, persons);
    return {
        code,
        fmt::format("{0}>0 and ({1}<={2} or {1}>={3})", persons, wage, exact("cs8"), exact("cs9")),
        wage, fmt::format("iif({0}<={1},{1},{2})", wage, exact("cs8"), exact("cs9")),
        fmt::format("{:>4}{}{:>5}", whole("cs8"), middle, whole("cs9"))};
  }

  /// The monthly average must stay below a fixed bound.
  FigureRule below(GbkView code, std::string_view wages, std::string_view persons, int bound,
                   std::string text) const {
    // Reaching the bound is already a breach: with a bound of 2500, wages of 750 for 100 persons
    // over 3 months give exactly 2500 and are reported.
    const std::string wage = monthly(wages, persons);
    return {code, fmt::format("{}>0 and {}>={}", persons, wage, bound), wage, std::to_string(bound),
            std::move(text)};
  }

 private:
  std::string monthly(std::string_view wages, std::string_view persons) const {
    // Wages of 900 for 100 persons over 3 months give 900*1000/3/100 = 3000.
    return fmt::format("{}*1000/({})/{}", wages, mom_, persons);
  }
  std::string exact(std::string_view name) const {
    // The brackets keep the threshold a single operand wherever it is pasted into a formula.
    return "(" + settings_.first_record().display(settings_.field(name)) + ")";
  }
  std::string whole(std::string_view name) const {
    return settings_.first_record().number(settings_.field(name)).str();
  }

  const Table& settings_;
  int mom_;
};

// These rules compare fields of one record and need no settings: a part must not exceed its whole,
// and a whole must equal its listed parts.
FigureRules row_balance_rules() {
  return {
      at_least("D13-01", "d1", "d2", "01>=04"),
      equals("D13-02", "d1", "d3+d4+d6", "01=05+06+07"),
      equals("D13-03", "d8", "d9+d10+d12", "08=09+10+11"),
      equals("D13-04", "d14", "d15+d16+d18", "12=13+18+19"),
      at_least("D13-05", "d1", "d27", "01>=41"),
      at_least("D13-06", "d1", "d28", "01>=42"),
      at_least("D13-07", "d1", "d30", "01>=47"),
      at_least("D13-08", "d4", "d5", "06>=60"),
      at_least("D13-09", "d6", "d7", "07>=61"),
      at_least("D13-10", "d10", "d11", "10>=62"),
      at_least("D13-11", "d12", "d13", "11>=63"),
      at_least("D13-12", "d16", "d17", "18>=64"),
      at_least("D13-13", "d18", "d19", "19>=65"),
      needs("D13-14", "d1", "d8", "01>0,08>0"),
  };
}

// The first eighteen rules run in three groups of six: a period-end headcount needs an average,
// wages need an average headcount, and an average headcount needs wages. An average without a
// period-end headcount is not reported by them. The later rules bring in the thresholds and the
// months.
FigureRules other_relations_rules(const Tolerances& tolerances) {
  return {
      needs("D15-01", "d1", "d8", "从业人员人数01不为0，平均08应≠0"),
      needs("D15-02", "d3", "d9", "在岗职工人数05不为0，平均09应≠0"),
      needs("D15-03", "d4", "d10", "劳务派遣人数06不为0，平均10应≠0"),
      needs("D15-04", "d5", "d11", "直接支付劳务60不为0，平均62应≠0"),
      needs("D15-05", "d6", "d12", "其他从业人员07不为0，平均11应≠0"),
      needs("D15-06", "d7", "d13", "港澳台外籍61不为0，平均63应≠0"),
      needs("D15-07", "d14", "d8", "从业人员工资12不为0，人数08应≠0"),
      needs("D15-08", "d15", "d9", "在岗职工工资13不为0，人数09应≠0"),
      needs("D15-09", "d16", "d10", "劳务派遣工资18不为0，人数10应≠0"),
      needs("D15-10", "d17", "d11", "直接支付劳务工资64不为0，62应≠0"),
      needs("D15-11", "d18", "d12", "其他从业工资19不为0，人数11应≠0"),
      needs("D15-12", "d19", "d13", "港澳台外籍工资65>0，人数63应≠0"),
      needs("D15-13", "d8", "d14", "从业人员平均08不为0，工资12应≠0"),
      needs("D15-14", "d9", "d15", "在岗职工平均9不为0，工资13应≠0"),
      needs("D15-15", "d10", "d16", "劳务派遣平均10不为0，工资18应≠0"),
      needs("D15-16", "d11", "d17", "直接支付劳务平均62不为0，64应≠0"),
      needs("D15-17", "d12", "d18", "其他从业平均11不为0，工资19应≠0"),
      needs("D15-18", "d13", "d19", "港澳台外籍平均63>0，工资65应≠0"),
      tolerances.gap("D15-19", "d1", "d8", "平均人数误差"),
      tolerances.gap("D15-20", "d3", "d9", "在岗职工人数", " and d9#0 and d10#0"),
      tolerances.band("D15-21", "d14", "d8", "<从业人员月平均工资<"),
      tolerances.band("D15-22", "d15", "d9", "<在岗职工月平均工资<"),
      tolerances.band("D15-23", "d16", "d10", "<劳务派遣月平均工资<"),
      tolerances.band("D15-24", "d18", "d12", "<其他从业月平均工资<"),
      tolerances.below("D15-25", "d26", "d25", 2500, "离岗职工生活费月均<2500"),
      needs("D15-26", "d24", "d25", "离岗职工人数66不为0，平均67应≠0"),
      needs("D15-27", "d26", "d25", "离岗职工工资68不为0，平均67应≠0"),
      needs("D15-28", "d25", "d26", "离岗职工平均67不为0，工资68应≠0"),
      // The offices know this rule under the code of the one before it.
      {"D15-28", "a4#'11' and (d27#0 or d28#0 or d29#0 or d30#0)", "0", "0",
       "非建筑业单位，41到47项应不填"},
  };
}

// Parses the rules once and applies them to the records in key order. One record can yield several
// findings, which come in the order of the rule list.
void scan_figures(const Folder& lj, const FigureRules& rules, Findings& findings) {
  struct ParsedRule {
    GbkView code;
    Condition when;
    Formula found;
    Formula expected;
    Gbk text;
  };
  const Table data(lj, kI202Data);
  const Schema& schema = data.schema();
  std::vector<ParsedRule> parsed;
  for (const FigureRule& rule : rules) {
    parsed.push_back({rule.code, Condition(to_gbk(rule.when), schema),
                      Formula(to_gbk(rule.found), schema), Formula(to_gbk(rule.expected), schema),
                      to_gbk(rule.text)});
  }

  const SubjectReader subject_of = SubjectReader::of_data(schema);
  for (const Record record : sorted(data, kI202DataKey)) {
    for (const ParsedRule& rule : parsed) {
      // Tested before the two values are computed. The wage formulas divide by the number of
      // persons, and their conditions have by then required it to be above 0.
      if (!rule.when.holds(record)) continue;
      findings.add(subject_of(record), rule.code, rule.text, rule.found.value(record).value(),
                   rule.expected.value(record).value());
    }
  }
}

}  // namespace

void scan_row_balance(const Folder& lj, Findings& findings) {
  scan_figures(lj, row_balance_rules(), findings);
}

void scan_other_relations(const Folder& lj, int mom, Findings& findings) {
  const Table settings(lj, kI202Settings);
  // The temporary Tolerances may go after this call, since the rules hold their finished texts.
  // The settings table stays alive until the scan ends.
  scan_figures(lj, other_relations_rules(Tolerances(settings, mom)), findings);
}

}  // namespace vemo
