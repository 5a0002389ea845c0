/*
 * Drives scgl, which groups the units of ld/vemo by an indicator chosen from ld/k1 and writes
 * totals, subtotals and units to ld/lk2, and dygl, which prints that table. Each test fills the
 * tables, scripts the user's choices and only then runs the form, since the form takes its choices
 * from the script. Expected sums come from plain_sums, while averages are written out as numbers.
 */
#include <map>

#include "files/utf8.h"
#include "summary/classification.h"
#include "summary/commands.h"
#include "support/plain_sums.h"

namespace vemo {
namespace {

// An indicator is chosen by its position in ld/k1, counted from 0, so position 0 is B06 and a row
// added behind the 16 installed ones has position 16.
class Transcription : public OfficeTest {
 protected:
  static constexpr std::size_t kByRegistrationType = 0;

  void generate(std::size_t indicator) {
    ui.act(indicator).close();
    scgl(context);
  }
};

TEST_F(Transcription, EveryIndicatorGivesNamedSubtotalsThatArePlainSums) {
  fill_with_sample(*this, "ld/vemo", true);
  const Table table = m31p(lj);
  std::string figures;
  // Leaves out wa1 to wa9: the average of a group is not the sum of its members' averages, so
  // plain_sums cannot foretell it.
  for (const Field& field : table.schema().numeric_fields()) {
    if (field.name.size() != 3 || !field.name.starts_with("wa")) figures += field.name + " ";
  }
  const std::vector<Values> units = values_of(*this, "ld/vemo");
  const Lines indicators = rows("ld/k1", "a1");
  ASSERT_EQ(indicators.size(), 16U);

  for (std::size_t index = 0; index < indicators.size(); ++index) {
    const std::string field = lower_case(indicators[index]);
    std::map<std::string, std::map<std::string, Values>> groups;
    // The maps do the sorting that the table must show: groups by the indicator's value, and units
    // within a group by b0011 and then b01. Two units with the same b0011 and b01 would fall into
    // one entry.
    for (const Values& unit : units)
      groups[unit.at(field)][unit.at("b0011") + unit.at("b01")] = unit;
    Lines expected{"|" + plain_sums(units, figures)};
    for (const auto& [value, ordered] : groups) {
      std::vector<Values> members;
      for (const auto& [key, unit] : ordered) members.push_back(unit);
      expected.push_back("|" + plain_sums(members, figures));
      for (const Values& unit : members) {
        expected.push_back(unit.at("b01") + "|" + plain_sums({unit}, figures));
      }
    }

    generate(index);
    EXPECT_EQ(rows("ld/lk2", "b01 " + figures), expected) << field;
    const Lines names = rows("ld/lk2", "b02");
    // Only the subtotal of a blank indicator value may lack a name, so there is one blank name if
    // such a group exists and none otherwise.
    EXPECT_EQ(std::count(names.begin(), names.end(), ""), groups.count("")) << field;
  }
}

TEST_F(Transcription, TotalsKeepSomeTextsOfTheirFirstUnitAndHaveAveragesOfTheirOwn) {
  const auto counted = [](const std::string& b01, Values values) {
    // insert() leaves keys that are already there, so a test's own w08 of 0 or 2 wins over the 1
    // given here.
    values.insert({{"bz", "1"}, {"b033", "代表" + b01}, {"w08", "1"}, {"wa1", "5"}});
    return unit(b01, values);
  };
  fill("ld/vemo",
       {counted("4", {{"b0011", "002"}, {"w12", "9999999999"}}),
        counted("2", {{"b06", "111"}, {"w08", "0"}}),
        counted("3", {{"b0011", "001"}, {"w12", "2"}, {"w08", "2"}}), unit("1", {{"w08", "50"}})});
  generate(kByRegistrationType);

  // The total's wa1 is 10000000001 / 3 × 1000, rounded to 3333333333667, not a sum of the stored
  // fives. A w08 of 0 gives an average of 0. Unit 3 comes before unit 4 by b0011, yet their
  // subtotal takes its b033 from unit 4, which stands first in ld/vemo. Unit 1 has no bz and is
  // left out throughout.
  EXPECT_THAT(rows("ld/lk2", "b01 b02 bz b06 b033 w08 wa1"),
              ElementsAre("|合  计|||代表2|3|3333333333667", "|  国有|||代表4|3|3333333333667",
                          "3|单位3|1|110|代表3|2|1000", "4|单位4|1|110|代表4|1|9999999999000",
                          "||||代表2|0|0", "2|单位2|1|111|代表2|0|0"));
  // In ld/bz and ld/lkx wa1 is still a plain sum, 3 × 5 = 15 here; the averages appear only in
  // ld/lk2.
  EXPECT_THAT(rows("ld/bz", "b01 b02 bz w12 wa1"), ElementsAre("|合  计||10000000001|15"));
  EXPECT_THAT(rows("ld/lkx", "b01 b06 bz wa1"),
              ElementsAre("4|110||10", "2|111||5", "2|111|1|5", "3|110|1|5", "4|110|1|5"));
  EXPECT_THAT(rows("ld/lk1", "b01 bz"), ElementsAre("4|", "3|1", "4|1", "2|", "2|1"));
  EXPECT_EQ(ui.items.front(), "B06  登记注册类型");
  EXPECT_THAT(ui.said, ElementsAre("正在生成I102-2表过录表,请稍等！", "sc_a1=B06 *",
                                   "sc_a1=B06  pa=b06   pb=dmb06", "I102-2表过录表生成完毕！"));
}

TEST_F(Transcription, OnlyAGenerationWithUnitsAndAKnownIndicatorReplacesTheTable) {
  add("ld/lk2", {{{"b02", "旧"}}});
  // These rows get positions 16 and 17: an indicator that is unknown, and one without a1.
  add("ld/k1", {{{"a1", "B99"}}, {{"name", "空"}}});
  generate(kByRegistrationType);
  EXPECT_THAT(ui.said, ElementsAre("I102-2表数据库为空，无法生成过录表，按任意键返回！"));

  fill("ld/vemo", {unit("A00000001")});
  ui.act(16);
  EXPECT_THAT(error_of([&] { scgl(context); }), HasSubstr("ld/k1.dbf第17行"));
  // Position 17 leaves the old table alone. Had the choice after it been carried out as well, the
  // table would have been replaced, so the rest of the script is dropped before the next form.
  ui.act(17).act(kByRegistrationType);
  scgl(context);
  ui.drop_script();
  EXPECT_THAT(rows("ld/lk2", "b02"), ElementsAre("旧"));

  generate(kByRegistrationType);  // The one unit has no bz.
  ui.act(0);
  dygl(context);
  EXPECT_THAT(ui.messages, ElementsAre("无该过录表数据, 请按任意键返回！"));
}

TEST_F(Transcription, PrintsInTheChosenLayoutWithFreshAverages) {
  // The record has no wa1, so the 30000 in the report, 120 / 4 × 1000, must be worked out while
  // printing.
  add("ld/lk2", {{{"b02", "合  计"}, {"w12", "120"}, {"w08", "4"}}});
  add("ld/glml", {{{"hh", "6.没有"}}});
  // Position 5 is the added row of ld/glml, which has no layout: it yields no report, and the five
  // choices after it yield one each.
  ui.act(5).act(0).act(1).act(2).act(3).act(4);
  dygl(context);
  Lines layouts;
  for (const SeenReport& report : ui.reports) layouts.push_back(report.layout);
  EXPECT_THAT(layouts, ElementsAre("ld/lk21.toml", "ld/lk22.toml", "ld/lk23.toml", "ld/lk24.toml",
                                   "ld/lk25.toml"));
  EXPECT_THAT(ui.reports.back().text, HasSubstr("30000"));
}

}  // namespace
}  // namespace vemo
