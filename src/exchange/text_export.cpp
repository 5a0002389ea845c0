/*
 * Writes the unit records to text files in the folder that the user chooses. Every command opens a
 * transfer form, and each confirmation classifies the units, copies them to a work table and waits
 * for the medium before anything is written there. Most commands then write a selection of fields
 * straight from the copy. The unit list takes a longer way: its records pass through a table of
 * their own layout, get their class codes there and are sorted.
 */
#include <fmt/core.h>

#include <optional>

#include "common/unit_table.h"
#include "exchange/class_codes.h"
#include "exchange/commands.h"
#include "exchange/direct_reporting_files.h"
#include "exchange/file_transfer_form.h"
#include "summary/classification.h"
#include "table/delimited_text.h"
#include "table/order.h"

namespace vemo {
namespace {

constexpr std::string_view kTitle = "数据备份";

// The texts are views, so they must refer to storage that outlives the form, such as literals.
// `classify` is a reference to a function, so every source has to name one.
struct ExportSource {
  std::string_view units;
  Table (&classify)(const Folder& lj);
  /// The work table from which the file is written.
  std::string_view copy;
  std::string_view no_units;
  std::string_view before_count;
};

constexpr ExportSource annual(std::string_view before_count) {
  return {kAnnualUnits, m31p, "zh/vemo", "年报表无数据，不能导出", before_count};
}

constexpr ExportSource periodic(std::string_view before_count) {
  return {kPeriodicUnits, d31p, "zh/vemod", "定报表无数据，不能导出", before_count};
}

/// Classifies the units and takes the run as far as the writing. Returns the copy to write from,
/// or nothing if the run has ended.
std::optional<Table> begin_export(Transfer& run, const ExportSource& source) {
  // Tested before the copy is written, so an empty table leaves the work table as it was.
  if (Table(run.lj(), source.units).empty()) {
    run.report(kTitle, source.no_units);
    run.close_form();
    return std::nullopt;
  }
  const Table units = source.classify(run.lj());
  Table copy =
      write_table(run.lj(), source.copy, units.schema(), units.records(), Durability::kWorkFile);
  // The order matters: the room is measured only once the user has confirmed that the medium is in
  // place.
  if (!run.key_wait_prompt() || !run.free_space_test(copy.schema().record_size())) {
    return std::nullopt;
  }
  run.show(fmt::format("{}{} 条记录", source.before_count, copy.size()));
  // Comes after the prompts, so the hourglass does not show while the user is being asked.
  run.show_hourglass();
  return copy;
}

struct TextExport {
  std::string caption;
  std::vector<std::string> instructions;
  ExportSource source;
  DirectReportingFile file;
  std::string_view before_path;
};

void export_file(Transfer& run, const TextExport& member) {
  const std::optional<Table> copy = begin_export(run, member.source);
  if (!copy) return;
  // The suffix is filled only if the form asks for the period, which text_export() ties to the
  // same file description.
  const std::string file = member.file.name(run.period_suffix());
  write_delimited(run.folder(), file, copy->records(), copy->fields(member.file.fields),
                  Durability::kFlushed, kUnitCodes);
  run.report(kTitle, fmt::format("{}{}{}", member.before_path, run.aa(), file));
}

// The lambda holds `member` by reference, so the description must live until the form is done. A
// second confirmation repeats the whole export, classification included, and so picks up the table
// as it then is.
void text_export(Context& context, const TextExport& member) {
  file_transfer_form(context,
                     {.caption = member.caption,
                      .variant = kW2,
                      .chooser = "按此选择数据文件去向",
                      .needs_folder = true,
                      .needs_period = member.file.periodic,
                      .status_visible = false,
                      .instructions = member.instructions},
                     [&](Transfer& run) { export_file(run, member); });
}

// The annual and periodic commands share the file and its fields; only the units and the count
// message differ.
void export_form_101(Context& context, const ExportSource& source) {
  text_export(context, {.caption = "101-1表数据导出",
                        .source = source,
                        .file = kLd1011,
                        .before_path = "101-1法人表数据已成功导出至"});
}

// Sets both the columns of the file and their order. Each name must be a field of zh/ld101, from
// which the list is written.
constexpr std::string_view kUnitListFields =
    "b01 no b001 b02 addr b052 a2 dwfzr fr name tele zipcode email "
    "b80 a3 b07 a4 b08 b19 b12 b06 b85 w02";

void export_unit_list(Transfer& run) {
  const std::optional<Table> copy = begin_export(run, {.units = kAnnualUnits,
                                                       .classify = m31p,
                                                       .copy = "zh/vemo",
                                                       .no_units = "LD102-1表数据无数据，不能导出",
                                                       .before_count = "LD102-1表共有 "});
  if (!copy) return;
  // The table gives its layout, and the commit puts the new records in place of its old ones.
  TableWriter converted(Table(run.lj(), "zh/ld101"));
  converted.add_by_name(copy->schema(), copy->records(), store_class_codes(converted.schema()));
  const Table list = converted.commit();
  // b0011 takes part in the sorting only; it is not among the fields written.
  write_delimited(run.folder(), "ld101.txt", sorted(list, "b001 b0011 a2 a4"),
                  list.fields(kUnitListFields), Durability::kFlushed, kUnitCodes);
  run.report(kTitle, "LD101数据已成功导出至" + run.aa());
}

}  // namespace

void zhdb_n2(Context& context) { export_form_101(context, annual("年报表共有 ")); }

void zhdb_d2(Context& context) { export_form_101(context, periodic("定报表共有 ")); }

void zhdb_n3(Context& context) {
  text_export(context,
              {.caption = "QAN102-2表数据导出",
               .instructions = {"数据导出并加载到网上系统后，请逐一保存QAN102-2表，并审核。"},
               .source = annual("年报数据表共有 "),
               .file = kI102,
               .before_path = "I102表数据已成功导出至"});
}

void zhdb_d3(Context& context) {
  text_export(context,
              {.caption = "I202-2表数据导出",
               .instructions = {"数据导出并加载到网上系统后，请逐一保存I202-2表，并审核。"},
               .source = periodic("定报数据表共有 "),
               .file = kI202,
               .before_path = "I202-2表数据已成功导出至"});
}

// Unlike the other commands, this one accepts an empty folder box, which then stands for the start
// folder, and shows the status line from the beginning.
void zhdb_n(Context& context) {
  file_transfer_form(context,
                     {.caption = "导出LD101表", .variant = kW1, .chooser = "按此选择数据文件去向"},
                     export_unit_list);
}

}  // namespace vemo
