/*
 * Runs the summary ld41 over three small forms and checks its way from code and data tables
 * through the work tables in lz to the result and the print table. Each test starts from the
 * constructor's records and then adds to them or replaces them. The range is queued as typed input
 * before ld41 asks for it. The expected totals can be worked out by hand, except in the test with
 * 500 forms, where a Python script adds them up independently.
 */
#include "quarterly/commands.h"
#include "quarterly/invented_forms.h"
#include "quarterly/tables.h"
#include "sample_forms.h"
#include "table/table_writer.h"

namespace vemo {
namespace {

using ::testing::IsSupersetOf;
using Way = Departure::Way;

class I202Summary : public OfficeTest {
 protected:
  I202Summary() {
    fill("data", {{{"cs3", "990100001"},
                   {"b02", "临江统计局"},
                   {"dwmc", "临江统计局"},
                   {"fr", "李二"},
                   {"year", "2017"},
                   {"mom", "3"}}});
    add(kI202Codes, {basic_form("2A", {{"a3", "3"}, {"a4", "07"}}),
                     composite_form("1B", {1, 3, 11}), basic_form("3C")});
    add(kI202Data, {data_record("2A", "99", on_post("10", "100")),
                    data_record("3C", "99", on_post("1", "8"))});
    // The rows go in backwards, so that sorted results cannot come from the order of entry. A row
    // number is right-aligned in two characters, hence the blank before 3 and 1.
    for (const char* row : {"11", " 3", " 1"}) {
      add(kI202Data, {data_record("1B", row, on_post("20", "500"))});
    }
  }

