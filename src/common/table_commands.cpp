#include "common/table_commands.h"

#include <utility>

#include "table/order.h"
#include "table/table_writer.h"

namespace vemo {

void clear_table(Context& context, const Clearing& clearing) {
  const std::unique_ptr<CharWindow> win1 =
      context.ui.open_window({.rows = 3, .columns = clearing.window_columns, .close_box = true});
  if (!yes_no_prompt(*win1, {1, 10}, clearing.question)) return;
  empty_table(context.lj, clearing.table);
  wait_message(*win1, clearing.done);
}

std::optional<Grid> grid_of_units(Context& context, std::string_view table, std::string title) {
  const Table units(context.lj, table);
  if (units.empty()) {
    context.ui.xqts2("无数据, 请按任意键返回！");
    return std::nullopt;
  }
  Grid grid{.title = std::move(title), .table = units, .records = sorted(units, "b01")};
  for (const Field& field : units.schema().fields()) grid.columns.push_back({field.name, field});
  return grid;
}

}  // namespace vemo
