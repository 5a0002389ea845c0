/*
 * Writes the I202 data or its summary from our tables to a delimited text file whose name carries
 * the period. Both routes change the codes to the outside coding while filling a staging table and
 * write the file from that, so the source tables keep their own codes. i202_transfer_form() runs
 * the dialogue and hands the chosen kind to export_text().
 */
#include "quarterly/commands.h"
#include "quarterly/form_layout.h"
#include "quarterly/text_files.h"
#include "quarterly/transfer_steps.h"
#include "table/delimited_text.h"

namespace vemo {
namespace {

constexpr std::string_view kRefusalTitle = "定报数据导出";

void write_and_report(Transfer& run, const std::string& stem, const Table& lines,
                      const Fields& fields) {
  const std::string file = stem + run.period_suffix() + ".txt";
  write_delimited(run.folder(), file, lines.records(), fields, Durability::kFlushed, "a1");
  report_written(run, lines.size(), run.aa() + file);
}

RecordEdit to_outside_coding(const Schema& schema) {
  return [a1 = schema.field("a1"), a3 = schema.field("a3"),
          a4 = schema.field("a4")](RecordBuffer& form) {
    // Drops the leading character, the form number that store_form_number() puts before the unit
    // code on import.
    form.set(a1, form.text(a1).from(1).left(kUnitCodeWidth));
    form.set(a3, outside_category(form.text(a3)));
    // The row " 7" goes out as "07"; " 5" lies below the first industry row and "10" has two
    // digits, so both stay as they are.
    form.set(a4, outside_row(form.text(a4), kFirstIndustryRow));
  };
}

void export_data(Transfer& run) {
  const Table data(run.lj(), kI202Data);
  if (data.empty()) return run.report(kRefusalTitle, "没有I202表数据，不能导出");
  const Table layout = make_scratch(Table(run.lj(), kDataTemplate), kDataStaging);
  if (!begin_writing(run, layout, data.size())) return;

  TableWriter staging(run.lj(), kDataStaging, layout.schema(), Durability::kWorkFile);
  staging.add_by_name(data.schema(), data.records(), to_outside_coding(layout.schema()));
  write_and_report(run, "ld1s", staging.commit(), layout.schema().fields());
}

void export_summary(Transfer& run) {
  const Table summary(run.lj(), kI202Summary);
  if (summary.empty()) return run.report(kRefusalTitle, "没有汇总结果，不能导出");

  TableWriter staging(run.lj(), "zh/zh1j" + run.period_suffix(), summary.schema(),
                      Durability::kWorkFile);
  staging.add(economic_type_groups(summary), [a5 = summary.field("a5")](RecordBuffer& row) {
    row.set(a5, outside_row(row.text(a5), kFirstRow));
  });
  const Table lines = staging.commit();
  // Comes after the staging here, unlike in export_data(), because the count to show is known only
  // once the groups have been selected.
  if (!begin_writing(run, lines, lines.size())) return;
  write_and_report(run, "ld1j", lines, lines.fields(own_summary_line()));
}

void export_text(Transfer& run, I202Kind kind) {
  kind == I202Kind::kData ? export_data(run) : export_summary(run);
}

}  // namespace

void zhdb_d2old(Context& context) {
  i202_transfer_form(context,
                     {.caption = "定报表数据导出",
                      .variant = kW1,
                      .prompt = "请选择需要导出的数据类型：",
                      .kinds = {kDataItem, kSummaryItem},
                      .chooser = "按此选择数据导出去向",
                      .instructions = {"数据导出并加载到网上系统后，请逐一保存I202表，并审核。"}},
                     export_text);
}

}  // namespace vemo
