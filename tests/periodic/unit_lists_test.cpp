/*
 * Checks two printed lists: the transcript of the periodic units, and the units gained and lost
 * between the annual and the periodic table. Both commands put a total row before its units, work
 * out monthly averages and leave working tables that the tests read back. They also write into the
 * source tables, so the tests look at those too.
 */
#include "common/unit_table.h"
#include "periodic/commands.h"
#include "support/office.h"

namespace vemo {
namespace {

class UnitLists : public OfficeTest {
 protected:
  UnitLists() { set_period("2017", 3); }

  static Values paid(const char* b01, const char* b0011, const char* w08, const char* w12) {
    return unit(b01, {{"b0011", b0011}, {"b02", b01}, {"w08", w08}, {"w12", w12}, {"bz", "1"}});
  }
};

TEST_F(UnitLists, TheTranscriptHasATotalRowAndMonthlyAveragesAndClearsTheMarkers) {
  add(kPeriodicUnits, {paid("B", "001", "5", "30"), paid("A", "002", "15", "270")});
  print_periodic_transcript(context);

  // Units come in the order of b0011, so B precedes A, and the total row carries the codes of the
  // last unit. Its average comes from the summed figures, 300 * 1000 / 20 / 3 = 5000, not from the
  // averages 2000 and 6000.
  EXPECT_THAT(
      rows("ld/lkd", "b01 b0011 b02 bz w52 w12 wa1"),
      ElementsAre("A|002| 合计||2|300|5000", "B|001|B|1|1|30|2000", "A|002|A|1|1|270|6000"));
  EXPECT_THAT(rows("ld/lk1", "b01 bz w52 wa1"), ElementsAre("B|1|1|0", "A|1|1|0"));
  EXPECT_THAT(rows(kPeriodicUnits, "b01 bz w52 wa1"), ElementsAre("B||1|0", "A||1|0"));

  // The total row is still told from the units, and shows none of their codes.
  print_periodic_transcript(context);
  EXPECT_THAT(ui.reports.at(1).text, HasSubstr("期末人数\n 合计\n2\n"));
  EXPECT_THAT(ui.reports.at(1).text, HasSubstr("\n001\nB\nB\n1\n"));
}

TEST_F(UnitLists, ChangesComeInTwoSectionsEachWithItsOwnMonths) {
  add(kPeriodicUnits, {paid("C", "002", "10", "30"), paid("BOTH", "001", "1", "1"),
                       paid("D", "001", "0", "60"), paid("C", "001", "10", "30")});
  add(kAnnualUnits, {paid("BOTH", "001", "9", "9"), paid("BOT", "007", "10", "120")});
  list_unit_changes(context);

  // BOTH is in both tables and appears in neither section, while BOT is not mistaken for it: codes
  // are compared whole. The first section divides by the three months of the period, 120 * 1000 /
  // 20 / 3 = 2000, the second by twelve, 120 * 1000 / 10 / 12 = 1000. D has a w08 of zero and gets
  // 0.
  EXPECT_THAT(rows("ld/lkd1", "b01 b0011 b02 bz w52 wa1"),
              ElementsAre("C|002|    一、增加单位名单||3|2000", "C|001|C|1|1|1000", "D|001|D|1|1|0",
                          "C|002|C|1|1|1000", "BOT|007|    二、减少单位名单||1|1000",
                          "BOT|007|BOT|1|1|1000"));
  EXPECT_THAT(rows("ld/vemoxz", "b01 bz wa1"), ElementsAre("C||0", "D||0", "C||0"));
  EXPECT_THAT(rows("ld/vemojs", "b01 bz w02"), ElementsAre("BOT||0"));
  EXPECT_THAT(rows("ld/lk1", "b01 bz"), ElementsAre("C|1", "D|1", "C|1"));
  EXPECT_THAT(rows("ld/lkd2", "bz w02"), ElementsAre("|0", "1|0"));
  EXPECT_EQ(Table(lj, "ld/lkd1").schema().record_size(),
            Table(lj, kPeriodicUnits).schema().record_size());

  fill(kPeriodicUnits, {paid("BOT", "", "0", "0"), paid("BOTH", "", "0", "0")});
  list_unit_changes(context);
  for (const char* table : {"ld/lkd1", "ld/lkd2", "ld/lk1", "ld/vemoxz", "ld/vemojs"}) {
    EXPECT_THAT(rows(table, "b01"), IsEmpty()) << table;
  }
  EXPECT_EQ(ui.reports.size(), 2U);
}

TEST_F(UnitLists, ATotalTooLargeForTheUnitLayoutWidensTheList) {
  // Each figure fills ten characters and the sum of two needs eleven, so the total needs a wider
  // field than the units do.
  add(kPeriodicUnits, {paid("A", "", "1", "-999999999"), paid("B", "", "1", "-999999999")});
  add(kAnnualUnits, {paid("C", "", "1", "9999999999"), paid("D", "", "1", "9999999999")});
  print_periodic_transcript(context);
  EXPECT_THAT(rows("ld/lkd", "w12"), ElementsAre("-1999999998", "-999999999", "-999999999"));

  fill(kPeriodicUnits, {paid("A", "", "1", "3")});
  list_unit_changes(context);
  EXPECT_THAT(rows("ld/lkd1", "w12"),
              ElementsAre("3", "3", "19999999998", "9999999999", "9999999999"));
}

TEST_F(UnitLists, RefusalsComeInTheirOrderAndOnlyTheChangeListCountsUnitsFirst) {
  set_period("", 3);
  print_periodic_transcript(context);
  list_unit_changes(context);
  add(kPeriodicUnits, {paid("A", "", "0", "0")});
  print_periodic_transcript(context);
  // The transcript stops at the missing period before it writes anything. The change list has
  // already counted when it stops there, which is why w52 is 1 in both tables at the end.
  EXPECT_THAT(rows(kPeriodicUnits, "w52 bz"), ElementsAre("0|1"));
  list_unit_changes(context);
  add(kAnnualUnits, {paid("A", "", "0", "0")});
  list_unit_changes(context);

  const std::string no_units = "无QAN202-2表数据, 请按任意键返回！";
  const std::string no_period = "    定报日期没有设定，请做<参数设置>！";
  EXPECT_THAT(ui.messages,
              ElementsAre(no_units, no_units, no_period,
                          "无年报数据, 请合并或导入年报数据,按任意键返回！", no_period));
  EXPECT_THAT(rows(kPeriodicUnits, "w52"), ElementsAre("1"));
  EXPECT_THAT(rows(kAnnualUnits, "w52"), ElementsAre("1"));
  EXPECT_FALSE(lj.has("ld/lkd1.dbf"));
}

}  // namespace
}  // namespace vemo
