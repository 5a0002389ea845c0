/*
 * Empties the periodic table after a question, or shows its units as a grid.
 */
#include <utility>

#include "common/table_commands.h"
#include "common/unit_table.h"
#include "periodic/commands.h"

namespace vemo {

void clear_periodic(Context& context) {
  clear_table(context, {.table = kPeriodicUnits,
                        .question = "101-1法人表和QAN202-2数据将被全部删除，确定吗？(Y/N)",
                        .done = "定报数据库已删除,按任意键返回!"});
}

void browse_periodic(Context& context) {
  std::optional<Grid> grid =
      grid_of_units(context, kPeriodicUnits, "QAN202-2 表 已 录 数 据 一 览 表");
  // Without a grid the command ends here and opens no browser.
  if (grid) context.ui.browse_beside_menu(*std::move(grid));
}

}  // namespace vemo
