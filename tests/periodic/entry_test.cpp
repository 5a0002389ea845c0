/*
 * Runs the periodic entry, browse, print and clear commands against a scripted screen and checks
 * what they leave in the tables. Each test stores its units, queues the answers in the order the
 * command will ask for them, and only then calls the command. The results are read back as joined
 * rows or, where the encoding matters, as raw bytes.
 */
#include "common/unit_table.h"
#include "periodic/commands.h"
#include "support/office.h"

namespace vemo {
namespace {

using PeriodicEntry = OfficeTest;

TEST_F(PeriodicEntry, ANewUnitComesFromTheAnnualTableAndElseFromTheRegister) {
  add(kAnnualUnits, {unit("A00000001", {{"b109", "91X"}, {"axe", "98"}, {"w01", "7"}})});
  add("ld/lddm",
      {{{"b01", "A00000001"}, {"b02", "旧名"}}, {{"b01", "A00000002"}, {"b02", "名录"}}});
  for (const char* code : {"A00000001", "A00000002", "A00000003"})
    ui.type({code}).fill({}).type({"Y"});
  d10(context);
  // The first unit takes b109 and axe from its annual record but not w01, which starts at 0
  // although the annual figure is 7. The register gives the second unit just its name.
  EXPECT_THAT(rows(kPeriodicUnits, "b01 b02 b109 axe w01 bz"),
              ElementsAre("A00000001|单位A00000001|91X|98|0|1", "A00000002|名录|||0|1",
                          "A00000003||||0|1"));
}

TEST_F(PeriodicEntry, TheLabourScreenCreatesOnlyAnnualUnitsAndEndsWithUndividedAverages) {
  set_period("2017", 3);
  add(kAnnualUnits, {unit("A00000001", {{"b109", "91X"}, {"fr", "李二"}, {"w12", "999"}})});
  add(kPeriodicUnits, {unit("A00000002", {{"wa1", "5"}})});
  add("ld/lddm", {{{"b01", "A00000003"}}});
  ui.type({"A00000002"}).fill({}).type({"Y"});
  ui.type({"A00000001"}).fill({{"w08", "30"}, {"w12", "300"}}).type({"Y", "A00000003"});
  d11(context);
  // The average is 300 * 1000 / 30 = 10000, not divided by the three months of the period. The
  // unit saved without figures has its stored 5 replaced by 0.
  EXPECT_THAT(rows(kPeriodicUnits, "b01 b109 fr1 wa1"),
              ElementsAre("A00000002|||0", "A00000001||李二|10000"));
  EXPECT_THAT(ui.screens.back().at(0), HasSubstr("该单位法人表101-1未录，不能录入QAN202-2表"));
}

TEST_F(PeriodicEntry, AUnitWhoseCodeNoKeyTypesOpensFromAPasteWithAFigureStoredAsNoNumber) {
  set_period("2017", 3);
  const std::string code = "1101080一";
  add(kAnnualUnits, {unit(code)});
  add(kPeriodicUnits, {unit(code)});
  store_bytes(kPeriodicUnits, 1, "w01", "\xA3\xB1");
  ui.paste(Departure::Way::kEnter, code).fill({{"b07", "0111"}}).type({"Y"});
  d10(context);
  ui.paste(Departure::Way::kEnter, code).fill({{"w05", "3"}}).type({"Y"});
  d11(context);
  EXPECT_EQ(ui.slots_put.at("w01").value, "１");
  // The second round fills only w05, so the stored bytes of w01 must survive that save; the third
  // round types 7 over them.
  EXPECT_EQ(field_bytes(kPeriodicUnits, 1, "w01"), "\xA3\xB1");
  ui.paste(Departure::Way::kEnter, code).fill({{"w01", "7"}}).type({"Y"});
  d11(context);
  EXPECT_THAT(rows(kPeriodicUnits, "b01 b07 w01 w05"), ElementsAre(code + "|0111|7|3"));
  EXPECT_EQ(field_bytes(kPeriodicUnits, 1, "b01"), "1101080\xD2\xBB");
}

TEST_F(PeriodicEntry, ThePeriodicTableIsBrowsedPrintedAndClearedApartFromTheAnnualOne) {
  add(kAnnualUnits, {unit("A00000009")});
  add(kPeriodicUnits, {unit("B00000001", {{"w12", "4321"}}), unit("A00000002")});
  browse_periodic(context);
  const Grid& grid = ui.grids.at(0);
  EXPECT_THAT(rows_of(grid.table, grid.records, "b01"), ElementsAre("A00000002", "B00000001"));
  EXPECT_EQ(grid.columns.size(), grid.table.schema().fields().size());

  // Records are picked in code order: 1 is B00000001 for the first print and 0 is A00000002 for
  // the second. The closing Y is for clear_periodic.
  ui.act(1).close().act(0).close().type({"Y"});
  vemoxsd(context);
  vemoxsd1(context);
  EXPECT_THAT(ui.reports.at(0).text, HasSubstr("\n4321\n"));
  EXPECT_THAT(ui.reports.at(1).text, HasSubstr("\n单位A00000002\n"));

  clear_periodic(context);
  EXPECT_THAT(rows(kPeriodicUnits, "b01"), IsEmpty());
  EXPECT_THAT(rows(kAnnualUnits, "b01"), ElementsAre("A00000009"));
}

}  // namespace
}  // namespace vemo
