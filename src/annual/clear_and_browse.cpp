/*
 * Clears the annual unit table after a question, and shows its records in a grid of eleven
 * columns; shared helpers do the work with the settings given here.
 */
#include <utility>

#include "annual/commands.h"
#include "common/table_commands.h"
#include "common/unit_table.h"

namespace vemo {

void clear_annual(Context& context) {
  clear_table(context, {.table = kAnnualUnits,
                        .question = "101-1年报表和I102数据将被全部删除，确定吗？(Y/N)",
                        .done = "年报数据库已删除,按任意键返回!"});
}

void browse_annual(Context& context) {
  std::optional<Grid> grid = grid_of_units(context, kAnnualUnits, "年 报 已 录 数 据 一 览 表 ");
  // The grid is optional, and the lines below dereference it, so the command ends here without
  // one.
  if (!grid) return;
  // This refers into the grid, so the columns must be filled before the grid is moved into browse.
  const Table& units = grid->table;
  grid->columns = {
      {"法人代码", units.field("b01")},         {"统计管理代码", units.field("b001")},
      {"序号", units.field("b0011")},           {"      单  位  名  称  ", units.field("b02")},
      {" 单位数 ", units.field("w52")},         {"年末人数", units.field("w01")},
      {"在岗职工年末人数", units.field("w05")}, {"平均人数", units.field("w08")},
      {"在岗职工平均人数", units.field("w09")}, {"从业人员年均工资", units.field("wa1")},
      {"在岗职工年均工资", units.field("wa2")},
  };
  context.ui.browse(*std::move(grid));
}

}  // namespace vemo
