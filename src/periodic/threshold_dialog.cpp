/*
 * Shows the first record of a threshold table in a window with four slots and a button, and leaves
 * the editing to edit_record.
 */
#include "periodic/threshold_dialog.h"

#include "common/record_screen.h"

namespace vemo {

void threshold_dialog(Context& context, std::string_view table) {
  // The slots stand in the gaps of the two labels.
  const Screen screen = {
      {{2, 3}, "平均月低工资        元，月高工资        元", "cs8", 16},
      {{2, 3}, "", "cs9", 37},
      {{4, 3}, "平均人数误差        人，并且误差        ％", "cs10", 16},
      {{4, 3}, "", "cs11", 37},
  };
  TableEditor editor(context.lj, table);
  // Found before the window opens, so that an empty table fails before any dialog is seen.
  const std::size_t position = editor.table().first_record().position();

  const std::unique_ptr<CharWindow> win =
      context.ui.open_window({.title = "其他关系审核工作状态确认表", .rows = 10, .columns = 60});
  edit_record(*win, screen, editor, position, PushButton{.at = {7, 20}, .caption = "确  认"});
}

}  // namespace vemo