  void summarise(const std::string& range = "") {
    ui.type({range});
    ld41(context);
  }
};

// The first character of a1 is the group. A basic form counts in row 1 and in the rows named by a3
// and a4: 2A, with 3 and 07, in rows 1, 3 and 7. A composite form brings its own rows. Groups 1
// and 2 also count in group 6, and all three in group 8, so d1 of row 1 is 20 + 10 = 30 there and
// 31 with 3C.
TEST_F(I202Summary, EachFormCountsInItsRowsOfItsGroups) {
  summarise();

  EXPECT_THAT(ui.messages, ElementsAre("I202表汇总完毕,按任意键返回!"));
  EXPECT_THAT(rows(kI202Summary, "a1 a2 a5 d1"),
              ElementsAre("1990100001|1| 1|20", "1990100001|1| 3|20", "1990100001|1|11|20",
                          "2990100001|2| 1|10", "2990100001|2| 3|10", "2990100001|2| 7|10",
                          "3990100001|3| 1|1", "3990100001|3| 2|1", "3990100001|3| 9|1",  //
                          "|6| 1|30", "|6| 3|30", "|6| 7|10", "|6|11|20",                 //
                          "|8| 1|31", "|8| 2|1", "|8| 3|30", "|8| 7|10", "|8| 9|1", "|8|11|20"));
  EXPECT_THAT(rows(kI202Summary, "a"), testing::Each("临江统计局"));

  const Lines printed = rows(kI202SummaryPrint, "a1 a2 a5 a d14 wa1 wa3 zclx fr mom");
  // Five groups have data, and each is printed with all 26 rows, so rows without figures, such as
  // 企业 of group 2, appear with zeros.
  EXPECT_EQ(printed.size(), 5U * 26);
  // The averages follow from d14 and the persons: 100 * 1000 / 10 / 3 gives 3333, and for all
  // units 608 * 1000 / 31 / 3 gives 6537.6, rounded to 6538.
  EXPECT_THAT(printed, IsSupersetOf({"2990100001|2| 1|总计|100|3333|0|国有地方|李二|3",
                                     "2990100001|2| 2|企业|0|0|0|国有地方|李二|3",
                                     "|8| 1|总计|608|6538|0|全部单位合计|李二|3"}));
}

TEST_F(I202Summary, TheWorkTablesShowTheWayToTheResult) {
  summarise("a2#'1'");

  // The condition a2#'1' leaves out 1B. The two basic forms that remain are spread over three rows
  // each, first under their own group, then under 8, and 2A also under 6. Records with the same
  // group and row are added up in mn3: row 1 of group 8 is 10 + 1 = 11.
  EXPECT_THAT(rows("lz/mn", "a a1"),
              ElementsAre("2 1|2A", "3 1|3C", "2 3|2A", "3 2|3C", "2 7|2A", "3 9|3C"));
  EXPECT_THAT(rows("lz/mn1", "a a2 d1"),
              ElementsAre("8 1|8|10", "8 3|8|10", "8 7|8|10", "8 1|8|1", "8 2|8|1", "8 9|8|1"));
  EXPECT_THAT(rows("lz/mn2", "a d1"), ElementsAre("6 1|10", "6 3|10", "6 7|10"));
  EXPECT_THAT(rows("lz/mn3", "a d1"), ElementsAre("8 1|11", "8 2|1", "8 3|10", "8 7|10", "8 9|1"));
  EXPECT_EQ(rows("lz/ldjg1mn", "a2 a5"), rows("lz/mn3", "a2 a5"));
  // The 26 rows of a printed group come on top of the 5 that mn3 holds.
  EXPECT_EQ(rows("lz/ldjg1mn1", "a5").size(), 26U + 5);
  // Also the records outside the range have taken their classes from the code table.
  EXPECT_THAT(rows(kI202Data, "a2 a3 a4"), ElementsAre("2|3| 7", "3|2| 9", "1||", "1||", "1||"));
}

TEST_F(I202Summary, TheRangeIsAskedUntilItIsACondition) {
  // The first text is a number and no condition, and the second names a field that the table does
  // not have. Both are refused, and the question comes again.
  ui.type({"d1+1", "nothing=1"});
  summarise("d1>99");
  EXPECT_THAT(ui.messages, ElementsAre("输入语法错误，重新输入!", "输入语法错误，重新输入!",
                                       "I202表汇总完毕,按任意键返回!"));
  EXPECT_THAT(ui.screens.at(1).at(1), HasSubstr("d1+1"));
  // The largest d1 is 20, so d1>99 is a valid range that selects nothing, and the summary ends
  // with an empty print table.
  EXPECT_THAT(rows(kI202SummaryPrint, "a2"), IsEmpty());

  // A cancelled question must leave the old result and the stored range as they were, so a
  // recognisable record is put into the result first.
  fill(kI202Summary, {{{"a2", "8"}}});
  ui.leave(Way::kCancel, "d1>0");
  ld41(context);
  EXPECT_THAT(rows(kI202Settings, "cs5"), ElementsAre("d1>99"));
  EXPECT_THAT(rows(kI202Summary, "a2"), ElementsAre("8"));
}

TEST_F(I202Summary, AFindingOfAnyCheckRefusesItEvenOutsideTheRange) {
  const Values unbalanced = {{"d20", "1"}};
  // The faults in turn: a class a3 = 7, a form without data, a basic form whose d2 stands alone,
  // and a composite form whose row 1 has d20 = 1 while its rows 2 and 7 have 0. Each form is of
  // group 5, outside the range a2='1', and still stops the summary.
  const std::pair<Values, std::vector<Values>> faults[] = {
      {basic_form("5X", {{"a3", "7"}}), {data_record("5X", "99")}},
      {basic_form("5X"), {}},
      {basic_form("5X"), {data_record("5X", "99", {{"d2", "1"}})}},
      {composite_form("5X", {1, 2, 7}),
       {data_record("5X", " 1", unbalanced), data_record("5X", " 2"), data_record("5X", " 7")}}};
  for (const auto& [form, records] : faults) {
    fill(kI202Codes, {form});
    fill(kI202Data, records);
    // One blank record in each result table makes sure that finding it empty afterwards proves it
    // was cleared.
    for (const auto table : {kI202Summary, kI202SummaryPrint}) fill(table, {{}});
    summarise("a2='1'");
    EXPECT_EQ(ui.messages.back(), "I202表检查有差错, 不能汇总，请按任意键继续！");
    EXPECT_THAT(rows(kI202Summary, "a2"), IsEmpty());
    EXPECT_THAT(rows(kI202SummaryPrint, "a2"), IsEmpty());
  }
  EXPECT_THAT(rows(kI202Errors, "a4"), ElementsAre("D14-39", "D14-40"));
}

TEST_F(I202Summary, AnUnsetPeriodChangesNothing) {
  // With month 0 the command stops before it writes the classes into the code table, which is why
  // a2 stays blank.
  set_period("2017", 0);
  ld41(context);
  EXPECT_THAT(ui.said, ElementsAre("    定报日期没有设定，请做<参数设置>"));
  EXPECT_THAT(rows(kI202Codes, "a2"), testing::Each(""));
}

TEST_F(I202Summary, ATotalThatDoesNotFitLeavesNoResult) {
  // The two forms meet in group 8, where the sum is 180000000000000, a digit longer than either
  // figure. The result tables must then be empty and not hold the groups that did fit.
  const Values huge = {{"d44", "90000000000000"}};
  fill(kI202Codes, {basic_form("1A"), basic_form("5B")});
  fill(kI202Data, {data_record("1A", "99", huge), data_record("5B", "99", huge)});
  EXPECT_THAT(error_of([&] { summarise(); }), HasSubstr("lz/ldjg1.dbf的字段d44"));
  EXPECT_THAT(rows(kI202Summary, "a2"), IsEmpty());
  EXPECT_THAT(rows(kI202SummaryPrint, "a2"), IsEmpty());
}

TEST_F(I202Summary, ADataTableWithDecimalsAndAFurtherFieldIsTotalledExactly) {
  Fields fields = Table(lj, kI202Data).schema().fields();
  for (Field& field : fields) {
    if (field.numeric()) field = {.name = field.name, .type = 'N', .width = 9, .decimals = 2};
  }
  // A field in front of the others moves them all along, so the figures have to be found by name
  // and not by position.
  fields.insert(fields.begin(), {.name = "note", .width = 5});
  write_table(lj, kI202Data, Schema("", fields), {}, Durability::kWorkFile);
  fill(kI202Codes, {basic_form("1A"), basic_form("1B"), basic_form("1C")});
  // Binary fractions would spoil this: 0.1 + 0.2 is not exactly 0.3 there. The range takes in 1A
  // and 1B, so d14 is 0.3 + 7.25 = 7.55 and d15 is 0.1 + 7.25 = 7.35, without the 9 of 1C.
  add(kI202Data,
      {data_record("1A", "99", {{"d14", "0.3"}, {"d15", "0.1"}, {"d16", "0.2"}, {"note", "in"}}),
       data_record("1B", "99", {{"d14", "7.25"}, {"d15", "7.25"}, {"note", "in"}}),
       data_record("1C", "99", on_post("1", "9"))});
  summarise("note='in'");
  EXPECT_EQ(rows(kI202Summary, "a2 a5 d14 d15").at(0), "1| 1|7.55|7.35");
}

TEST_F(I202Summary, ManyFormsAddUpAsAnOutsideReaderAddsThem) {
  write_sample_forms(lj, 500);
  summarise();
  // The script spreads each record over its groups and rows by the same rules and compares the
  // sums with the result and the print table. Rows without d1 are passed over, since the print
  // table also has rows of zeros. The bound of 190 keeps a nearly empty result from passing.
  EXPECT_EQ(python(R"(
import collections, sys, dbfread
read = lambda name: dbfread.DBF(f'{sys.argv[1]}/{name}.dbf', encoding='gbk')
figures = lambda r: {f'd{n}': r[f'd{n}'] for n in range(1, 45)}
lower = lambda table: ({k.lower(): v for k, v in r.items()} for r in table)
totals = collections.defaultdict(collections.Counter)
for r in lower(read('ld1')):
    for group in {'1': '168', '2': '268', '3': '38', '4': '478', '5': '578'}[r['a1'][0]]:
        for row in [1, r['a3'], r['a4']] if r['a5'] == '99' else [r['a5']]:
            totals[group, int(row)].update(figures(r))
for name in 'ldjg1', 'jg1':
    found = {(r['a2'], int(r['a5'])): figures(r) for r in lower(read(name)) if r['d1']}
    print(len(found) > 190, found == {key: dict(sums) for key, sums in totals.items()})
)",
                   lj.locate("lz")),
            "True True\nTrue True\n");
}

TEST_F(I202Summary, ThePrintsShowOneGroupWithItsWorkedOutAverages) {
  // No summary has been made yet, so even the choice of all units is refused.
  ui.act(7).close();
  dy4042(context);
  add(kI202Codes, {basic_form("5D")});
  add(kI202Data, {data_record("5D", "99", {{"d20", "777"}})});
  summarise();

  ui.act(3).act(4).act(7).close().act(3).act(4);
  dy4041(context);
  dy4042(context);
  const std::string refusal = "无该汇总表数据, 请按任意键返回！";
  EXPECT_THAT(ui.messages, ElementsAre(refusal, HasSubstr("汇总完毕"), refusal, refusal, refusal));
  ASSERT_EQ(ui.reports.size(), 2U);
  EXPECT_EQ(ui.reports[0].data.records.size(), 26U);
  EXPECT_THAT(ui.reports[0].text, HasSubstr("\n6538\n"));
  EXPECT_THAT(ui.reports[1].text, HasSubstr("其他地方"));
  for (const SeenReport& report : ui.reports) EXPECT_THAT(report.text, Not(HasSubstr("777")));
}

TEST_F(I202Summary, OnlyBasicFormsAreOfferedForPrinting) {
  // 1Z has data but no record in the code table, and is offered all the same. The menu is sorted
  // by code, so choice 0 is 1Z although it was added last.
  add(kI202Data, {data_record("1Z", "99", {{"d30", "4321"}})});
  ui.act(0);
  vemoxd(context);
  EXPECT_THAT(rows("lz/ldprint", "a1"), ElementsAre("2A", "3C", "1Z"));
  EXPECT_THAT(ui.items, ElementsAre("1Z         数据1Z", "2A         数据2A", "3C         数据3C"));
  EXPECT_THAT(ui.reports.at(0).text, HasSubstr("\n4321\n"));
}

}  // namespace
}  // namespace vemo
