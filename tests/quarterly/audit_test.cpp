/*
 * Runs the audits on small invented tables and compares the findings they leave in kI202Errors.
 * ld330 tests the code table, ld311 and ld312 compare the data with it, and ld313 to ld315 test
 * the figures themselves. Each test fills the tables and queues the answers of the simulated user
 * first, since a command runs to its end within the call. Then it reads back rows, whose fields
 * come joined by "|", and what the ui collected as messages, reports or spoken lines.
 */
#include "quarterly/commands.h"
#include "quarterly/invented_forms.h"
#include "quarterly/tables.h"

namespace vemo {
namespace {

using Way = Departure::Way;

// Adds a one-record run of ld315, which the tests of partner figures and of thresholds repeat for
// many cases.
class I202Audits : public OfficeTest {
 protected:
  /// What the other-relations audit finds in a first quarter's record with these figures.
  Lines relations_broken_by(const Values& figures, std::string_view fields) {
    set_period("2017", 3);
    // fill replaces what the table held, so a case does not see the record of the case before it.
    fill(kI202Data, {data_record("1A", "99", figures)});
    // ld315 first offers its thresholds for editing, so the answer that leaves them has to be
    // queued before the call.
    ui.leave(Way::kFinish);
    ld315(context);
    return rows(kI202Errors, fields);
  }
};

TEST_F(I202Audits, WithoutFindingsEachSaysSoAndOnlySomeEmptyTheSummary) {
  set_period("2017", 3);
  // Each audit with the number of rows it leaves in the two summary tables, which start with one
  // row: 1 means untouched, 0 means emptied.
  const std::pair<void (*)(Context&), std::size_t> summary_rows_left[] = {
      {ld330, 1}, {ld311, 0}, {ld312, 1}, {ld313, 0}, {ld314, 0}, {ld315, 1}};
  for (const auto& [audit, left] : summary_rows_left) {
    // One blank row per table makes it visible whether the audit empties it. The error table has
    // to end empty for all six.
    for (const auto table : {kI202Summary, kI202SummaryPrint, kI202Errors}) fill(table, {{}});
    audit(context);
    EXPECT_EQ(rows(kI202Summary, "a1").size(), left);
    EXPECT_EQ(rows(kI202SummaryPrint, "a1").size(), left);
    EXPECT_THAT(rows(kI202Errors, "a1"), IsEmpty());
  }
  EXPECT_THAT(ui.messages, testing::Each(HasSubstr("无差错, 请按任意键继续！")));
  // Each also holds for an empty list, so the count is what proves that every audit gave its
  // message.
  EXPECT_EQ(ui.messages.size(), 6U);
  EXPECT_THAT(ui.reports, IsEmpty());
}

TEST_F(I202Audits, TheCodeTableIsNormalisedAndThenTestedInCodeOrder) {
  // The rows are out of code order and 1A occurs twice. The composite 1A has one row of each
  // group, the total 1, a category from 2 to 6 and an industry from 7 to 26, so only its repeated
  // code is at fault.
  add(kI202Codes,
      {basic_form("6B", {{"a3", ""}, {"a4", ""}}), basic_form("1A", {{"a4", "09"}, {"b3", "1"}}),
       basic_form("2C", {{"a0", ""}}), composite_form("1A", {1, 6, 26})});
  ld330(context);

  // The table keeps its order while its fields are normalised. a2 becomes the first digit of the
  // code, a blank a0 becomes 2, "09" becomes " 9", and the fields of the other kind are cleared,
  // such as b3 of the basic 1A.
  EXPECT_THAT(rows(kI202Codes, "a1 a0 a2 a3 a4 b3"),
              ElementsAre("6B|1|6|| 0|0", "1A|1|1|2| 9|0", "2C|2|2|||0", "1A|2|1|||0"));
  EXPECT_THAT(
      rows(kI202Errors, "a3 a2 a4 a5"),
      ElementsAre("系统1A||D30-01|报表编号不得重复", "单位2C||D30-05|总计序号(0)＝１",
                  "单位2C||D30-06|综合表类别行数(0)≥１", "单位2C||D30-07|综合表行业行数(0)≥１",
                  "单位6B||D30-02|１≤报表编号第１位(6)≤５", "单位6B||D30-03|２≤类别序号( )≤６",
                  "单位6B||D30-04|７≤行业序号( 0)≤２６"));
  EXPECT_THAT(ui.messages, IsEmpty());
  EXPECT_EQ(ui.reports.at(0).layout, "lz/ldcc1.toml");
}

TEST_F(I202Audits, TheDataAreComparedWithWhatTheCodeTableCallsFor) {
  add(kI202Codes, {basic_form("4D", {{"a0", ""}}), composite_form("2B", {1, 2, 10}),
                   basic_form("1A"), basic_form("1A"), basic_form("3C")});
  // 2B has row 1 twice and an uncalled row 8, but lacks row 2. 5E has no form at all, and 3C has
  // no data.
  add(kI202Data, {data_record("5E", "99"), data_record("2B", "10"), data_record("2B", " 8"),
                  data_record("2B", " 1"), data_record("2B", " 1"), data_record("1A", "99"),
                  data_record("4D", "99")});
  ld311(context);
  // ld311 looks only for forms without any data, so the surplus 5E is not reported here.
  EXPECT_THAT(rows(kI202Errors, "a1 a2 a3 a4 a5"), ElementsAre("3C||单位3C|D11-01|报表编号未录"));

  ld312(context);
  EXPECT_THAT(rows("lz/mn", "a1 a5"),
              ElementsAre("1A|99", "1A|99", "2B| 1", "2B| 2", "2B|10", "3C|99", "4D|99"));
  // Records are matched one to one. The second 1A form finds no second record and counts as
  // missing, while the second 2B row 1 counts as added. A missing record is named from the code
  // table, an added one from the data.
  EXPECT_THAT(rows(kI202Errors, "a3 a2 a4 a5"),
              ElementsAre("单位1A|99|D12-02|记录减少", "数据2B| 1|D12-01|记录增加",
                          "系统2B| 2|D12-02|记录减少", "数据2B| 8|D12-01|记录增加",
                          "单位3C|99|D12-02|记录减少", "数据5E|99|D12-01|记录增加"));
}

TEST_F(I202Audits, EveryRowBalanceRuleGivesItsTwoSides) {
  // Every column holds its own number, so a rule that reads a wrong column shows a wrong side.
  Values ascending;
  for (int column = 1; column <= 30; ++column) {
    ascending["d" + std::to_string(column)] = std::to_string(column);
  }
  add(kI202Data, {data_record("2B", " 1", {{"d1", "4"}, {"d2", "4"}, {"d3", "4"}}),
                  data_record("1A", "99", ascending), data_record("3C", "99", on_post("5", "60"))});
  ld313(context);

  EXPECT_THAT(rows(kI202Errors, "a4 a6 a7"),
              ElementsAre("D13-01|1.00|2.00", "D13-02|1.00|13.00", "D13-03|8.00|31.00",
                          "D13-04|14.00|49.00", "D13-05|1.00|27.00", "D13-06|1.00|28.00",
                          "D13-07|1.00|30.00", "D13-08|4.00|5.00", "D13-09|6.00|7.00",
                          "D13-10|10.00|11.00", "D13-11|12.00|13.00", "D13-12|16.00|17.00",
                          "D13-13|18.00|19.00", "D13-14|4.00|0.00"));
  // a8 is the left side less the right, here 1 - 13 = -12. The numbers in the rule text are not
  // field numbers: d5, d6 and d7 would add up to 18.
  EXPECT_THAT(rows(kI202Errors, "a1 a2 a3 a5 a8"), Contains("1A|99|数据1A|01=05+06+07|-12.00"));
}

TEST_F(I202Audits, ColumnsOfCompositeFormsMustBalanceAsFarAsTheyHaveRules) {
  const Values last_columns = {
      {"d20", "1"}, {"d41", "2"}, {"d42", "3"}, {"d43", "4"}, {"d44", "5"}};
  // In column 1 of 2B the total is 7. Category row 6 also has 7, which balances, but the industry
  // rows 07 and 26 give 4 + 2 = 6, hence the one finding with 1.00. The records with row 99 take
  // no part, and row numbers count alike with a blank or a zero in front.
  add(kI202Data,
      {data_record("3C", " 1", last_columns), data_record("1A", "99", {{"d1", "9"}}),
       data_record("2B", "07", {{"d1", "4"}, {"d42", "8"}}), data_record("2B", "26", {{"d1", "2"}}),
       data_record("2B", " 6", {{"d1", "7"}, {"d43", "8"}}), data_record("2B", "01", {{"d1", "7"}}),
       data_record("2B", "99", {{"d1", "1"}})});
  ld314(context);

  // Column n has the codes 2n-1 for categories and 2n for industries: column 20 gives D14-39 and
  // D14-40. Column 42 has only the category rule, and 43 only the industry rule. Column 44 shares
  // D14-84 with 43, so d42 and d43 of 2B break nothing.
  EXPECT_THAT(
      rows(kI202Errors, "a1 a2 a4 a5 a8"),
      ElementsAre("2B| 6|D14-02|第⑴列01=07+…+26|1.00", "3C| 1|D14-39|第⒇列01=02+03+04+05+06|1.00",
                  "3C| 1|D14-40|第⒇列01=07+…+26|1.00", "3C| 1|D14-81|第41列01=02+03+04+05+06|2.00",
                  "3C| 1|D14-82|第41列01=07+…+26|2.00", "3C| 1|D14-83|第42列01=02+03+04+05+06|3.00",
                  "3C| 1|D14-84|第43列01=07+…+26|4.00", "3C| 1|D14-84|第44列01=07+…+26|5.00"));
}

TEST_F(I202Audits, AFigureOnItsOwnBreaksTheRulesThatAskForItsPartner) {
  const std::pair<std::string, Lines> cases[] = {{"d1", {"D15-01"}},
                                                 {"d3", {"D15-02"}},
                                                 {"d4", {"D15-03"}},
                                                 {"d5", {"D15-04"}},
                                                 {"d6", {"D15-05"}},
                                                 {"d7", {"D15-06"}},
                                                 {"d14", {"D15-07"}},
                                                 {"d15", {"D15-08"}},
                                                 {"d16", {"D15-09"}},
                                                 {"d17", {"D15-10"}},
                                                 {"d18", {"D15-11"}},
                                                 {"d19", {"D15-12"}},
                                                 {"d11", {"D15-16"}},
                                                 {"d8", {"D15-13", "D15-21"}},
                                                 {"d9", {"D15-14", "D15-22"}},
                                                 {"d13", {"D15-18"}},
                                                 {"d10", {"D15-15", "D15-23"}},
                                                 {"d12", {"D15-17", "D15-24"}},
                                                 {"d24", {"D15-26"}},
                                                 {"d26", {"D15-27"}},
                                                 {"d25", {"D15-28"}},
                                                 {"d29", {"D15-28"}},
                                                 {"d2", {}}};
  for (const auto& [field, codes] : cases) {
    EXPECT_EQ(relations_broken_by({{field, "1"}}, "a4"), codes) << field;
  }
  EXPECT_THAT(relations_broken_by({{"a4", "11"}, {"d27", "1"}}, "a4"), IsEmpty());
  EXPECT_EQ(ui.reports.at(0).layout, "lz/ldcc2.toml");
}

TEST_F(I202Audits, TheThresholdsAreTestedOnExactValues) {
  // A monthly average is the pay in thousands over the heads and the three months: 30 / 5 / 3 *
  // 1000 = 2000, which fails because the limits themselves are excluded. 6000001 over 1000000
  // heads also prints as 2000.00 but lies just above, so it passes. The headcount error is
  // measured against the average: 100 against 80 is 25% and fails, 100 against 120 is under 17%
  // and passes. Both the 10 heads and the 20% must be exceeded, so 1 against 11 passes.
  const std::pair<Values, Lines> cases[] = {
      {{{"d1", "100"}, {"d8", "80"}, {"d14", "800"}},
       {"平均人数误差  10人误差  20％|100.00|80.00"}},
      {{{"d1", "100"}, {"d8", "120"}, {"d14", "800"}}, {}},
      {{{"d1", "1"}, {"d8", "11"}, {"d14", "80"}}, {}},
      {{{"d8", "11"}, {"d14", "80"}}, {"平均人数误差  10人误差  20％|0.00|11.00"}},
      {{{"d3", "50"}, {"d9", "10"}, {"d15", "80"}}, {}},
      {{{"d3", "50"}, {"d9", "10"}, {"d15", "80"}, {"d10", "1"}, {"d16", "9"}},
       {"在岗职工人数  10人误差  20％|50.00|10.00"}},
      {{{"d8", "5"}, {"d14", "30"}}, {"2000<从业人员月平均工资<20000|2000.00|2000.00"}},
      {{{"d12", "1"}, {"d18", "62"}}, {"2000<其他从业月平均工资<20000|20666.67|20000.00"}},
      {{{"d10", "1000000"}, {"d16", "6000001"}}, {}},
      {{{"d25", "2"}, {"d26", "15"}}, {"离岗职工生活费月均<2500|2500.00|2500.00"}},
      {{{"d25", "2"}, {"d26", "14"}}, {}},
  };
  for (const auto& [figures, findings] : cases) {
    EXPECT_EQ(relations_broken_by(figures, "a5 a6 a7"), findings)
        << testing::PrintToString(figures);
  }
  // The rule text shows the limits in force. 300 / 1 / 3 * 1000 is exactly the upper limit of
  // 100000 and so still a finding.
  fill(kI202Settings, {{{"cs8", "-1"}, {"cs9", "100000"}}});
  EXPECT_THAT(relations_broken_by({{"d9", "1"}, {"d15", "300"}}, "a5"),
              ElementsAre("  -1<在岗职工月平均工资<100000"));
}

TEST_F(I202Audits, WithoutAPeriodOnlyTheThresholdsChange) {
  add(kI202Errors, {{{"a4", "D11-01"}}});
  ui.fill({{"cs9", "30000"}});
  ld315(context);
  // The edited limit is stored beside the defaults of the other three, although the audit itself
  // does not run. The old finding below therefore stays.
  EXPECT_THAT(rows(kI202Settings, "cs8 cs9 cs10 cs11"), ElementsAre("2000|30000|10|20"));
  EXPECT_THAT(rows(kI202Errors, "a4"), ElementsAre("D11-01"));
  EXPECT_THAT(ui.said, Contains("    定报日期没有设定，请做<参数设置>"));
}

TEST_F(I202Audits, TheChooserRunsTheAuditOfEachItem) {
  set_period("2017", 3);
  add("lz/shml", {{{"hh", "6-无"}}});
  // Items count from 0, in the order of ld311 to ld315. The first choice, 5, is the added item,
  // which runs no audit, so six choices give five messages.
  ui.act(5).act(3).act(0).act(2).act(1).act(4);
  dbsh(context);
  EXPECT_THAT(ui.messages,
              ElementsAre(HasSubstr("列平衡"), HasSubstr("未录编号"), HasSubstr("行平衡"),
                          HasSubstr("记录增减"), HasSubstr("其他关系")));
}

}  // namespace
}  // namespace vemo
