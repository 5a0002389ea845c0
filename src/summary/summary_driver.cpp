/*
 * Takes a summary from the check to the finished tables. The check, or without one the stored
 * error list, decides first, and a refusal returns before any unit is classified. Otherwise the
 * unit table is rewritten with its classification, the chosen subset is totalled into the summary
 * tables, and these are read back if worksheets are wanted.
 */
#include "summary/summary_driver.h"

#include <string>

#include "summary/classification.h"
#include "summary/unit_groups.h"
#include "table/worksheet.h"

namespace vemo {
namespace {

constexpr Cell kStatusLine{2, 10};

bool sets_private_units_apart(const Summary& summary) {
  return summary.tables.private_units != PrivateUnits::kAsOthers;
}

/// All that a summary stores in a unit, so that the unit table is rewritten only once.
RecordEdit preparation(const Table& units, const Summary& summary) {
  // The mark for private units must come last, because it overwrites the b061 that the
  // classification has set.
  const Schema& schema = units.schema();
  return in_turn({count_as_unit(schema), classification(units.folder(), schema),
                  sets_private_units_apart(summary) ? mark_private_unit(schema) : nullptr});
}

void write_summary_spreadsheets(const Folder& lj, const Summary& summary) {
  for (const UnitGroup& group : unit_groups(sets_private_units_apart(summary))) {
    std::string name(group.label);
    // Blanks in a label only pad it for display: "A B" gives ld/AB.xls.
    std::erase(name, ' ');
    write_worksheet(lj, "ld/" + name + ".xls",
                    Table(lj, group.summary_table(summary.tables.family)));
  }
}

}  // namespace

void summary_driver(Context& context, const Summary& summary) {
  std::unique_ptr<CharWindow> win3 = open_status_window(context.ui);
  win3->say(kStatusLine, summary.texts.checking);
  Table units(context.lj, summary.units);
  // Made before the check, which may itself store the units, so that a section that cannot be
  // evaluated stops the run first.
  const RecordEdit prepare = preparation(units, summary);
  const std::optional<PreSummaryCheck>& check = summary.check;
  if (!(check ? passes(*check, units) : Table(context.lj, kErrorList).empty())) {
    context.ui.xqts2(summary.texts.refused);
    return;
  }

  win3->clear();
  win3->say(kStatusLine, summary.texts.working);
  // The result replaces `units`, since copy_subset must read the classified records and not the
  // earlier ones.
  units = update_table(units, prepare, check ? DeletedRecords::kPack : DeletedRecords::kKeep);
  write_summary_tables(units, copy_subset(units, check ? check->subset : UnitSubset::kAll),
                       summary.tables);
  if (summary.spreadsheets) write_summary_spreadsheets(context.lj, summary);
  win3.reset();
  context.ui.xqts2(summary.texts.done);
}

std::unique_ptr<CharWindow> open_status_window(Ui& ui) {
  // No summary has conditions to ask for, so this window is gone as soon as it is shown.
  ui.open_window({.title = "汇总条件录入", .rows = 5, .columns = 80});
  std::unique_ptr<CharWindow> win3 = ui.open_window(
      {.title = "状态表", .rows = 25, .columns = 80, .picture = "", .courier = true});
  ui.bell(3);
  return win3;
}

}  // namespace vemo
