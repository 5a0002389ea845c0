/*
 * Lists the units of a table by code and previews the form of each one that the user picks. The
 * three commands set only caption, action and report, and take the rest from the defaults of
 * BaseTablePrint. List and handler share the sorted records, so an index in the list is also an
 * index into them.
 */
#include "annual/base_table_print.h"

#include "annual/commands.h"
#include "common/list_choice_form.h"
#include "common/preview.h"
#include "table/order.h"

namespace vemo {

void base_table_print(Context& context, const BaseTablePrint& print) {
  const Table table(context.lj, print.units);
  const Field code = table.field(print.code);
  const Field name = table.field(print.name);
  const Records units = sorted(table, print.code);
  // The code is padded to one more than its width so that the name starts under the second
  // heading: a code 9 wide puts it in column 10.
  const auto item = [&](std::size_t index) {
    return padded(units[index].text(code), code.width + 1).view().utf8() +
           units[index].display(name);
  };

  list_choice_form(context,
                   {.caption = print.caption,
                    .background = print.background,
                    .list = {.prompt = "请选择需打印的单位：",
                             .headings = {print.code_heading, "          单  位  名  称"},
                             .heading_columns = {0, static_cast<int>(code.width) + 1},
                             .items = {units.size(), item}},
                    .action = print.action},
                   [&](const Choice& choice) {
                     const GbkView chosen = units[choice.index].text(code);
                     // The choice is made by code and not by position, so records that share a
                     // code are previewed together.
                     const auto is_chosen = [&](Record unit) { return unit.text(code) == chosen; };
                     preview_then_print(context, print.report, table, selected(units, is_chosen));
                   });
}

void vemoxs1(Context& context) {
  base_table_print(
      context, {.caption = "法人基本情况基层表打印", .action = "打印101-1表", .report = "ld/b0"});
}

void vemoxs(Context& context) {
  base_table_print(
      context, {.caption = "QAN102-2表基层表打印", .action = "打印QAN102-2表", .report = "ld/b1"});
}

void vemoxsy(Context& context) {
  base_table_print(context,
                   {.caption = "102-1表基层表打印", .action = "打印102-1表", .report = "ld/b1y"});
}

}  // namespace vemo
