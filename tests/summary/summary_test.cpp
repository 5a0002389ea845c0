/*
 * Checks the annual summaries from the units in ld/vemo to the group tables and spreadsheets. A
 * summary first consults its check or the error list ld/cwc, then sums the units into work tables
 * such as ld/vemop and ld/vemoz, and from these come the results ld/hbt3a to ld/hbt13a. Sample
 * data is compared with sums worked out separately by expect_plain_sums, and small handmade sets
 * pin down order, refusals and field widths. Several tests run summaries in succession on the same
 * folder, so what an earlier run left is part of what they check.
 */
#include <fmt/format.h>

#include "summary/commands.h"
#include "support/plain_sums.h"
#include "table/table_writer.h"

namespace vemo {
namespace {

using Summaries = OfficeTest;
using Command = void (*)(Context&);

constexpr std::string_view kLabour =
    "w52 w01 w02 w69 w05 w06 w07 w08 w09 w10 w11 w12 w13 w18 w19 w66 w67 w68";
const std::string kDone = "QAN102-2表年报汇总完毕,按任意键返回!";
const std::string kRefused = "法人表或者QAN102-2表年报检查有差错, 不能汇总，请按任意键返回！";

/// A unit that passes the checks, with `persons` on-post staff.
Values staffed(const std::string& b01, const std::string& persons, Values values = {}) {
  // The check wants w01 to equal w05 + w06 + w07, so both get the same number. insert leaves a key
  // that the caller has already set.
  values.insert({{"w01", persons}, {"w05", persons}});
  return unit(b01, values);
}

TEST_F(Summaries, TheAnnualSummaryHoldsThePlainSums) {
  const std::vector<Values> units = fill_with_sample(*this, "ld/vemo", false);
  m32p(context);
  expect_plain_sums(*this, units, {kLabour, {10, 13}});
  EXPECT_EQ(rows("ld/hbt10a", "row_name"), rows("ld/hbt", "row_name"));
  // The summary sets w52 to 1 in each unit, so that summing it counts units.
  EXPECT_THAT(rows("ld/vemo", "w52"), Not(Contains("0")));
  EXPECT_THAT(ui.said,
              ElementsAre("年报表正在进行汇总前检查请稍候", "QAN102-2表年报正在汇总,请稍候..."));
  EXPECT_THAT(ui.messages, ElementsAre(kDone));
  EXPECT_EQ(ui.bells, 3);
}

TEST_F(Summaries, EachVariantCountsThePrivateUnitsInItsOwnGroups) {
  // The numbers are the result tables in which private units count: 10 is the total and 13 the
  // private group, while 7 and 9 are the other local and other groups. A variant without 7 and 9
  // must leave private units out of those two.
  const std::pair<Command, ExpectedSummary> variants[] = {
      {m32p1, {kLabour, {10, 13}}},
      {m32p1s, {kLabour, {7, 9, 10, 13}}},
      {m32py,
       {"w52 w01 w71 w72 w73 w74 w75 w08 w76 w77 w78 w79 w80 w12 w81 w82 w83 w84 w85", {10, 13}}},
      {m32p1sy, {kLabour, {7, 9, 10, 13}}},
      {m32p1g, {kLabour, {7, 9, 10, 13}}},
  };
  for (const auto& [summarise, expected] : variants) {
    const std::vector<Values> units = fill_with_sample(*this, "ld/vemo", true);
    summarise(context);
    expect_plain_sums(*this, units, expected);
    // Classifying code 17x alone gives b061 = 3. The 4 that marks a private unit must still be
    // there after the summary.
    EXPECT_EQ(rows("ld/vemo", "b06 b061").front(), "171|4");
  }
}

TEST_F(Summaries, TheSubsetSummariesCopyTheirUnitsAndLeaveThePrivateGroupAlone) {
  std::vector<Values> units = fill_with_sample(*this, "ld/vemo", true);
  // A planted figure: these summaries have no private group, so the 7 must still be there after
  // both runs.
  add("ld/hbt13a", {{{"w52", "7"}}});

  m32p3(context);
  std::erase_if(units, [](const Values& unit) { return unit.at("axe") == "99"; });
  expect_plain_sums(*this, units, {kLabour});
  EXPECT_EQ(rows("ld/vemoall", "b01").size(), units.size());

  m32p2(context);
  // Narrowing the already reduced list is sound, because a unit with axe 98 was not among those
  // removed for 99.
  std::erase_if(units, [](const Values& unit) { return unit.at("axe") != "98"; });
  expect_plain_sums(*this, units, {kLabour});
  EXPECT_EQ(rows("ld/vemo30", "b01").size(), units.size());
  EXPECT_THAT(rows("ld/vemo30", "b071"), Not(Contains("")));

  // No unit is marked private, unlike after the variants above.
  EXPECT_THAT(rows("ld/vemo", "b061"), Not(Contains("4")));
  EXPECT_THAT(rows("ld/hbt13a", "w52"), ElementsAre("7"));
  EXPECT_FALSE(lj.has("ld/vemoz8.dbf") || lj.has("ld/vemoz12.dbf") || lj.has("ld/hbt13.dbf"));
}

TEST_F(Summaries, TheSheetSummaryHasTablesOfItsOwnAndWantsEverySheet) {
  const std::vector<Values> units = fill_with_sample(*this, "ld/vemo", false);
  std::string figures = "w52 w05";
  // Two digits are needed: the fields run from r03 to r27.
  for (int line = 3; line <= 27; ++line) figures += fmt::format(" r{:02}", line);
  m33p(context);
  // This unit has no sheet, so the second run is refused. The sums are compared only afterwards,
  // which also shows that the refusal left the first run's results in place.
  add("ld/vemo", {unit("000000001")});
  m33p(context);

  expect_plain_sums(*this, units, {.figures = figures, .family = "ld/ghbt"});
  // The sheet summary writes to ld/ghbt tables and must not touch those of the labour summary.
  EXPECT_THAT(rows("ld/hbt10a", "b11"), IsEmpty());
  EXPECT_THAT(ui.messages, ElementsAre("劳动情况表附表汇总完毕,按任意键返回!",
                                       "劳动情况表附表检查有差错, 不能汇总，请按任意键返回！"));
}

TEST_F(Summaries, WorkTablesHoldARowForEachRunWithItsFirstUnit) {
  // The staff numbers are powers of two, so a sum tells which units are in it: 28 is 4 + 8 + 16,
  // the units 3, 4 and 5.
  fill("ld/vemo",
       {staffed("A00000001", "1", {{"b07", "4700"}, {"b80", "2"}}),
        staffed("A00000002", "2", {{"b06", "172"}}), staffed("A00000003", "4", {{"b80", "2"}}),
        staffed("A00000004", "8"), staffed("A00000005", "16", {{"b07", "0111"}})});
  m32p1(context);

  const auto shown = [&](const std::string& table) { return rows(table, "b11 b01 b061 w01"); };
  const Lines by_type = shown("ld/vemop");
  // A row stands for a run of neighbouring units with the same class, not for a class. Under 01
  // class 1 appears twice, as 28 and as 1, because unit 2 of class 3 lies between. b01 is that of
  // the run's first unit.
  EXPECT_THAT(by_type, ElementsAre("01|A00000005|1|28", "01|A00000002|3|2", "01|A00000001|1|1",
                                   "02|A00000004|1|24", "02|A00000002|3|2", "03|A00000001|1|5",
                                   "07|A00000005|1|16", "09|A00000003|1|12", "09|A00000002|3|2",
                                   "11|A00000001|1|1"));
  EXPECT_EQ(shown("ld/vemop2"), Lines(by_type.begin() + 3, by_type.begin() + 6));
  EXPECT_EQ(shown("ld/vemop1"), Lines(by_type.begin() + 6, by_type.end()));
  // Here unit 2 has the private class 4, which is not the 3 it has in ld/vemop. It splits group 01
  // at another place, into 16, 2 and 13.
  EXPECT_THAT(
      shown("ld/vemoz"),
      ElementsAre("01|A00000005|1|16", "01|A00000002|4|2", "01|A00000003|1|13", "02|A00000004|1|24",
                  "02|A00000002|4|2", "03|A00000001|1|5", "07|A00000005|1|16", "09|A00000003|1|12",
                  "09|A00000002|4|2", "11|A00000001|1|1"));
  EXPECT_THAT(rows("ld/vemoz8", "b11 w01"), ElementsAre("01|2", "02|2", "09|2"));
  EXPECT_THAT(rows("ld/vemoz12", "b11 w01"), ElementsAre("01|2", "02|2", "09|2"));
  // The first 26 rows are the template's, with zeros. Behind them come the rows of the other
  // classes and then the private ones. The three for 01 add up to 16 + 13 + 2 = 31, all five
  // units.
  const Lines gathered = rows("ld/hbt10", "b11 w01");
  EXPECT_THAT(Lines(gathered.begin() + 25, gathered.end()),
              ElementsAre("26|0", "01|16", "01|13", "02|24", "03|5", "07|16", "09|12", "11|1",
                          "01|2", "02|2", "09|2"));
}

TEST_F(Summaries, ARefusalLeavesOnlyWhatTheCheckDid) {
  fill("ld/vemo", {unit("A00000009", {{"axe", "98"}, {"w01", "1"}, {"w68", "1"}, {"b12", ""}}),
                   unit("A00000002", {{"axe", "98"}, {"b08", ""}}),
                   unit("A00000003", {{"axe", "98"}, {"b12", ""}}), unit("A00000004")});
  // The check packs the table, so unit 2 disappears from ld/vemo and its empty b08 is not
  // reported.
  mark_deleted("ld/vemo", 2);
  add("ld/hbt3a", {{{"w52", "7"}}});
  m32p2(context);

  EXPECT_THAT(ui.messages, ElementsAre(kRefused));
  EXPECT_THAT(rows("ld/cwc", "b01 cwyl"),
              ElementsAre("A00000003|营业状态填报范围不对", "A00000009|营业状态填报范围不对",
                          "A00000009|*离岗生活费>0,离岗平均人数=0",
                          "A00000009|从业人员年末人数(01)应等于05+06+07"));
  // w52 is already set, but bz is empty and ld/vemop does not exist: the run stopped before
  // classifying and summing. The old 7 in ld/hbt3a survives for the same reason.
  EXPECT_THAT(rows("ld/vemo", "b01 w52 bz"),
              ElementsAre("A00000009|1|", "A00000003|1|", "A00000004|1|"));
  EXPECT_THAT(rows("ld/vemo30", "b01 w52"), ElementsAre("A00000009|1", "A00000003|1"));
  EXPECT_THAT(rows("ld/hbt3a", "w52"), ElementsAre("7"));
  EXPECT_FALSE(lj.has("ld/vemop.dbf"));
}

TEST_F(Summaries, EachCheckHasItsOwnRules) {
  // The order matters, since each letter in the patterns below belongs to the summary at the same
  // position: x for refused, a point for accepted.
  const Command summaries[] = {m32p, m32p1, m32p2, m32p3, m32py};
  // An empty b12 gives xx.xx because m32p2 takes only units with axe 98. With axe 99 the unit is
  // outside m32p3 as well, hence xx..x. A fault in w81 concerns m32py alone.
  const std::pair<Values, std::string> faults[] = {
      {{{"b06", "171"}}, "x...."}, {{{"addr", ""}}, "x...x"},
      {{{"b12", ""}}, "xx.xx"},    {{{"b12", ""}, {"axe", "99"}}, "xx..x"},
      {{{"w81", "1"}}, "....x"},   {{{"w68", "1"}, {"axe", "98"}}, "xxxxx"},
  };
  for (const auto& [fault, refusals] : faults) {
    fill("ld/vemo", {unit("A00000001", fault)});
    std::string seen;
    for (const Command summarise : summaries) {
      summarise(context);
      seen += ui.messages.back().find("不能汇总") == std::string::npos ? '.' : 'x';
    }
    EXPECT_EQ(seen, refusals) << fault.begin()->first;
  }
}

TEST_F(Summaries, WithoutACheckTheErrorListDecidesAndNothingIsPacked) {
  fill("ld/vemo", {staffed("A00000001", "5", {{"b07", ""}}), staffed("A00000002", "3")});
  // m32p1sy does not pack, so the deleted unit still counts and the total is 5 + 3 = 8. Unit 1 has
  // no b07, which puts its 5 in a row with an empty b11.
  mark_deleted("ld/vemo", 2);
  m32p1sy(context);
  const Lines all = rows("ld/hbt10a", "b11 w01");
  EXPECT_THAT(Lines(all.begin(), all.begin() + 3), ElementsAre("|5", "01|8", "02|8"));

  // Even a blank record in the error list makes m32p1sy refuse. m32p1 then runs its own check,
  // which packs the table and removes unit 2.
  add("ld/cwc", {{}});
  m32p1sy(context);
  m32p1(context);
  EXPECT_THAT(ui.messages, ElementsAre(kDone, kRefused, kRefused));
  EXPECT_THAT(rows("ld/vemo", "b01"), ElementsAre("A00000001"));
}

TEST_F(Summaries, ASumMayOutgrowTheUnitsButNotTheTemplate) {
  // Two units of ten nines and a 5 add up to 20000000003, which has 11 digits. The work table that
  // needs it gets a wider field, while ld/vemoz5, with just the 5, keeps width 10.
  fill("ld/vemo", {staffed("A00000001", "9999999999"), staffed("A00000002", "9999999999"),
                   staffed("A00000003", "5", {{"b06", "120"}, {"b19", "2"}})});
  m32p(context);
  EXPECT_EQ(rows("ld/hbt10a", "w01").front(), "20000000003");
  EXPECT_EQ(Table(lj, "ld/vemoz3").field("w01").width, 11U);
  EXPECT_EQ(Table(lj, "ld/vemoz5").field("w01").width, 10U);

  // Each group fits this template, but all of them together do not.
  write_table(lj, "ld/hbt", Schema("", {{"b11", 'C', 2}, {"w01", 'N', 4, 1}}), {},
              Durability::kWorkFile);
  // Width 4 with one decimal holds at most 99.9. The two units fall into different groups of 60.0
  // each, but the total of 120.0 needs five places.
  fill("ld/vemo", {staffed("A00000001", "60"), staffed("A00000002", "60", {{"b06", "159"}})});
  EXPECT_THAT(error_of([&] { m32p(context); }), HasSubstr("ld/hbt10a.dbf的字段w01"));
  // Still the sum of the first run: the failure at the total left the group tables that would have
  // fitted unwritten too.
  EXPECT_EQ(rows("ld/hbt3a", "w01").front(), "19999999998");

  fill("ld/vemo", {staffed("A00000001", "60")});
  m32p(context);
  EXPECT_THAT(rows("ld/hbt10a", "b11 w01"), ElementsAre("01|60.0", "02|60.0", "09|60.0"));
}

TEST_F(Summaries, SpreadsheetsAreReadByAnOutsideReader) {
  fill_with_sample(*this, "ld/vemo", true);
  m32p1s(context);
  // Numbers in a workbook are read as floating point, so %d brings them back to the digits that
  // the table shows.
  const std::string script = R"(
import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
for row in sheet.get_rows():
    print("|".join("%d" % c.value if c.ctype == xlrd.XL_CELL_NUMBER else c.value for c in row))
)";
  const std::string fields = fmt::format("b11 row_name {}", kLabour);
  std::string heading = fields;
  std::replace(heading.begin(), heading.end(), ' ', '|');
  // The names must stay in the order of the tables: the first belongs to ld/hbt3a and the eleventh
  // to ld/hbt13a.
  int group = 3;
  for (const char* name : {"国有中央", "国有地方", "集体", "其他中央", "其他地方", "国有", "其他",
                           "全部", "国有联营", "国有独资", "私营"}) {
    const Lines lines = rows(fmt::format("ld/hbt{}a", group++), fields);
    EXPECT_EQ(python(script, lj.locate(fmt::format("ld/{}.xls", name))),
              fmt::format("{}\n{}\n", heading, fmt::join(lines, "\n")));
  }
}

}  // namespace
}  // namespace vemo
