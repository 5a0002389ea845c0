/*
 * Clears the I202 data or the code table through clear_table(), giving it the table, the question
 * to ask, the closing message and the width of the window.
 */
#include "common/table_commands.h"
#include "quarterly/commands.h"
#include "quarterly/tables.h"

namespace vemo {

void ld431a(Context& context) {
  clear_table(context, {.table = kI202Data,
                        .question = "将删除全部I202表数据，确定吗？",
                        .done = "I202表数据已全部删除,按任意键返回!",
                        .window_columns = 60});
}

void ld431c(Context& context) {
  clear_table(context, {.table = kI202Codes,
                        .question = "将删除全部代码库，确定吗？",
                        .done = "代码表数据库已全部删除,按任意键返回!",
                        .window_columns = 60});
}

}  // namespace vemo
