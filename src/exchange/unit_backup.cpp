/*
 * Copies the annual or the periodic unit table, whole or as a subset, into a backup file at a
 * destination picked in a form. The commands differ in the UnitBackup they fill in: unit_backup()
 * hands it to the form, whose Transfer drives back_up(). There the rows go from the unit table,
 * sorted by b01, through an intermediate table into the backup.
 */
#include <fmt/core.h>

#include "common/unit_table.h"
#include "exchange/backup_file.h"
#include "exchange/commands.h"
#include "table/order.h"

namespace vemo {
namespace {

/// What the backups of one kind of report have in common.
struct BackedUpReport {
  std::string_view units;
  std::string_view intermediate;
  /// The name of the backup ends in the report period.
  bool periodic = false;
  std::string_view no_units;
  std::string_view before_count;
  std::string_view before_folder;
};

constexpr BackedUpReport kAnnual{.units = kAnnualUnits,
                                 .intermediate = "vemo",
                                 .no_units = "年报表数据无数据，不能备份",
                                 .before_count = "年报表共有 ",
                                 .before_folder = "年报数据已成功备份至"};

constexpr BackedUpReport kPeriodic{.units = kPeriodicUnits,
                                   .intermediate = "vemod",
                                   .periodic = true,
                                   .no_units = "定报表数据无数据，不能备份",
                                   .before_count = "定报表共有 ",
                                   .before_folder = "定报数据已成功备份至"};

// The default caption serves the subset commands, which name none; xq21() and xq21d() take the
// whole table and set their own.
struct UnitBackup {
  std::string caption = "四上数据备份";
  BackedUpReport report;
  UnitSubset subset = UnitSubset::kAll;
  std::string file;
  bool outcome_names_file = false;
};

void back_up(Transfer& run, const UnitBackup& backup) {
  const BackedUpReport& report = backup.report;
  const Table units(run.lj(), report.units);
  // Looks at the whole table, before the subset is taken: a subset that selects no unit passes
  // here and is shown with a count of 0.
  if (units.empty()) {
    run.report("数据备份", report.no_units);
    return run.close_form();
  }
  const Table copy = write_intermediate(
      units, subset_of(sorted(units, "b01"), units.schema(), backup.subset), report.intermediate);
  // The copy is made first because the space test needs its record size. A false from either call
  // ends the command before the backup is written.
  if (!run.key_wait_prompt() || !run.free_space_test(copy.schema().record_size())) return;

  const std::string file = backup.file + run.period_suffix();
  run.show(fmt::format("{}{} 条记录", report.before_count, copy.size()));
  write_backup(run, copy, file, kUnitCodes);
  run.report("数据备份", fmt::format("{}{}{}", report.before_folder, run.aa(),
                                     backup.outcome_names_file ? file : ""));
}

void unit_backup(Context& context, const UnitBackup& backup) {
  // The lambda refers to `backup`, a temporary of the calling command, so the form has to be done
  // with it before file_transfer_form() returns.
  file_transfer_form(context,
                     {.caption = backup.caption,
                      .variant = kW1,
                      .chooser = "按此选择数据库备份去向",
                      .needs_period = backup.report.periodic},
                     [&](Transfer& run) { back_up(run, backup); });
}

}  // namespace

// xq22() opens this same file name, so the two have to change together.
void xq21(Context& context) {
  unit_backup(context, {.caption = "年报表数据备份", .report = kAnnual, .file = "vemo16"});
}

// xq21b() uses this name too, so the name alone does not tell which subset a backup holds.
void xq21a(Context& context) {
  unit_backup(context, {.report = kAnnual, .subset = UnitSubset::kAboveSize, .file = "vemo15"});
}

void xq21b(Context& context) {
  unit_backup(context,
              {.report = kAnnual, .subset = UnitSubset::kNotFromUnifiedPlatform, .file = "vemo15"});
}

void xq21d(Context& context) {
  unit_backup(context, {.caption = "定报表数据备份",
                        .report = kPeriodic,
                        .file = "vemod",
                        .outcome_names_file = true});
}

void xq21da(Context& context) {
  unit_backup(context, {.report = kPeriodic, .subset = UnitSubset::kAboveSize, .file = "vemod"});
}

void xq21db(Context& context) {
  unit_backup(
      context,
      {.report = kPeriodic, .subset = UnitSubset::kNotFromUnifiedPlatform, .file = "vemod"});
}

void open_annual_backup(Context& context) { xq21(context); }

}  // namespace vemo
