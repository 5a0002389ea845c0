/*
 * Prints the results of the I202 form: two menus that print one group of the summary, and a list
 * of the basic forms. Both menus run through group_print_form and print_group and differ in the
 * GroupPrint they pass, above all in has_data, the test that stands between the chosen group and
 * the preview. The third print takes its rows from a work copy instead.
 */
#include <functional>
#include <string>
#include <vector>

#include "annual/base_table_print.h"
#include "common/list_choice_form.h"
#include "common/preview.h"
#include "quarterly/commands.h"
#include "quarterly/form_layout.h"
#include "quarterly/tables.h"
#include "table/order.h"
#include "table/table_writer.h"
#include "table/total.h"

namespace vemo {
namespace {

struct GroupPrint {
  std::string caption;
  std::string prompt;
  /// Whether these rows of the print table are worth printing.
  std::function<bool(const Table&, const Records&)> has_data;
  std::string_view report;
};

// Rows alone are not enough here: a group whose d1 and d2 both total 0 counts as without data,
// even if it has wages.
bool counts_persons(const Table& summary, const Records& rows) {
  const std::vector<Number> sums = sums_of(rows, summary.fields("d1 d2"));
  return sums[0] != 0 || sums[1] != 0;
}

bool has_rows(const Table& /*summary*/, const Records& rows) { return !rows.empty(); }

void print_group(Context& context, const GroupPrint& print, GbkView group) {
  const Table summary(context.lj, kI202SummaryPrint);
  const Field a2 = summary.field("a2");
  const auto rows_of = [&](GbkView wanted) {
    // A group is matched by the first character of a2, so `wanted` must be one character long.
    return selected(summary.records(), [&](Record row) { return row.text(a2).left(1) == wanted; });
  };
  // Group 8 is all forms: without it there has been no summary.
  if (print.has_data(summary, rows_of("8")) && print.has_data(summary, rows_of(group))) {
    preview_then_print(context, print.report, summary, rows_of(group));
  } else {
    context.ui.xqts2("无该汇总表数据, 请按任意键返回！");
  }
}

void group_print_form(Context& context, const GroupPrint& print) {
  list_choice_form(
      context,
      {.caption = print.caption,
       .background = "icon/clouds.jpg",
       .list = {.prompt = print.prompt,
                .items = fixed_items(listed_items(context.lj, "lz/dy4041ml"))},
       .action = "确  认"},
      [&](const Choice& choice) { print_group(context, print, to_gbk(choice.code(1))); });
}

}  // namespace

void dy4041(Context& context) {
  group_print_form(context, {.caption = "定报汇总表打印",
                             .prompt = "请选择需打印的汇总表：",
                             .has_data = counts_persons,
                             .report = "lz/jg1"});
}

void dy4042(Context& context) {
  group_print_form(context, {.caption = "汇总表LD404-2表打印",
                             .prompt = "请选择需打印的LD404-2汇总表：",
                             .has_data = has_rows,
                             .report = "lz/jg2"});
}

void vemoxd(Context& context) {
  constexpr std::string_view kPrintCopy = "lz/ldprint";
  const Table data(context.lj, kI202Data);
  const Field a5 = data.field("a5");
  const auto is_basic = [&](Record record) { return is_basic_row(record.text(a5)); };
  // The data table also holds the rows of composite forms, which would put such a form on the list
  // once for each row. The copy is therefore rewritten from the basic rows, those with a5 "99",
  // before base_table_print gets its name.
  write_table(context.lj, kPrintCopy, data.schema(), selected(data.records(), is_basic),
              Durability::kWorkFile);
  base_table_print(context, {.caption = "QAN202-2表基层表打印",
                             .action = "打印QAN202-2表",
                             .report = "lz/b2",
                             .units = kPrintCopy,
                             .code = "a1",
                             .name = "a",
                             .code_heading = "报表编号"});
}

}  // namespace vemo
