#include <fmt/core.h>

#include "exchange/commands.h"
#include "exchange/file_transfer_form.h"
#include "table/delimited_text.h"
#include "table/table_writer.h"

namespace vemo {
namespace {

void import_directory(Transfer& run) {
  const std::string file = "MLK.txt";
  if (!run.key_wait_prompt() ||
      !run.file_test({file}, fmt::format("无{}{}文件请仔细查对，请按键继续！", run.aa(), file))) {
    return;
  }

  run.show_hourglass();
  TableWriter directory(Table(run.lj(), "ld/mlk"));
  const Schema& schema = directory.schema();
  const Field axe = schema.field("axe");
  read_delimited({run.folder(), file, {.code_field = "b01"}}, schema, schema.fields("qx b01 b02"),
                 [&](RecordBuffer& row) {
                   row.set(axe, "98");
                   directory.add(row);
                 });
  run.show(fmt::format("共装入 {} 条记录", directory.commit().size()));
  run.report_beside_status("定报数据导入", "数据成功导入");
}

}  // namespace

void sanshang(Context& context) {
  file_transfer_form(
      context,
      {.caption = "四上单位名录导入",
       .variant = kR1,
       .chooser = "按此选择数据文件来源",
       .needs_folder = true,
       .instructions = {"操作说明：",
                        "四上名录做成文本，格式为：区县码，组织机构代码（字母大写），单位名称。",
                        "文件名为\"MLK.txt\""}},
      import_directory);
}

}  // namespace vemo
