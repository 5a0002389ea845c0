/*
 * Reads delimited text files into the I202 data table by way of a staging table and a merge by
 * key. Basic forms and summary lines take separate routes, but both drop lines without a figure,
 * bring codes into our own coding and end in finish_merge(). The two kinds of basic form file
 * share one route and differ in heading, line layout and mark.
 */
#include <fmt/core.h>

#include <algorithm>

#include "exchange/class_codes.h"
#include "quarterly/commands.h"
#include "quarterly/form_layout.h"
#include "quarterly/text_files.h"
#include "quarterly/transfer_steps.h"
#include "table/delimited_text.h"

namespace vemo {
namespace {

constexpr std::string_view kTitle = "定报数据导入";

bool file_is_there(Transfer& run, const std::string& file) {
  return run.file_test({file}, fmt::format("无{}{}文件,请仔细查对，请按键返回！", run.aa(), file));
}

// A negative figure counts too. With an empty list of fields the result is false, which makes the
// callers drop the line.
bool any_figure(Record record, const Fields& figures) {
  return std::any_of(figures.begin(), figures.end(),
                     [&](const Field& figure) { return record.number(figure) != 0; });
}

/// Makes a line a basic form in our own coding. Where the unit's own codes say which industry row
/// and economic type it has, they overrule the file.
RecordEdit to_basic_form(const Schema& schema) {
  return [a2 = schema.field("a2"), a3 = schema.field("a3"), a4 = schema.field("a4"),
          a5 = schema.field("a5"), b07 = schema.field("b07"), b09 = schema.field("b09"),
          b18 = schema.field("b18")](RecordBuffer& form) {
    form.set(a3, own_category(form.text(a3)));
    form.set(a5, GbkView::of_bytes(kBasicFormRow));
    form.set(a4, own_row(form.text(a4), kFirstIndustryRow));
    // Must follow the line above, since it replaces the row from the file: with b07 "2610" the
    // form gets " 9" whatever a4 said. A b07 that belongs to no section leaves the file's row in
    // place.
    if (const GbkView row = industry_row(form.text(b07)); !row.blank()) form.set(a4, row);
    const GbkView type = economic_type(form.text(b18), form.text(b09));
    // A blank type means that the unit's codes settle nothing, so the a2 read from the file stays.
    if (!type.blank()) form.set(a2, type);
  };
}

RecordEdit store_form_number(const Schema& schema) {
  return [a1 = schema.field("a1"), a2 = schema.field("a2")](RecordBuffer& form) {
    // Relies on a2 as to_basic_form() left it, so it is applied at the merge, after that
    // conversion. With a2 "3", a1 becomes "3" followed by the unit code; the export takes that
    // character off again.
    form.set(a1, padded(form.text(a2), 1) + form.text(a1).left(kUnitCodeWidth));
  };
}

struct BasicFormsFile {
  std::string name;
  /// The unified platform's query download: it has a heading line and a layout of its own, and its
  /// forms are marked as the platform's.
  bool is_query = false;
};

void import_basic_forms(Transfer& run, const BasicFormsFile& file) {
  Merge merge(run.lj(), kIntoI202Data);
  const Schema schema = make_scratch(Table(run.lj(), kDataTemplate), kDataStaging).schema();
  // The file is looked for only after the prompt has been answered. Returning here leaves the
  // target table unmerged.
  if (!run.key_wait_prompt() || !file_is_there(run, file.name)) return;

  run.show_hourglass();
  DelimitedReader lines(run.folder(), file.name,
                        {.refuse_empty = true, .code_field = "a1", .code_width = kUnitCodeWidth});
  if (file.is_query) lines.skip_line();
  // Figures beyond 26 do not count, so a form that has numbers in those alone is passed over.
  const Fields figures = schema.fields(figures_up_to(26));  // Without the construction lines.
  const Field axe = schema.field("axe");
  const RecordEdit convert = to_basic_form(schema);
  TableWriter staging(run.lj(), kDataStaging, schema, Durability::kWorkFile);
  read_delimited(lines, schema, file.is_query ? schema.fields(query_line()) : schema.fields(),
                 [&](RecordBuffer& form) {
                   // Tests the line as it was read, before its codes are changed. Returning stages
                   // nothing and goes on to the next line.
                   if (!any_figure(form, figures)) return;
                   convert(form);
                   if (file.is_query) form.set(axe, "99");
                   staging.add(form);
                 });

  merge.add_by_name(staging.commit(), store_form_number(merge.schema()));
  finish_merge(run, merge, kTitle, "定报表原始数据已经成功导入");
}

void import_summary(Transfer& run) {
  // Summary lines go into the same table as the basic forms and are merged under the same key, not
  // into the table that export_summary() reads.
  Merge merge(run.lj(), kIntoI202Data);
  const Table layout = make_scratch(merge.target(), "lz/zh1j");
  const std::string file = "ld1j" + run.period_suffix() + ".txt";
  if (!run.key_wait_prompt("请插入需导入的软盘，然后按回车键！") || !file_is_there(run, file)) {
    return;
  }

  run.show_hourglass();
  const Fields own_line = layout.fields(own_summary_line());
  const Fields outside_line = layout.fields(outside_summary_line());
  const Fields figures = figure_fields(layout.schema());
  const Field a5 = layout.field("a5");
  TableWriter staging(run.lj(), layout.name(), layout.schema(), Durability::kWorkFile);
  for (DelimitedReader lines(run.folder(), file, {.refuse_empty = true}); lines.next_line();) {
    if (lines.value(1).bytes().starts_with('A')) continue;  // A heading, which names the row "A5".
    // A new buffer for each line, so that fields which this line's layout lacks hold nothing from
    // the line before.
    RecordBuffer row(layout.schema());
    // Read as the longer line, the signatories of our own export would become figures.
    lines.store(lines.value_count() == own_line.size() ? own_line : outside_line, row);
    if (!any_figure(row, figures)) continue;
    // Turns "07" into " 7". The test for a zero matters: own_row() would also pad a bare "7",
    // which is left alone here.
    if (row.text(a5).bytes().starts_with('0')) row.set(a5, own_row(row.text(a5), kFirstRow));
    staging.add(row);
  }

  merge.add_by_name(staging.commit());
  finish_merge(run, merge, kTitle, "定报表上报结果已经成功导入");
}

void import_text(Transfer& run, I202Kind kind) {
  if (kind == I202Kind::kSummary) return import_summary(run);
  import_basic_forms(run, {.name = "ld1s" + run.period_suffix() + ".txt"});
}

// The kind can be ignored because zhdb_d3old() offers the basic data alone.
void import_query(Transfer& run, I202Kind /*kind*/) {
  import_basic_forms(run, {.name = "vemo30d.txt", .is_query = true});
}

I202TransferForm import_form(std::vector<std::string> kinds,
                             std::vector<std::string> instructions = {}) {
  return {.caption = "定报表数据导入",
          .variant = kR1,
          .prompt = "请选择需要导入的数据库类型：",
          .kinds = std::move(kinds),
          .chooser = "按此选择数据文件来源",
          .instructions = std::move(instructions)};
}

}  // namespace

void zhdb_d1old(Context& context) {
  i202_transfer_form(context, import_form({kDataItem, kSummaryItem}), import_text);
}

void zhdb_d3old(Context& context) {
  i202_transfer_form(
      context,
      import_form({kDataItem}, {"数据导入将前一套表系统查询下载下来的定报数据命名为vemo30d.txt。"}),
      import_query);
}

}  // namespace vemo
