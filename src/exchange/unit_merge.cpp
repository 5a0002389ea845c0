/*
 * Merges a backup of annual or periodic units into the matching table by key. A command describes
 * the table, the file and the texts in a UnitMerge; unit_merge() asks for the source in a form,
 * whose Transfer then runs merge_backup().
 */
#include "common/unit_table.h"
#include "exchange/backup_file.h"
#include "exchange/commands.h"
#include "exchange/merge_by_key.h"

namespace vemo {
namespace {

struct UnitMerge {
  std::string caption;
  std::string_view units;
  std::string file;
  /// The name of the backup ends in the report period.
  bool periodic = false;
  MergeOutcome outcome;
};

void merge_backup(Transfer& run, const UnitMerge& member) {
  Merge merge(run.lj(), {.table = member.units});
  if (!run.key_wait_prompt()) return;
  // Built as back_up() builds it, file name plus period suffix, so a change there belongs here
  // too. Without a backup the command ends before anything is added to the merge.
  const std::optional<Table> backup = open_backup(run, member.file + run.period_suffix());
  if (!backup) return;

  run.show_hourglass();
  merge.add_by_name(*backup);
  report_merge(run, merge.merge_by_key(run, kReplacedByMerge), member.outcome);
}

void unit_merge(Context& context, const UnitMerge& member) {
  file_transfer_form(context,
                     {.caption = member.caption,
                      .variant = kR2,
                      .chooser = "按此选择合并数据库来源",
                      .needs_folder = true,
                      .needs_period = member.periodic},
                     [&](Transfer& run) { merge_backup(run, member); });
}

}  // namespace

// Looks for the name that xq21() writes; the backups of xq21a() and xq21b() are named vemo15.
void xq22(Context& context) {
  unit_merge(context, {.caption = "年报表数据合并",
                       .units = kAnnualUnits,
                       .file = "vemo16",
                       .outcome = {.title = "年报数据合并",
                                   .completed = "年报数据合并完毕",
                                   .with_replacement = "年报数据合并成功",
                                   .after_count = " 条记录,年报数据合并成功"}});
}

// xq21d(), xq21da() and xq21db() share the name vemod, so a subset backup is opened just as a
// whole one.
void xq22d(Context& context) {
  unit_merge(context, {.caption = "定报表数据合并",
                       .units = kPeriodicUnits,
                       .file = "vemod",
                       .periodic = true,
                       .outcome = {.title = "定报数据合并",
                                   .completed = "定报数据合并完毕",
                                   .with_replacement = "定报数据合并成功",
                                   .after_count = " 条记录,定报数据合并成功"}});
}

void open_annual_merge(Context& context) { xq22(context); }

}  // namespace vemo
