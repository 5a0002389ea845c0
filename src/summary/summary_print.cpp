/*
 * Prints summary tables by copying the chosen rows into a print table and previewing a report on
 * it. A choice in the list form leads to a Chosen, either from the table of a unit group or from
 * the rows of one unit type, and print_rows handles both alike. Nothing is totalled here: the
 * summaries must have been run before, and a table that does not exist is reported as having no
 * data.
 */
#include "summary/summary_print.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/list_choice_form.h"
#include "common/parameters.h"
#include "common/preview.h"
#include "summary/commands.h"
#include "summary/unit_groups.h"
#include "summary/unit_types.h"
#include "table/field_copier.h"

namespace vemo {
namespace {

constexpr int kPrintCodeWidth = 2;

/// What the user chose to print. Without a table there is nothing.
struct Chosen {
  // Stored in zclx of the printed rows, as the name of the group.
  std::string_view label;
  std::optional<Table> table;
  Records rows;
};

void choose_and_print(Context& context, const SummaryPrint& print, std::vector<std::string> items,
                      const std::function<void(const Choice&)>& work) {
  list_choice_form(context,
                   {.caption = print.caption,
                    .background = "icon/santa fe stucco.bmp",
                    .list = {.prompt = print.prompt, .items = fixed_items(std::move(items))},
                    .action = "确  认"},
                   work);
}

/// Refills the print table and previews it, if it then has data.
void print_rows(Context& context, const SummaryPrint& print, const Chosen& chosen,
                const std::optional<ReportPeriod>& period = std::nullopt) {
  // The writer keeps the layout of the existing print table, so what is printed depends on the
  // fields that this table has.
  TableWriter writer(Table(context.lj, print.print_table));
  const Schema& schema = writer.schema();
  RecordBuffers rows;
  if (chosen.table) {
    const FieldCopier copier(chosen.table->schema(), schema);
    for (const Record row : chosen.rows) copier.copy(row, rows.emplace_back(schema));
  }
  // The test for no rows must come first, as front() needs one. In a summary table the rows are
  // sorted by b11, so the first is 01, the group's total: a 0 there stands for the whole group.
  if (rows.empty() || (!print.no_data_field.empty() &&
                       rows.front().number(schema.field(print.no_data_field)) == 0)) {
    // The print table is refilled even now, so it does not keep the rows of an earlier print.
    // Group name and averages are left out, as no preview follows.
    writer.add(records_of(rows));
    writer.commit();
    context.ui.xqts2("无该汇总表数据, 请按任意键返回！");
    return;
  }

  const RecordEdit name_group = [zclx = schema.field("zclx"), label = to_gbk(chosen.label)](
                                    RecordBuffer& row) { row.set(zclx, label); };
  // The last argument is the number of months: a period with mom 6 passes 6, and without a period
  // it is 1.
  writer.add(
      records_of(rows),
      in_turn({name_group, store_averages(schema, print.averages, period ? period->mom : 1)}));
  const Table printed = writer.commit();
  ReportValues values;
  // Without a period the report gets no year or month values.
  if (period) values = {{"year", period->year.view().utf8()}, {"mon", std::to_string(period->mom)}};
  preview_then_print(context, print.report, printed, printed.records(), std::move(values));
}

Chosen chosen_group(const Folder& lj, const SummaryPrint& print, std::string_view print_code) {
  for (const UnitGroup& group : unit_groups(print.offers_private_group)) {
    const std::string name = group.summary_table(print.family);
    // The file is looked for before the table is opened, so a group that has not been summarised
    // is passed over and not opened.
    if (group.print_code() != print_code || !lj.has(table_file(name))) continue;
    const Table table(lj, name);
    return {group.label, table, table.records()};
  }
  // Without a table print_rows gets no rows, and so tells the user that there is no data.
  return {};
}

/// The print of the table-driven summary, which is by unit type and has its averages already.
void unit_type_print(Context& context, std::string_view report) {
  const SummaryPrint print{
      .print_table = "ld/vemohya", .no_data_field = "", .averages = {}, .report = report};
  std::vector<std::string> items;
  // The items must keep the order of kUnitTypes, because the index of the choice is used to look
  // up the type there.
  for (const UnitType& type : kUnitTypes) items.emplace_back(type.item);
  choose_and_print(context, print, std::move(items), [&](const Choice& choice) {
    const UnitType& type = kUnitTypes[choice.index];
    const Table table(context.lj, kDefinedRows);
    print_rows(context, print, {type.label, table, rows_of_type(table, type)});
  });
}

}  // namespace

void summary_print(Context& context, const SummaryPrint& print) {
  std::vector<std::string> items = listed_items(context.lj, "ld/dy1041ml");
  if (print.offers_private_group) items.emplace_back("11.私    营");
  choose_and_print(context, print, std::move(items), [&](const Choice& choice) {
    // Asked for anew at each choice, and only for a monthly print. An empty period is therefore
    // normal for the others and means a missing period only if `monthly` is set.
    const std::optional<ReportPeriod> period =
        print.monthly ? period_or_dialog(context) : std::nullopt;
    if (print.monthly && !period) {
      // Returns before print_rows, so the print table keeps its contents.
      choice.form.lock();
      return;
    }
    print_rows(context, print, chosen_group(context.lj, print, choice.code(kPrintCodeWidth)),
               period);
  });
}

void dyhz1041(Context& context) { summary_print(context, {.report = "ld/dy1041"}); }

void dyhz1041g(Context& context) { summary_print(context, {.report = "ld/dy1041g"}); }

void dyhz1041s(Context& context) { summary_print(context, {.report = "ld/dy1041s"}); }

void dyhz1041y(Context& context) {
  // SummaryPrint holds only a span of the averages, so this vector must live until summary_print
  // returns.
  std::vector<AverageWage> averages{{"w20", "w12", "w08"}};
  averages.insert(averages.end(), std::begin(kOccupationAverages), std::end(kOccupationAverages));
  summary_print(context,
                {.print_table = "ld/dy104y", .averages = averages, .report = "ld/dy1041y"});
}

// Reads the same ld/hbt tables as the labour print but judges by w01 whether a group has data, and
// stores no averages.
void dyhz1042(Context& context) {
  summary_print(context, {.caption = "从业人员变动情况汇总表打印",
                          .prompt = "请选择<从业人员变动情况>汇总表：",
                          .offers_private_group = false,
                          .no_data_field = "w01",
                          .averages = {},
                          .report = "ld/dy1042"});
}

// Prints the ld/ghbt tables that m33p writes. The test for data stays on w52, which is among the
// figures summed there.
void dyhz1043(Context& context) {
  summary_print(context, {.caption = "劳动情况表附表汇总表打印",
                          .prompt = "请选择<劳动情况表附表>汇总表：",
                          .family = "ld/ghbt",
                          .offers_private_group = false,
                          .print_table = "ld/dygzw",
                          .averages = {},
                          .report = "ld/dy1043"});
}

void dyhzgj1(Context& context) { unit_type_print(context, "ld/dyhzgj1"); }

void dyhzgj2(Context& context) { unit_type_print(context, "ld/dyhzgj2"); }

}  // namespace vemo
