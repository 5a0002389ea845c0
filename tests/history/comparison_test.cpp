/*
 * Fills tables of units, runs a comparison on them and reads back what it left. Units with the
 * same code in both tables are joined into ld/vemobj, figures that differ too much become rows of
 * ld/cwc2, and units without a partner go to ld/lkd1. The period that is set decides which history
 * table a periodic comparison reads; refusals arrive as messages of the scripted ui.
 */
#include "common/unit_table.h"
#include "history/commands.h"
#include "support/office.h"

namespace vemo {
namespace {

class Comparisons : public OfficeTest {
 protected:
  struct Case {
    Values current;
    Values compared;
    Lines doubts;
  };

  /// Runs `audit` on one unit for each case.
  void expect_doubts(void (*audit)(Context&), std::string_view current, std::string_view compared,
                     const std::vector<Case>& cases) {
    // `fill` replaces what the case before left, so the audit sees one unit on either side, paired
    // by the shared code.
    for (const Case& one : cases) {
      fill(current, {unit("A00000001", one.current)});
      fill(compared, {unit("A00000001", one.compared)});
      audit(context);
      EXPECT_EQ(rows("ld/cwc2", "cwyl z y"), one.doubts);
    }
  }

  // The average wage is w12 * 1000 / w08, so with w08 at 1000 it equals `wages` and a case can
  // state it directly.
  static Values staff(int persons, int wages) {
    return {{"w01", std::to_string(persons)}, {"w08", "1000"}, {"w12", std::to_string(wages)}};
  }

