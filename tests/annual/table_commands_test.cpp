/*
 * Runs the commands that delete, browse and print the annual units against a test office whose
 * answers are scripted in advance.
 */
#include "annual/commands.h"
#include "common/unit_table.h"
#include "support/office.h"

namespace vemo {
namespace {

using AnnualTable = OfficeTest;

TEST_F(AnnualTable, OnlyYesClearsIt) {
  add(kAnnualUnits, {unit("A00000001")});
  // Each clear_annual call takes one answer: Enter with nothing typed and a cancelled "Y" keep the
  // unit, the typed "y" deletes it.
  ui.leave(Departure::Way::kEnter).leave(Departure::Way::kCancel, "Y").type({"y"});
  clear_annual(context);
  clear_annual(context);
  EXPECT_EQ(rows(kAnnualUnits, "b01").size(), 1U);

  clear_annual(context);
  browse_annual(context);
  EXPECT_THAT(ui.said, Contains("年报数据库已删除,按任意键返回!"));
  EXPECT_THAT(ui.messages, ElementsAre("无数据, 请按任意键返回！"));
}

TEST_F(AnnualTable, IsBrowsedAndOfferedForPrintingInCodeOrder) {
  add(kAnnualUnits, {unit("B00000001", {{"w12", "4321"}}), unit("A00000002", {{"b02", ""}})});
  browse_annual(context);
  const Grid& grid = ui.grids.at(0);
  EXPECT_THAT(rows_of(grid.table, grid.records, "b01"), ElementsAre("A00000002", "B00000001"));

  // The second entry is chosen first: B00000001 prints its w12, then A00000002 must print nothing
  // of that unit.
  ui.act(1).act(0);
  vemoxs(context);
  EXPECT_THAT(ui.items, ElementsAre("A00000002 ", "B00000001 单位B00000001"));
  EXPECT_THAT(ui.reports.at(0).text, HasSubstr("\n4321\n"));
  EXPECT_THAT(ui.reports.at(1).text, Not(HasSubstr("B00000001")));
}

}  // namespace
}  // namespace vemo
