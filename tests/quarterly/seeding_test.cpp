/*
 * Fills the annual unit table, lets m61 turn it into code-table records, and compares those and
 * the work tables under ld. The answers to the menus are queued before the command runs, because
 * it takes them while it works.
 */
#include "common/unit_table.h"
#include "quarterly/commands.h"
#include "quarterly/invented_forms.h"
#include "quarterly/tables.h"

namespace vemo {
namespace {

class Seeding : public OfficeTest {
 protected:
  void convert() {
    ui.act().close();
    m61(context);
  }
};

TEST_F(Seeding, EveryUnitBecomesABasicFormAndOtherFormsStay) {
  add(kAnnualUnits,
      {unit("A00000001", {{"b0011", "002"}, {"w01", "30"}, {"w02", "9"}, {"axe", "98"}}),
       unit("A00000002", {{"b0011", "003"}, {"b06", "100"}, {"b80", "9"}, {"w01", "7"}}),
       unit("A00000003", {{"b0011", "001"}, {"b06", "120"}, {"b07", "8210"}, {"w01", "5"}})});
  // A00000001 is already registered, as a composite form. The conversion makes it basic: a0 turns
  // from 2 to 1, and b1, b26 and p3 fall to 0, while p7 = 6 and the mark bz1 stay.
  Values known = composite_form("1A00000001", {1, 26});
  known.insert({{"p3", "4"}, {"p7", "6"}, {"bz1", "1"}});
  add(kI202Codes, {composite_form("5OTHER", {1}), known});

  // The second run meets its own results and must neither double nor change them.
  for (int run = 1; run <= 2; ++run) {
    convert();
    EXPECT_THAT(
        rows(kI202Codes, "a1 a0 a2 a3 a4 p1 p2 p3 p6 p7 b1 b26 bz1"),
        ElementsAre("5OTHER|2||||0|0|0|0|0|1|0|", "1A00000001|1|1|2|09|30|30|0|0|6|0|0|1",
                    "3A00000003|1|3|2|22|5|5|0|0|0|0|0|", "A00000002|1||6|09|7|0|0|7|0|0|0|"));
  }
  EXPECT_EQ(rows(kI202Codes, "a b001 b0011 c18 c09 c07 c007 axe").at(1),
            "单位A00000001|010000|002|110|10|13|1310|98");
  EXPECT_THAT(rows("ld/dmk", "b01 w02"), ElementsAre("A00000003|5", "A00000001|30", "A00000002|7"));
  EXPECT_THAT(rows("ld/cxout", "w02 b070 b071"), ElementsAre("9|13|03", "0|13|03", "0|82|16"));
  EXPECT_EQ(rows(kAnnualUnits, "w02 b070 b071"), rows("ld/cxout", "w02 b070 b071"));
  EXPECT_THAT(rows("ld/dm", "b01"), IsEmpty());
  EXPECT_THAT(ui.reports.at(0).text, HasSubstr("单位A00000003"));
}

// A00000001 and A00000003 share b0011 001, and so the key 1001. The name that stays is that of
// A00000001, although it was added first: its b001 is 020000, and "later" does not mean the order
// of insertion.
TEST_F(Seeding, OfUnitsWithOneSequenceNumberTheLaterLeavesItsValues) {
  fill("ld/zhdm", {{{"dqm", "2"}, {"name", "按顺序号"}}});
  add(kAnnualUnits, {unit("A00000001", {{"b001", "020000"}, {"b0011", "001"}}),
                     unit("A00000002", {{"b0011", "002"}}), unit("A00000003", {{"b0011", "001"}})});
  convert();
  EXPECT_THAT(ui.items, ElementsAre("2- 按顺序号"));
  EXPECT_THAT(rows(kI202Codes, "a1 a"), ElementsAre("1001|单位A00000001", "1002|单位A00000002"));
}

TEST_F(Seeding, WithoutUnitsOrAKnownKindNothingIsWritten) {
  convert();
  add(kAnnualUnits, {unit("A00000001")});
  fill("ld/zhdm", {{{"dqm", "3"}}});
  convert();
  EXPECT_THAT(ui.said, ElementsAre("I102表数据库为空，无法转换代码，按任意键返回！",
                                   "转换种类应为1或2，无法转换代码！"));
  EXPECT_FALSE(lj.has("ld/cxout.dbf"));
}

}  // namespace
}  // namespace vemo
