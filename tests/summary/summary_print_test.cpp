/*
 * Checks the prints made from finished summary tables. A print offers a list of groups, reads the
 * summary table of the chosen one, writes its rows with the group's name to a work table such as
 * ld/dy104, and shows a report from them. The tests choose groups by position through ui.act, and
 * a group without data answers with kNoData. The work table holds the group chosen last, while
 * ui.reports gathers every report shown.
 */
#include "summary/commands.h"
#include "support/office.h"

namespace vemo {
namespace {

using SummaryPrints = OfficeTest;

const std::string kNoData = "无该汇总表数据, 请按任意键返回！";

TEST_F(SummaryPrints, NamesTheGroupAndWorksOutTheAveragesOfEachRow) {
  add("ld/hbt3a", {{{"b11", "01"}, {"w52", "9"}}});
  // The first row gives w101 = 2 * 1000 / 3 = 667 and w102 = 1 * 1000 / 16 = 63 after rounding.
  // The second has w12 = 7 but no w08 to divide by, and gets 0.
  add("ld/hbt13a", {{{"b11", "01"},
                     {"row_name", "总计"},
                     {"w52", "2"},
                     {"w12", "2"},
                     {"w08", "3"},
                     {"w13", "1"},
                     {"w09", "16"},
                     {"w18", "3"},
                     {"w10", "1"},
                     {"w19", "4"},
                     {"w11", "1"},
                     {"w68", "5"},
                     {"w67", "1"}},
                    {{"b11", "02"}, {"w12", "7"}}});
  for (const auto print : {dyhz1041, dyhz1041g, dyhz1041s}) {
    // Position 0 reads ld/hbt3a and position 10 reads ld/hbt13a, so the table number is the
    // position plus 3.
    ui.act(0).act(10).close();
    print(context);
    EXPECT_THAT(rows("ld/dy104", "b11 zclx w101 w102 w103 w104 w105"),
                ElementsAre("01|私    营|667|63|3000|4000|5000", "02|私    营|0|0|0|0|0"));
    EXPECT_THAT(ui.reports.back().text, AllOf(HasSubstr("私    营"), HasSubstr("667")));
  }
  EXPECT_EQ(ui.items.back(), "11.私    营");
  EXPECT_THAT(ui.reports.front().text, HasSubstr("国有中央"));
  EXPECT_EQ(ui.reports.back().layout, "ld/dy1041s.toml");
}

TEST_F(SummaryPrints, RefusesEmptyMissingAndUnknownGroups) {
  add("ld/dy1041ml", {{{"hh", "12.未知"}}});
  lj.remove("ld/hbt4a.dbf");
  // The first row decides whether a group has data. Row 02 counts a unit, but row 01 has an empty
  // w52, so the group is refused.
  add("ld/hbt5a", {{{"b11", "01"}}, {{"b11", "02"}, {"w52", "1"}, {"w12", "1"}, {"w08", "1"}}});
  ui.act(0).act(1).act(10).act(2);
  dyhz1041(context);
  EXPECT_EQ(ui.messages, Lines(4, kNoData));
  EXPECT_THAT(ui.reports, IsEmpty());
  // The refused group's rows are already in the work table, without a name and without averages:
  // row 02 would otherwise show 1000.
  EXPECT_THAT(rows("ld/dy104", "b11 zclx w101"), ElementsAre("01||0", "02||0"));
}

TEST_F(SummaryPrints, TheOccupationPrintHasAveragesOfItsOwn) {
  // The total wage is 90 * 1000 / 3 = 30000. The first occupation has 50 for 1 person, hence
  // 50000, and the last 40 for 2, hence 20000. One without persons gets 0.
  fill("ld/vemo", {unit("A00000001", {{"w08", "3"},
                                      {"w09", "3"},
                                      {"w76", "1"},
                                      {"w80", "2"},
                                      {"w12", "90"},
                                      {"w13", "90"},
                                      {"w81", "50"},
                                      {"w85", "40"}})});
  m32py(context);
  ui.act(7);
  dyhz1041y(context);
  EXPECT_EQ(rows("ld/dy104y", "zclx w20 wa86 wa87 wa90").front(), "全部|30000|50000|0|20000");
  EXPECT_THAT(ui.reports.at(0).text, HasSubstr("50000"));
}

TEST_F(SummaryPrints, TheChangesPrintTestsPersonsAndTheSheetPrintUnits) {
  // dyhz1042 refuses this group although w52 is 1, since it looks at w01, and accepts ld/hbt4a,
  // which has w01 but no w52. dyhz1043 goes by w52 in the ld/ghbt tables.
  add("ld/hbt3a", {{{"w52", "1"}}});
  add("ld/hbt4a", {{{"w01", "1"}, {"w12", "1"}, {"w08", "1"}}});
  add("ld/ghbt4a", {{{"w52", "1"}, {"r27", "4321"}}});
  for (const auto print : {dyhz1042, dyhz1043}) {
    ui.act(0).act(1).close();
    print(context);
    EXPECT_EQ(ui.items.back(), "10.国有独资");
  }
  EXPECT_EQ(ui.messages, Lines(2, kNoData));
  // The source row has w12 = 1 and w08 = 1, so the 0 shows that this print works out no averages.
  EXPECT_THAT(rows("ld/dy104", "zclx w101"), ElementsAre("国有地方|0"));
  EXPECT_THAT(rows("ld/dygzw", "zclx r27"), ElementsAre("国有地方|4321"));
  EXPECT_THAT(ui.reports.at(1).text, HasSubstr("4321"));
}

TEST_F(SummaryPrints, TheTableDrivenPrintsTakeTheRowsOfOneUnitType) {
  // The row of type 1 must not appear under type 2. The title row has no bh and is still copied.
  add("ld/vemohy", {{{"lx", "2"}, {"name", "标题"}},
                    {{"lx", "1"}, {"name", "别的"}},
                    {{"lx", "2"}, {"bh", "001"}, {"wa23", "123"}, {"wa36", "456"}}});
  ui.act(0).act(2).close().act(2);
  dyhzgj1(context);
  dyhzgj2(context);
  EXPECT_THAT(ui.messages, ElementsAre(kNoData));
  EXPECT_THAT(rows("ld/vemohya", "name bh zclx"), ElementsAre("标题||集体单位", "|001|集体单位"));
  EXPECT_THAT(ui.reports.at(0).text, HasSubstr("123"));
  EXPECT_THAT(ui.reports.at(1).text, HasSubstr("456"));
}

}  // namespace
}  // namespace vemo
