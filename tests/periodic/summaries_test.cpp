/*
 * Checks the periodic summary commands by comparing their results with sums taken directly from
 * the sample units, and checks the refusals when a unit fails a rule. The runs within a test share
 * one fixture, so a later command sees the tables that an earlier one left.
 */
#include "periodic/commands.h"
#include "support/plain_sums.h"

namespace vemo {
namespace {

using PeriodicSummaries = OfficeTest;

constexpr std::string_view kFigures =
    "w52 w01 w69 w05 w06 w07 w08 w09 w10 w11 w12 w13 w18 w19 w66 w67 w68";

TEST_F(PeriodicSummaries, TheMenuSummaryHoldsThePlainSumsAndRefusesPrivateUnits) {
  const std::vector<Values> units = fill_with_sample(*this, "ld/vemod", false);
  add("ld/hbt13a", {{{"w52", "7"}}});
  d32p(context);
  add("ld/vemod", {unit("A00000001", {{"b06", "172"}})});
  d32p(context);

  // The list of units was taken before the unit with b06 172 was added, so the sums match only if
  // the refused second run left the first result alone.
  expect_plain_sums(*this, units, {kFigures});
  EXPECT_THAT(rows("ld/hbt13a", "w52"), ElementsAre("7"));
  EXPECT_THAT(ui.messages,
              ElementsAre("QAN202-2表定报汇总完毕,按任意键返回!",
                          "法人表或者QAN202-2定年报检查有差错, 不能汇总，请按任意键返回！"));
}

TEST_F(PeriodicSummaries, EachVariantHoldsThePlainSumsOfItsUnits) {
  std::vector<Values> units = fill_with_sample(*this, "ld/vemod", true);
  d32p4(context);
  expect_plain_sums(*this, units, {kFigures, {10, 13}});
  EXPECT_FALSE(Table(lj, "ld/hbt13a").schema().find("w02"));
  EXPECT_TRUE(lj.has("ld/私营.xls"));

  d32p1(context);
  expect_plain_sums(*this, units, {kFigures, {10, 13}});
  EXPECT_TRUE(Table(lj, "ld/hbt13a").schema().find("w02"));

  d32p3(context);
  // The variants narrow step by step: d32p4 and d32p1 sum all the units, d32p3 leaves out axe 99,
  // and d32p2 takes axe 98 alone.
  std::erase_if(units, [](const Values& unit) { return unit.at("axe") == "99"; });
  expect_plain_sums(*this, units, {kFigures});

  d32p2(context);
  std::erase_if(units, [](const Values& unit) { return unit.at("axe") != "98"; });
  expect_plain_sums(*this, units, {kFigures});
}

TEST_F(PeriodicSummaries, OnlyTheSubsetChecksMindTheHoldingOfAUnitThatIsNoEnterprise) {
  // Zero in the second unit and blank in the third both count as b19 not filled in, so only the
  // first unit is reported, once for each of two rules.
  fill("ld/vemod", {unit("A00000001", {{"b80", "3"}, {"b06", "120"}}),
                    unit("A00000002", {{"b80", "3"}, {"b19", "0"}}),
                    unit("A00000003", {{"b80", "9"}, {"b19", ""}})});
  d32p3(context);
  EXPECT_THAT(rows("ld/cwc", "b01 cwyl z y"),
              ElementsAre("A00000001|非企业单位国有控股不填或填零|机关事业非营利及其他|1",
                          "A00000001|集体单位不应是国有控股|集体单位|1"));
  EXPECT_THAT(ui.messages,
              ElementsAre("法人表或者QAN202-2表定报检查有差错, 不能汇总，请按任意键返回！"));
  d32p1(context);
  EXPECT_THAT(rows("ld/cwc", "cwyl"), ElementsAre("集体单位不应是国有控股"));
}

TEST_F(PeriodicSummaries, ThePrintHasMonthlyAveragesAndStopsWithoutAPeriod) {
  add("ld/hbt3a", {{{"w52", "1"}, {"w12", "300"}, {"w08", "50"}, {"w13", "1"}}});
  set_period("2017", 0);
  ui.act(0).act(0);
  dyhz104d(context);
  ui.drop_script();
  EXPECT_THAT(ui.messages, ElementsAre("    定报日期没有设定，请做<参数设置>！"));
  EXPECT_THAT(rows("ld/dy104", "w52"), IsEmpty());

  set_period("2017", 3);
  ui.act(0);
  dyhz104d(context);
  // 300 * 1000 / 50 = 6000 for the whole period, and divided by its three months that gives 2000.
  EXPECT_THAT(rows("ld/dy104", "w101 w102"), ElementsAre("2000|0"));
  EXPECT_THAT(ui.reports.at(0).text, AllOf(HasSubstr("2017年1-3月"), HasSubstr("月平均工资")));
}

}  // namespace
}  // namespace vemo
