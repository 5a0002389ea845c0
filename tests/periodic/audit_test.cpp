/*
 * Checks the audits of the periodic units. The rule audits write their findings to ld/cwc, while
 * `d212` weighs figures against thresholds kept in ld/ldcs and writes doubts with their evidence
 * to ld/cwc2. An audit replaces the findings of the one before, so a test can run several in a
 * row.
 */
#include "common/unit_table.h"
#include "periodic/commands.h"
#include "sample_units.h"
#include "support/office.h"

namespace vemo {
namespace {

using PeriodicAudits = OfficeTest;

TEST_F(PeriodicAudits, EachAuditAppliesItsOwnRulesInItsOwnOrder) {
  // One unit breaks all four rules: its code has a space in it, its name is empty, and its wages
  // of 5 have neither persons nor parts that add up to them.
  add(kPeriodicUnits, {unit("1234 6789", {{"b02", ""}, {"w12", "5"}})});
  const std::string code = "企业单位代码不应空";
  const std::string name = "单位详细名称未填或不足";
  const std::string wage = "*从业工资>0,从业平均人数=0";
  const std::string balance = "从业人员工资总额(12)应等于13+18+19";
  const std::pair<void (*)(Context&), Lines> cases[] = {{d20, {code, name}},
                                                        {d201, {code}},
                                                        {d21, {balance, wage}},
                                                        {d21a, {code, name, wage, balance}}};
  for (const auto& [audit, findings] : cases) {
    audit(context);
    EXPECT_EQ(rows("ld/cwc", "cwyl"), findings);
    EXPECT_EQ(ui.reports.back().layout, "ld/shd.toml");
  }
}

TEST_F(PeriodicAudits, SoundUnitsPassTheInstalledRules) {
  write_sample_units(lj, kPeriodicUnits, Table(lj, kPeriodicUnits).schema(), {.months = 3});
  d21a(context);
  EXPECT_THAT(rows("ld/cwc", "cwyl"), IsEmpty());
}

// Averages are wages * 1000 / persons / 3 months, and a value on the bound is a doubt: 60 for 10
// persons gives 2000, while 61 gives 2033 and passes. Only the evidence is rounded, as in 5000 / 3
// / 3 = 555.6, shown as 556. The headcount bounds work on plain figures: 151 is a doubt against
// 100 persons, whose 150% is 150.
TEST_F(PeriodicAudits, EachDoubtHasItsBoundAndItsEvidence) {
  const std::pair<Values, Lines> cases[] = {
      {{{"w01", "10"}, {"w08", "10"}, {"w12", "61"}}, {}},
      {{{"w01", "10"}, {"w08", "10"}, {"w12", "60"}},
       {"2000<从业人员月平均工资< 20000|    2000|    2000"}},
      {{{"w05", "10"}, {"w09", "10"}, {"w13", "600"}},
       {"2000<在岗职工月平均工资< 20000|   20000|   20000"}},
      // 2000.33 yuan would be a doubt if it were rounded first.
      {{{"w10", "1000"}, {"w18", "6001"}}, {}},
      {{{"w06", "1"}, {"w11", "1"}},
       {"*期末劳务派遣人员>0,平均人数=0|       1|       0",
        "2000<其他从业月平均工资< 20000|       0|    2000",
        "*其他从业平均人数>0,报酬=0|       1|       0"}},
      {{{"w07", "1"}, {"w10", "3"}, {"w18", "5"}, {"w66", "2"}},
       {"*其他从业人数>0,平均人数=0|       1|       0",
        "2000<劳务派遣月平均工资< 20000|     556|    2000",
        "*期末离岗职工>0,期末平均=0|       2|       0"}},
      {{{"w01", "99"}, {"w05", "1"}},
       {"*期末从业>0,平均人数=0|      99|       0", "*期末在岗职工>0,平均人数=0|       1|       0",
        "*从业平均人数<期末从业50%|       0|      99",
        "*在岗平均人数<期末在岗职工50%|       0|       1"}},
      {{{"w01", "100"}, {"w08", "151"}, {"w12", "2000"}, {"w09", "1"}, {"w13", "9"}},
       {"*从业人数>=100,外省户籍=0|     100|       0",
        "*从业平均人数>期末从业150%|     151|     100",
        "*在岗平均人数>期末在岗职工150%|       1|       0"}},
      {{{"w67", "1"}, {"w68", "9"}}, {"离岗职工生活费月均<3000|    3000|    3000"}},
      {{{"w67", "1"}, {"w10", "-1"}}, {"*离岗平均人数>0,离岗生活费=0|       1|       0"}},
  };
  set_period("2017", 3);
  for (const auto& [figures, doubts] : cases) {
    fill(kPeriodicUnits, {unit("A00000001", figures)});
    d212(context);
    EXPECT_EQ(rows("ld/cwc2", "cwyl z y"), doubts);
  }
}

TEST_F(PeriodicAudits, ThresholdsAreKeptEvenIfThePeriodIsUnsetAndAreShownWhole) {
  add(kPeriodicUnits, {unit("A00000001", {{"w10", "1"}, {"w18", "9"}})});
  add("ld/cwc2", {{{"cwyl", "旧"}}});
  set_period("2017", 0);
  // cs10 is left out of the answers and keeps its 10, which shows that only the fields filled in
  // are changed.
  ui.fill({{"cs8", "12000"}, {"cs9", "-1"}, {"cs11", "5"}});
  d212(context);
  EXPECT_THAT(ui.said, Contains("    定报日期没有设定，请做<参数设置>"));
  EXPECT_THAT(rows("ld/ldcs", "cs8 cs9 cs10 cs11"), ElementsAre("12000|-1|10|5"));
  // The run stops at the unset period before it touches the doubts, so the old row is still there.
  EXPECT_THAT(rows("ld/cwc2", "cwyl"), ElementsAre("旧"));

  set_period("2017", 3);
  d212(context);
  // No answers are queued this time, so the kept thresholds apply. The average 9 * 1000 / 1 / 3 =
  // 3000 lies outside both bounds, below 12000 and above -1, and the lower bound is the one given
  // as evidence.
  EXPECT_THAT(rows("ld/cwc2", "cwyl y"), ElementsAre("12000<劳务派遣月平均工资<    -1|   12000"));

  // Without its row of thresholds the audit fails with an error that names the table.
  fill("ld/ldcs", {});
  EXPECT_THAT(error_of([&] { d212(context); }), HasSubstr("ld/ldcs.dbf"));
}

}  // namespace
}  // namespace vemo
