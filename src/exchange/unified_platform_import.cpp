/*
 * Brings the exports of the unified platform into the annual or periodic unit table. A run empties
 * the scratch, checks that the files are there, and joins them into one work table. The join is
 * written to a text file and read back by position into records of the unit layout, which pass
 * through a chain of edits on their way to the scratch. Only the closing merge changes the unit
 * table. The four commands differ in their texts, mapping, target and fix-ups.
 */
#include "common/average_wage.h"
#include "common/unit_table.h"
#include "exchange/commands.h"
#include "exchange/merge_by_key.h"
#include "exchange/platform_join.h"
#include "table/delimited_text.h"
#include "table/exported_texts.h"

namespace vemo {
namespace {

/// What the imports of one kind of report have in common.
struct ImportedReport {
  MergeTarget target;
  /// The join, which reaches the scratch by position through a text file of the same name.
  std::string_view joined;
  MergeOutcome outcome;
};

// The scratch and key are the defaults of MergeTarget. The joined table has the same name as the
// work copy of the text export; each use writes it anew, so nothing may rely on its contents
// between runs.
constexpr ImportedReport kAnnual{.target = {.table = kAnnualUnits},
                                 .joined = "zh/vemo",
                                 .outcome = annual_import("I102表数据导入完毕")};

// Has its own scratch and join, so a periodic import leaves the annual work tables alone.
constexpr ImportedReport kPeriodic{.target = {.table = kPeriodicUnits, .scratch = "ld/zr_vemod"},
                                   .joined = "zh/vemod",
                                   .outcome = periodic_import("I202表数据导入完毕")};

/// A change made to every incoming record.
using FixUp = RecordEdit (*)(const Schema&);

// As with the other fix-ups, the field is looked up once for the whole import, and the edit then
// runs for each record.
RecordEdit mark_as_platform_unit(const Schema& schema) {
  return [axe = schema.field("axe")](RecordBuffer& unit) { unit.set(axe, "99"); };
}

RecordEdit presume_operating(const Schema& schema) {
  return [b12 = schema.field("b12")](RecordBuffer& unit) {
    // A blank or "0" becomes "1", while "2" stays.
    if (unit.text(b12) < "1") unit.set(b12, "1");
  };
}

// Only enterprises have a holding status. The two fix-ups differ where the category is missing.

RecordEdit holding_only_for_enterprises(const Schema& schema) {
  // A blank b80 is not "1", so b19 is cleared for a unit without a category.
  return [b19 = schema.field("b19"), b80 = schema.field("b80")](RecordBuffer& unit) {
    if (unit.text(b80) != "1") unit.clear(b19);
  };
}

RecordEdit no_holding_for_other_categories(const Schema& schema) {
  // A blank b80 is not above "1", so b19 stays for a unit without a category. For "1" and "2" the
  // outcome is that of the other fix-up: kept and cleared.
  return [b19 = schema.field("b19"), b80 = schema.field("b80")](RecordBuffer& unit) {
    if (unit.text(b80) > "1") unit.clear(b19);
  };
}

/// The columns of the join that fill a unit's codes, which its work file keeps byte for byte.
std::string codes_of(const PlatformMapping& mapping, const Schema& joined) {
  // Relies on the join having exactly one field for each mapped column, in the same order. The
  // name is taken from the join and not from the mapping, because a repeated column has the suffix
  // _b there.
  std::string codes;
  for (std::size_t column = 0; column < mapping.columns.size(); ++column) {
    if (names_field(kUnitCodes, mapping.columns[column].field)) {
      codes += joined.fields()[column].name + " ";
    }
  }
  return codes;
}

struct PlatformImport {
  std::string caption;
  std::string chooser = "按此选择年报数据文件来源";
  std::vector<std::string> instructions;
  ImportedReport report;
  PlatformMapping mapping;
  std::string_view missing;
  // Run in this order, each on the result of the one before.
  std::vector<FixUp> fix_ups;
};

void import_exports(Transfer& run, const PlatformImport& member) {
  // Made before the prompt, so the scratch is emptied even if the user then breaks off; the unit
  // table is not touched.
  Merge merge(run.lj(), member.report.target);
  std::vector<std::string> files;
  for (const PlatformExport& file : member.mapping.exports) files.push_back(table_file(file.name));
  // The files are looked for only after the prompt, when the medium should be in place. Names from
  // the mapping lack the extension, which table_file() supplies.
  if (!run.key_wait_prompt() || !run.file_test(files, member.missing)) return;

  run.show_hourglass();
  const Schema& schema = merge.schema();
  // The width of b01 is the limit for incoming codes, so a code that would not fit the key is
  // caught before any staging table changes.
  const Table joined = stage_and_join(run.lj(), run.folder(), member.mapping, member.report.joined,
                                      schema.field("b01").width);
  const std::string bridge = joined.name() + ".txt";
  write_delimited(run.lj(), bridge, joined.records(), joined.schema().fields(),
                  Durability::kWorkFile, codes_of(member.mapping, joined.schema()),
                  TextReader::kThisProgram);

  // One target field for each column of the text file, in mapping order, as the file is matched by
  // position: the first column, ZZJGDM, goes to b01. Reordering one side alone would put values
  // into the wrong fields.
  Fields fields;
  for (const MappedColumn& mapped : member.mapping.columns) {
    fields.push_back(schema.field(mapped.field));
  }
  // Counting and averages come first, so they see the record as it was read, before any fix-up.
  std::vector<RecordEdit> edits = {count_as_unit(schema), store_averages(schema, kStaffAverages)};
  for (const FixUp fix_up : member.fix_ups) edits.push_back(fix_up(schema));
  // Units go to the scratch one by one. An error in a later line ends the run before the merge,
  // with the unit table unchanged.
  read_delimited({run.lj(), bridge, {.own_work_file = true}}, schema, fields,
                 [&](RecordBuffer& unit) {
                   for (const RecordEdit& edit : edits) edit(unit);
                   merge.add(unit);
                 });
  // The merge is an argument, so it is complete, commit included, before any success is told.
  report_merge(run, merge.merge_by_key(run, kReplacedByImport), member.report.outcome);
}

void platform_import(Context& context, const PlatformImport& member) {
  file_transfer_form(context,
                     {.caption = member.caption,
                      .variant = kR1,
                      .chooser = member.chooser,
                      .needs_folder = true,
                      .instructions = member.instructions},
                     [&](Transfer& run) { import_exports(run, member); });
}

}  // namespace

// clang-format off
void zhdb_n4(Context& context) {
  // The file names in the instructions and in `missing` repeat those of the mapping by hand, so a
  // change to its exports must be made in all three places. This holds for the other imports too.
  platform_import(context, {
      .caption = "一套表清华同方系统年报数据导入",
      .instructions = {
          "操作说明：",
          "1、一套表系统上的法人101-1表，102-1表审核通过并验收；",
          "2、在采集监管->数据导出功能按专业分别导出101-1表102-1表数据",
          "（导出时指标全选），存为dbf文件，共四个dbf文件；",
          "3、数据导入前将同方系统下载下来的年报101-1表和102-1表数据放在同一目录下，",
          "分别命名为LD1011.dbf、LD1012.dbf和I1021.dbf、I1022.dbf；",
          "4、通过一套表年报数据导入功能，选择文件路径，导入数据。"},
      .report = kAnnual,
      .mapping = annual_mapping(),
      .missing = "无ld1011.dbf或者ld1012.dbf或者I1021.dbf或者I1022.dbf文件请仔细查对，请按键继续！",
      .fix_ups = {mark_as_platform_unit}});
}

void zhdb_d4(Context& context) {
  // Adds to the annual fix-ups a presumed b12 and the clearing of b19, which keeps b19 where b80
  // is blank.
  platform_import(context, {
      .caption = "一套表清华同方系统定报数据导入",
      .instructions = {
          "操作说明：",
          "1、一套表系统上法人201-1表，202-1表审核通过并验收；",
          "2、在采集监管->数据导出功能按专业分别导出201-1表202-1表数据",
          "（导出时指标全选），存为dbf文件，共四个dbf文件；",
          "3、数据导入前将同方系统下载下来的年报201-1表和202-1表数据放在同一目录下，",
          "分别命名为LD2011.dbf、LD2012.dbf和I2021.dbf、I2022.dbf；",
          "4、通过一套表定报数据导入功能，选择文件路径，导入数据。"},
      .report = kPeriodic,
      .mapping = periodic_mapping(),
      .missing = "无ld2011.dbf或者ld2012.dbf或者I2021.dbf或者I2022.dbf文件请仔细查对，请按键继续！",
      .fix_ups = {mark_as_platform_unit, presume_operating, no_holding_for_other_categories}});
}

void zhdb_n5(Context& context) {
  // Fills the same table as the other annual import but leaves axe unmarked, and clears b19 even
  // where b80 is blank.
  platform_import(context, {
      .caption = "清华同方系统非“四上”单位年报数据导入",
      .instructions = {
          "操作说明：",
          "1、同方系统上非四上的法人QAN101-1表，QAN102-2表审核通过并验收；",
          "2、在采集监管->数据导出功能按专业分别导出QAN101-1表QAN102-2表数据",
          "（导出时指标全选），存为dbf文件共两个dbf文件；",
          "3、数据导入前将非四上任务下载下来的年报QAN101-1表和QAN102-2表数据放在同一目录下，",
          "分别命名为I1011a.dbf、I1022a.dbf；",
          "4、通过同方平台非四上年报数据导入功能，选择文件路径，导入数据。"},
      .report = kAnnual,
      .mapping = municipal_annual_mapping(),
      .missing = "无I1011a.dbf或者I1022a.dbf文件请仔细查对，请按键继续！",
      .fix_ups = {presume_operating, holding_only_for_enterprises}});
}

void zhdb_d5(Context& context) {
  // Goes into the periodic table with the fix-ups of the other periodic import, except for the
  // mark in axe.
  platform_import(context, {
      .caption = "清华同方系统非“四上”单位定报数据导入",
      .chooser = "按此选择定报数据文件来源",
      .instructions = {
          "操作说明：",
          "1、同方系统上非四上的法人QAN101-1表，QAN202-2表审核通过并验收；",
          "2、在采集监管->数据导出功能按专业分别导出QAN101-1表QAN202-2表数据",
          "（导出时指标全选），存为dbf文件共两个dbf文件；",
          "3、数据导入前将非四上任务下载下来的年报QAN101-1表和QAN202-2表数据放在同一目录下，",
          "分别命名为I1011a.dbf、I2022a.dbf；",
          "4、通过同方平台非四上定报数据导入功能，选择文件路径，导入数据。"},
      .report = kPeriodic,
      .mapping = municipal_periodic_mapping(),
      .missing = "无I1011a.dbf或者I2022a.dbf文件请仔细查对，请按键继续！",
      .fix_ups = {presume_operating, no_holding_for_other_categories}});
}
// clang-format on

}  // namespace vemo
