/*
 * Handles two list forms around the transcription table. scgl() offers the rows of ld/k1, and
 * generate() takes the chosen code through kIndicators to a grouping field and a table of names,
 * with which the table is refilled from the annual units. dygl() offers the rows of ld/glml, and
 * print() previews what the last refill left, so generating has to come first. The two forms share
 * nothing but that table on disk.
 */
#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/average_wage.h"
#include "common/list_choice_form.h"
#include "common/preview.h"
#include "common/unit_table.h"
#include "files/error.h"
#include "summary/commands.h"
#include "summary/transcription_table.h"

namespace vemo {
namespace {

constexpr int kIndicatorCodeWidth = 4;
constexpr std::string_view kIndicatorList = "ld/k1";

/// What a transcription table can be grouped by.
struct Indicator {
  std::string_view code;
  std::string_view field;
  /// The table in ld that names the field's values.
  std::string_view names;
};

// clang-format off
constexpr Indicator kIndicators[] = {
    {"B06",  "b06",  "dmb06"},
    {"B061", "b061", "dmb061"},
    {"B062", "b062", "dmb062"},
    {"B521", "b521", "dmb521"},
    {"B522", "b522", "dmb522"},
    {"B052", "b052", "dmb052"},
    {"B071", "b071", "b071"},
    {"B072", "b072", "b072"},
    {"B073", "b073", "b073"},
    {"B07",  "b07",  "b07"},
    {"B08",  "b08",  "dmb08"},
    {"B081", "b081", "dmb081"},
    {"B19",  "b19",  "dmb19"},
    {"B801", "b801", "dmb801"},
    {"B85",  "b85",  "dmb85"},
    {"B001", "b001", "dmb001"},
};
// clang-format on

std::vector<std::string> indicator_items(const Folder& lj) {
  const Table list(lj, kIndicatorList);
  const Field a1 = list.field("a1");
  const Field name = list.field("name");
  std::vector<std::string> items;
  for (const Record row : list.records()) {
    // The code is padded to one place more than the width of a1, so the names line up and a code
    // that fills a1 still has a blank behind it.
    items.push_back(padded(row.text(a1), a1.width + 1).view().utf8() +
                    row.text(name).trimmed().utf8());
  }
  return items;
}

const Indicator& indicator_of(const Choice& choice) {
  const std::string code = choice.code(kIndicatorCodeWidth);
  // The whole code is compared, so B06 does not match B061 and the order of kIndicators does not
  // matter.
  for (const Indicator& indicator : kIndicators) {
    if (indicator.code == code) return indicator;
  }
  // Reached when ld/k1 lists a code that has no entry in kIndicators. The index counts from 0, so
  // index 2 is reported as row 3.
  throw Error(Fault::kBadInstallation,
              fmt::format("{}第{}行的分类指标“{}”不存在", table_file(kIndicatorList),
                          choice.index + 1, code));
}

void generate(const Folder& lj, const Choice& choice) {
  Form& form = choice.form;
  const Table units(lj, kAnnualUnits);
  if (units.empty()) {
    form.show_status("I102-2表数据库为空，无法生成过录表，按任意键返回！");
    return;
  }
  form.show_status("正在生成I102-2表过录表,请稍等！");
  const std::string sc_a1 = choice.code(kIndicatorCodeWidth);
  // Without a code the form is locked and the transcription table stays as it was.
  if (sc_a1.empty()) {
    form.lock();
    return;
  }
  form.show_status(fmt::format("sc_a1={:<4}*", sc_a1));
  const Indicator& indicator = indicator_of(choice);
  form.show_status(
      fmt::format("sc_a1={:<4} pa={}   pb={}", sc_a1, indicator.field, indicator.names));
  write_transcription_table(units, indicator.field,
                            Table(lj, fmt::format("ld/{}", indicator.names)));
  form.show_status("I102-2表过录表生成完毕！");
}

void print(Context& context, const Choice& choice) {
  Table table(context.lj, kTranscriptionTable);
  if (table.empty()) {
    context.ui.xqts2("无该过录表数据, 请按任意键返回！");
    return;
  }
  // The averages are stored anew before printing, and the table that the update returns is the one
  // printed.
  table = update_table(table, store_averages(table.schema(), kStaffAverages));
  const std::string sc_a2 = choice.item.substr(0, 1);
  // The first character of the item picks the layout: 3 prints with ld/lk23. An empty item
  // compares below 1 and so prints nothing, like anything else outside 1 to 5.
  if (sc_a2 >= "1" && sc_a2 <= "5") {
    preview_then_print(context, "ld/lk2" + sc_a2, table, table.records());
  }
}

}  // namespace

void scgl(Context& context) {
  list_choice_form(context,
                   {.caption = "年报过录表生成",
                    .background = "icon/clouds.jpg",
                    .list = {.prompt = "请选择生成过录表的分类指标：",
                             .headings = {" 代 码", "      代码名称"},
                             .items = fixed_items(indicator_items(context.lj))},
                    .action = "生成过录表"},
                   [&](const Choice& choice) { generate(context.lj, choice); });
}

void dygl(Context& context) {
  list_choice_form(context,
                   {.caption = "年报表过录表打印",
                    .background = "icon/clouds.jpg",
                    .list = {.prompt = "请选择需打印的过录表：",
                             .headings = {"     过录表类型"},
                             .items = fixed_items(listed_items(context.lj, "ld/glml"))},
                    .action = "打印过录表"},
                   [&](const Choice& choice) { print(context, choice); });
}

}  // namespace vemo
