/*
 * Shows the first record of the parameter table on a form, lets the user edit it, and then brings
 * a second copy of the unit's name into line.
 */
#include "shell/parameter_window.h"

#include "common/parameters.h"
#include "common/record_screen.h"

namespace vemo {

void ld11(Context& context) {
  // The period is one printed line with two entries: year carries the label for both, and mom has
  // an empty one.
  const Screen screen = {
      {{1, 10}, "单位编号:", "cs3"},
      {.at = {3, 10}, .label = "单位名称:", .field = "b02", .typing = Typing::kWords},
      {.at = {5, 10}, .label = "单位负责人:", .field = "dwfzr", .typing = Typing::kWords},
      {.at = {7, 10}, .label = "统计负责人:", .field = "fr", .typing = Typing::kWords},
      {.at = {9, 10}, .label = "填 表 人:", .field = "name", .typing = Typing::kWords},
      {{11, 10}, "报表年月:      年    月", "year", 20},
      {{11, 10}, "", "mom", 28},
      {{13, 10}, "联系电话:", "tele"},
  };
  TableEditor editor(context.lj, kParameters);
  const Table& data = editor.table();
  const Record record = data.first_record();

  const std::unique_ptr<CharWindow> win2 =
      context.ui.open_window({.title = " 参数设置", .rows = 18, .columns = 70, .icon = "kor.ico"});
  edit_record(*win2, screen, editor, record.position());
  // The form edits only b02, so dwmc is set from it afterwards; before edit_record this would copy
  // the old name.
  editor.set(record.position(), data.field("dwmc"), record.text(data.field("b02")));
}

}  // namespace vemo