  std::string joined_fields() const {
    const Table joined(lj, "ld/vemobj");
    std::string names;
    for (const Field& field : joined.schema().fields()) names += field.name + " ";
    return names;
  }
};

// A swing exactly on the bound passes: 60 against 40 is +50%, 30 against 60 is -50%. The wage
// bound narrows with the headcount: 5500 against 4000 is +37.5%, which passes at 199 persons but
// not at 200, where 35% holds; 5400 is just +35% and passes at 499. Without persons, 9000 against
// 1000 passes.
TEST_F(Comparisons, HeadcountsAndBandedWagesSwingOnlyBeyondTheirBounds) {
  const std::string medium = "*200-499人的企业,从业平均工资同比波动>35%|    5500|    4000";
  expect_doubts(
      compare_annual_prev_year, kAnnualUnits, "ld/vemo15b",
      {
          {{{"w01", "51"}}, {}, {"*从业人数2016年与2015年比波动>50%|      51|       0"}},
          {{{"w01", "50"}, {"w05", "60"}, {"w06", "30"}}, {{"w05", "40"}, {"w06", "60"}}, {}},
          {{{"w06", "29"}, {"w07", "31"}},
           {{"w06", "60"}},
           {"*劳务派遣人员2016年与2015年比波动>50%|      29|      60",
            "*其他从业人员2016年与2015年比波动>50%|      31|       0"}},
          {staff(199, 5500), staff(199, 4000), {}},
          {staff(199, 1999),
           staff(199, 4000),
           {"*1-199人的企业,从业平均工资同比波动>50%|    1999|    4000"}},
          {staff(200, 5500), staff(200, 4000), {medium}},
          {staff(499, 5400), staff(499, 4000), {}},
          {staff(500, 3199),
           staff(500, 4000),
           {"*500人以上的企业,从业平均工资同比波动>20%|    3199|    4000"}},
          {staff(0, 9000), staff(0, 1000), {}},
          {staff(7, 1),
           staff(7, 1),
           {"*从业人员及工资总额相关指标与去年同期一样|       7|       7"}},
      });
}

TEST_F(Comparisons, TheYearIsSetAgainstThreeQuartersUndivided) {
  // Equal totals pass because neither is divided by its months: 900 / 12 = 75 would fall below 900
  // / 9 = 100.
  expect_doubts(compare_annual_q3, kAnnualUnits, "ld/vemod1609b",
                {{staff(1, 900), staff(2, 900), {}},
                 {staff(1, 899),
                  staff(1, 900),
                  {"*2016年年度从业人员工资总额小于前3季度总额|     899|     900",
                   "*2016年年度从业人员平均工资小于前3季度|     899|     900"}}});
  EXPECT_THAT(joined_fields(), HasSubstr("b0011 w01_a w02 w03 w69_a w05_a "));
  EXPECT_THAT(joined_fields(), HasSubstr(" w13_a w14 w15 w16 w17 w18_a "));
  EXPECT_THAT(joined_fields(), HasSubstr(" w68_a w96 w01_b w69_b "));
}

TEST_F(Comparisons, PeriodicAveragesAreMonthlyAndRoundedBeforeTheyAreCompared) {
  set_period("2017", 6);
  // Six months stand against twelve: 9002 / 6 rounds to 1500, exactly 50% above 12000 / 12 = 1000,
  // and passes; 9003 / 6 = 1500.5 rounds to 1501 and does not. With 30 persons even 10000 against
  // 1000 passes.
  expect_doubts(compare_periodic_annual, kPeriodicUnits, "ld/vemo16b",
                {{staff(30, 60000), staff(30, 12000), {}},
                 {staff(31, 9002), staff(31, 12000), {}},
                 {staff(31, 9003),
                  staff(31, 12000),
                  {"*从业人员月平均工资与去年全年比波动>50%|    1501|    1000"}}});
  // The evidence is per month, 24000 / 6 and 27000 / 3, but a lower monthly average alone is no
  // doubt: 30000 gives 5000 against 9000 and passes.
  expect_doubts(compare_periodic_prev_period, kPeriodicUnits, "ld/vemod1703b",
                {{staff(9, 30000), staff(9, 27000), {}},
                 {staff(9, 24000),
                  staff(9, 27000),
                  {"*从业人员工资总额小于上期总额|   24000|   27000",
                   "*从业人员累计平均工资小于上期|    4000|    9000"}}});
  EXPECT_THAT(joined_fields(), HasSubstr(" w68_b w96 wa1 wa2 wa3 wa4 wb1 wb2 wb3 wb4 "));
  EXPECT_EQ(Table(lj, "ld/vemobj").field("wb4").width, 8U);
}

TEST_F(Comparisons, TheMonthPicksTheHistoryTableAndAnEmptyTableIsRefused) {
  const std::string no_previous = "本定报日期无可比上期历史数据, 请按任意键返回！";
  const std::string no_same = "本定报日期无可比同期历史数据, 请按任意键返回！";
  const std::string no_period = "    定报日期没有设定，请做<参数设置>！";
  const auto none = [](const std::string& period) {
    return "无" + period + "月份历史数据,请导入历史数据, 请按任意键返回！";
  };
  const std::pair<int, Lines> cases[] = {
      {0, {no_period, no_period}},
      {3, {no_previous, none("2016年3")}},
      {4, {none("2017年3"), no_same}},
      {6, {none("2017年3"), "无本期定报数据, 请合并或导入年报数据,按任意键返回！"}},
      {9, {none("2017年6"), none("2016年9")}},
      {10, {no_previous, no_same}},
  };
  // With this table filled, June gets past the check of its history and is refused for the empty
  // current table instead.
  add("ld/vemod1606b", {unit("A00000001")});
  for (const auto& [month, refusals] : cases) {
    set_period("2017", month);
    ui.messages.clear();
    compare_periodic_prev_period(context);
    compare_periodic_prev_year(context);
    EXPECT_EQ(ui.messages, refusals);
  }
  EXPECT_THAT(rows("ld/vemod1606b", "w52"), ElementsAre("1"));
  EXPECT_FALSE(lj.has("ld/vemobj.dbf"));

  lj.remove("ld/vemo15b.dbf");
  EXPECT_THAT(error_of([&] { compare_annual_prev_year(context); }), HasSubstr("ld/vemo15b.dbf"));
}

TEST_F(Comparisons, EveryPairIsJoinedTheRestIsListedAndAnAbsurdAverageIsADoubt) {
  const Values absurd = {{"b02", "今名"}, {"w01", "1"}, {"w08", "1"}, {"w12", "123456789"}};
  add(kAnnualUnits, {unit("NEW", staff(1, 24)), unit("BOTH", absurd)});
  add("ld/vemo15b", {unit("BOTH", staff(1, 7)), unit("OLD", staff(1, 36)), unit("BOTH")});
  compare_annual_prev_year(context);

  // The code stands twice in the older table, so it gives two pairs. The average is 123456789 *
  // 1000 / 1; the older unit without figures gets 0 rather than a failed division.
  EXPECT_THAT(rows("ld/vemobj", "b01 b02 wa1 wb1"),
              ElementsAre("BOTH|今名|123456789000|7", "BOTH|今名|123456789000|0"));
  EXPECT_THAT(rows("ld/cwc2", "z"), ElementsAre("123456789000", "123456789000"));
  // A unit left over from either table shows its average in wa1, and each is listed twice.
  EXPECT_THAT(rows("ld/lkd1", "b01 wa1"), ElementsAre("NEW|24", "NEW|24", "OLD|36", "OLD|36"));
  EXPECT_EQ(ui.screens.back()[3], "          审核结束，共发现   2个疑问!");
  ASSERT_EQ(ui.reports.size(), 2U);
  EXPECT_EQ(ui.reports[0].layout, "ld/lk27.toml");
  EXPECT_EQ(ui.reports[1].layout, "ld/shls.toml");

  fill(kAnnualUnits, {unit("NEW")});
  compare_annual_prev_year(context);
  EXPECT_EQ(ui.screens.back()[3], "          审核结束，没有发现需要确认的疑问!");
  EXPECT_EQ(ui.reports.size(), 3U);
}

}  // namespace
}  // namespace vemo
