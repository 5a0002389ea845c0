/*
 * Runs the audit commands on a few made-up units and compares what they write with the expected
 * rows. A test fills the units and, where it needs its own, the rule table, calls the command,
 * then reads the errors from ld/cwc or the doubts from ld/cwc2. The rows come back as the named
 * fields joined by a bar, so the order of the findings is tested along with their figures.
 * Messages, windows, screens and reports are read from `ui`.
 */
#include "annual/commands.h"
#include "common/unit_table.h"
#include "sample_units.h"
#include "support/office.h"
#include "table/table_editor.h"

namespace vemo {
namespace {

using Audits = OfficeTest;

// The first case is the plain unit() without a finding, so what the others report comes from the
// fields they override. The code ih breaks two rules and is listed twice, while Ih3456789 passes.
// For b06 142 the figure 1 is the b19 that unit() gives by itself.
TEST_F(Audits, EachCodeRuleReportsItsOwnFault) {
  const std::pair<Values, Lines> cases[] = {
      {{}, {}},
      {{{"b01", "1234 6789"}}, {"企业单位代码不应空|企业代码|1234 6789"}},
      {{{"b02", "厂"}}, {"单位详细名称未填或不足|单位名称|厂"}},
      {{{"b02", "工厂"}, {"b01", "Ih3456789"}}, {}},
      {{{"b001", "999999"}}, {"统计管理单位代码填报范围不对|管理代码|999999"}},
      {{{"b01", "ih"}},
       {"企业单位代码不应空|企业代码|ih", "企业单位代码前两位不能为IH|企业代码|ih"}},
      {{{"b07", "131"}}, {"行业代码2011填报范围不对|行业代码|131"}},
      {{{"addr", "路1"}}, {"单位详细地址未填或不足|单位地址|路1"}},
      {{{"b052", "99999"}}, {"所在地代码填报范围不对|所在地码|99999"}},
      {{{"b85", ""}}, {"注册地代码填报范围不对|注册地码|"}},
      {{{"b06", "111"}}, {"登记注册类型填报范围不对|经济类型|111"}},
      {{{"b06", "174"}}, {"私营企业不在填报范围|经济类型|174"}},
      {{{"b06", "159"}, {"b19", ""}}, {"企业控股情况未填报|控股情况|"}},
      {{{"b19", "2"}}, {"国有企业应是国有控股|国有企业|2"}},
      {{{"b06", "142"}}, {"集体单位不应是国有控股|集体单位|1"}},
      {{{"b06", "141"}, {"b19", "3"}}, {"国有联营应是国有控股|国有联营|3"}},
      {{{"b06", "151"}, {"b19", "3"}}, {"国有独资企业应是国有控股|国有独资|3"}},
      {{{"b08", "30"}}, {"隶属关系填报范围不对|隶属关系|30"}},
      {{{"b12", "6"}}, {"营业状态填报范围不对|营业状态|6"}},
      {{{"b80", "5"}}, {"执行会计制度类别填报范围不对|单位类别|5"}},
      {{{"b211", "50"}}, {"机构类型填报范围不对|机构类型|50"}},
  };
  add("ld/b07", {{{"b07", "131"}}});  // Listed, but it does not fill the unit's field.
  for (const auto& [fault, findings] : cases) {
    fill(kAnnualUnits, {unit("123456789", fault)});
    m20(context);
    EXPECT_EQ(rows("ld/cwc", "cwyl z y"), findings);
  }
}

TEST_F(Audits, TheReducedAuditLeavesOutNamesAddressesAndPrivateUnits) {
  add(kAnnualUnits, {unit("IH3456789", {{"b02", ""}, {"b06", "171"}, {"b85", ""}, {"b12", ""}})});
  m201(context);
  // m20 reports an empty b85 in the test above, so its absence here shows that m201 leaves that
  // rule out.
  EXPECT_THAT(rows("ld/cwc", "cwyl"), ElementsAre("营业状态填报范围不对"));
}

TEST_F(Audits, AnErrorAuditPacksCountsEmptiesTheSummariesAndPreviewsInOfficeOrder) {
  add(kAnnualUnits, {unit("A00000001", {{"b001", "020000"}, {"b08", ""}, {"b12", ""}}),
                     unit("A00000002", {{"b08", ""}}), unit("A00000003", {{"w52", "3"}}),
                     unit("A00000004", {{"b12", ""}})});
  mark_deleted(kAnnualUnits, 2);
  for (const char* table : {"ld/hbt3a", "ld/hbt12a", "ld/hbt13a", "ld/ghbt3a"}) add(table, {{}});

  m20(context);

  // w52 of A00000001 goes from 0 to 1 although the unit has two findings, and A00000003, which has
  // none, keeps its 3.
  EXPECT_THAT(rows(kAnnualUnits, "b01 w52"),
              ElementsAre("A00000001|1", "A00000003|3", "A00000004|1"));
  EXPECT_THAT(rows("ld/hbt3a", "b11"), IsEmpty());
  EXPECT_THAT(rows("ld/hbt12a", "b11"), IsEmpty());
  // These two tables keep the one record that each was given; m20 empties only the other two.
  EXPECT_EQ(rows("ld/hbt13a", "b11").size() + rows("ld/ghbt3a", "b11").size(), 2U);
  EXPECT_EQ(ui.screens.back()[1], "          正在检查第         3个单位,请稍等!");
  EXPECT_EQ(ui.screens.back()[3], "          审核结束，平衡关系检查共发现   3条错误!");
  ASSERT_EQ(ui.reports.size(), 1U);
  const ReportData& shown = ui.reports[0].data;
  // A00000004 comes first, against both code and record order, because the b001 of A00000001 is
  // 020000.
  EXPECT_THAT(rows_of(shown.table, shown.records, "b01 z"),
              ElementsAre("A00000004|营业状态", "A00000001|隶属关系", "A00000001|营业状态"));
}

TEST_F(Audits, WithoutUnitsTheResultStandsInTheMainWindowAndNothingIsPreviewed) {
  add("ld/cwc", {{{"cwyl", "旧的"}}});
  m21(context);
  // The old finding goes even though there is no unit to audit.
  EXPECT_THAT(rows("ld/cwc", "cwyl"), IsEmpty());
  EXPECT_THAT(ui.windows, IsEmpty());
  EXPECT_THAT(ui.said, ElementsAre("审核结束，平衡关系没有发现错误! 按任意键返回!"));
  EXPECT_THAT(ui.reports, IsEmpty());
}

TEST_F(Audits, BalanceRulesComeInTableOrderBeforeTheWageRules) {
  fill("ld/shdmy", {{{"cwyl", "w01<>w05+w06"}, {"cwsm", "甲"}},
                    {{"cwyl", "w01>w12/w08"}, {"cwsm", "除以零"}},
                    {{"cwyl", "w01>=-w05/2"}, {"cwsm", "乙"}}});
  add(kAnnualUnits,
      {unit("A00000001",
            {{"w01", "4"}, {"w05", "5"}, {"w12", "1234567890"}, {"w68", "7"}, {"w81", "9"}})});
  m21y(context);
  // The first rule finds 4 against 5 + 0. The second divides by a w08 of 0 and gives no finding.
  // The third holds, as 4 >= -2.5, and lists that figure rounded away from zero as -3. The ten
  // digits of w12 are listed uncut, though figures are otherwise padded to eight columns.
  EXPECT_THAT(rows("ld/cwc", "cwyl z y"),
              ElementsAre("甲|       4|       5", "乙|       4|      -3",
                          "*从业工资>0,从业平均人数=0|1234567890|       0",
                          "*中层管理人员工资>0,平均人数=0|       9|       0",
                          "*离岗生活费>0,离岗平均人数=0|       7|       0"));
}

TEST_F(Audits, ARuleThatCannotBeEvaluatedStopsTheAuditBeforeAnythingChanges) {
  add(kAnnualUnits, {unit("A00000001")});
  add("ld/hbt3a", {{}});
  add("ld/cwc", {{{"cwyl", "旧的"}}});
  // Each text stands behind a rule that can be evaluated, so the command has to check the whole
  // rule table before it changes anything. The checks after the loop find the unit, the old
  // finding and the summary record as they were.
  for (const std::string text :
       {"", "w01#", "w01#w99", "w01+w05", "b06='110'", "w01>0 and w02>0"}) {
    fill("ld/shdm", {{{"cwyl", "w01<0"}}, {{"cwyl", text}}});
    EXPECT_THAT(error_of([&] { m21(context); }),
                HasSubstr("ld/shdm.dbf第2行的审核条件“" + text + "”"));
  }
  EXPECT_THAT(rows(kAnnualUnits, "w52"), ElementsAre("0"));
  EXPECT_THAT(rows("ld/cwc", "cwyl"), ElementsAre("旧的"));
  EXPECT_EQ(rows("ld/hbt3a", "b11").size(), 1U);
}

TEST_F(Audits, AMessageThatIsCutWithinACharacterIsListedAsItStands) {
  // 0xD3 begins a two-byte GBK character whose second byte is absent. The message is compared by
  // bytes, so a replaced or dropped byte would show.
  const GbkView cut = GbkView::of_bytes("w01\xD3");
  fill("ld/shdm", {{{"cwyl", "w01=0"}}});
  TableEditor rules(lj, "ld/shdm");
  rules.set(1, rules.table().field("cwsm"), cut);
  add(kAnnualUnits, {unit("A00000001")});
  m21(context);
  const Table errors(lj, "ld/cwc");
  EXPECT_EQ(errors.first_record().text(errors.field("cwyl")).bytes(), cut.bytes());
}

TEST_F(Audits, TheInstalledRulesTestABreakdownOnlyWhereItIsReported) {
  const Values figures = {{"w01", "10"}, {"w05", "10"}};
  Values partly = figures;
  partly.insert({{"w87", "4"}, {"w72", "9"}});
  add(kAnnualUnits, {unit("A00000001", figures), unit("A00000002", partly)});
  m21y(context);
  // A00000001 has neither w87 nor w72 and draws no finding, although 0 differs from its 10 just as
  // 4 and 9 do.
  EXPECT_THAT(rows("ld/cwc", "b01 z y"),
              ElementsAre("A00000002|      10|       4", "A00000002|      10|       9"));
}

TEST_F(Audits, TheSampleUnitsPassEveryErrorAudit) {
  write_sample_units(lj, kAnnualUnits, Table(lj, kAnnualUnits).schema(), {.count = 1000});
  for (const auto audit : {m21, m21y, m21a, m211}) {
    audit(context);
    EXPECT_THAT(rows("ld/cwc", "b01 cwyl z y"), IsEmpty());
  }
}

TEST_F(Audits, TheSheetAuditWantsTheSheetEnteredAndBalanced) {
  add(kAnnualUnits, {unit("A00000001", {{"r08", "6"}}),
                     unit("A00000002", {{"gzw", "1"}, {"r08", "6"}, {"r19", "1"}, {"r23", "1"}})});
  add("ld/hbt3a", {{}});
  add("ld/ghbt3a", {{}});
  m211(context);
  // Without gzw the first unit gets only the finding that its sheet is not entered; its r08 of 6
  // is not tested.
  EXPECT_THAT(
      rows("ld/cwc", "b01 cwyl z y"),
      ElementsAre("A00000001|附表数据未录入||", "A00000002|附表07应大于等于08|       0|       6",
                  "A00000002|102表30应大于附表19|       0|       1"));
  // The reverse of m20: here ld/ghbt3a is emptied and ld/hbt3a kept.
  EXPECT_THAT(rows("ld/ghbt3a", "b11"), IsEmpty());
  EXPECT_EQ(rows("ld/hbt3a", "b11").size(), 1U);
  EXPECT_THAT(ui.said, Contains("审核结束，共发现   3条错误!"));
  EXPECT_EQ(ui.reports.at(0).layout, "ld/sh1.toml");
}

TEST_F(Audits, PlausibilityBoundsAreStrictAndTestedOnTheExactQuotient) {
  const auto staff = [](const char* end, const char* average, const char* wages) {
    return Values{{"w01", end}, {"w02", "1"}, {"w69", "1"}, {"w08", average}, {"w12", wages}};
  };
  // The yearly wage is w12 / w08 * 1000. 130 / 5 gives exactly 26000 and 3000 / 15 exactly 200000,
  // and neither is a doubt. 77999 / 3000 gives about 25999.67, listed as 26000 yet still below the
  // bound, so the comparison must come before the rounding. With an average staff of 0 there is no
  // wage doubt at all.
  const std::pair<Values, Lines> cases[] = {
      {staff("10", "5", "130"), {}},
      {staff("10", "15", "3000"), {}},
      {staff("3000", "3000", "77999"), {"*从业人员年均工资一般>26000|   26000|   26000"}},
      {staff("10", "16", "3201"),
       {"*从业人员年均工资一般<200000|  200063|  200000",
        "*年平均>年末全部从业150%|      16|      10"}},
      {staff("4", "0", "100"),
       {"*年末从业>0,年平均人数=0|       4|       0", "*年平均<年末全部从业50%|       0|       4"}},
      {{{"b06", "330"}}, {"*外商独资单位,其他从业应不为0|330|       0"}},
      {{{"w67", "1"}}, {"*离岗平均人数>0,离岗生活费=0|       1|       0"}},
  };
  for (const auto& [figures, doubts] : cases) {
    fill(kAnnualUnits, {unit("A00000001", figures)});
    m212(context);
    EXPECT_EQ(rows("ld/cwc2", "cwyl z y"), doubts);
  }
}

TEST_F(Audits, TheDoubtsOfForm102_1AddTheOccupationsAndLeaveDeletedRecordsIn) {
  add(kAnnualUnits, {unit("A00000001", {{"w01", "50"},
                                        {"w08", "50"},
                                        {"w12", "5000"},
                                        {"w71", "1"},
                                        {"w76", "1"},
                                        {"w81", "501"},
                                        {"w78", "2"}})});
  mark_deleted(kAnnualUnits, 1);
  m212y(context);
  // The w78 of 2 alone brings three doubts: on the year-end number, on the missing pay and on the
  // yearly wage. A w81 of 501 for one person makes 501000, above 500000.
  EXPECT_THAT(rows("ld/cwc2", "cwyl"),
              ElementsAre("*从业人数>=5,其中女性应>0", "*从业人数>=30,外省户籍应>0",
                          "*从业人数大于50,中层管理人员应>1", "*年平均>年末办事人员150%",
                          "办事人员平均人数>0,报酬=0", "*中层管理人员年均工资一般<500000",
                          "*办事人员年均工资一般>26000"));
  EXPECT_THAT(ui.said, Contains("确认审核结束，共发现   7个疑问!"));
  // mark_deleted() counts records from 1, this index from 0. The record was audited and is still
  // there, whereas m20 packs it away.
  EXPECT_TRUE(Table(lj, kAnnualUnits)[0].deleted());
}

}  // namespace
}  // namespace vemo
