/*
 * Compares two unit tables by code and lists what each has that the other lacks. section_of picks
 * the units of one side, and UnitSection adds their totals and averages. unit_change_list then
 * joins both sections into one table for the preview, with work tables as steps between.
 */
#include "periodic/unit_change_list.h"

#include <string>

#include "common/preview.h"
#include "common/unit_table.h"
#include "periodic/unit_section.h"
#include "table/order.h"
#include "table/total.h"

namespace vemo {
namespace {

/// The section of those of `units` whose code `others` lacks. They are also left in the work table
/// `selection`.
UnitSection section_of(const PeriodUnits& units, const Table& others, std::string_view selection,
                       std::string_view heading) {
  const Table& table = units.table;
  const Field b01 = table.field("b01");
  // Only the code counts: a unit that is in both tables appears in neither section, even if its
  // other fields differ.
  const Lookup known(others, "b01");
  const Records only_here =
      selected(table.records(), [&](Record unit) { return !known.contains(unit.text(b01)); });

  TableWriter writer(table.folder(), selection, table.schema(), Durability::kWorkFile);
  // The marker is blanked in the copies only; the section still refers to the records of the unit
  // table.
  writer.add(only_here, clear_marker(table.schema()));
  writer.commit();
  return {table, only_here, heading, units.months};
}

/// `layout` widened where it could not hold a figure of `rows`.
Schema with_room_for_rows(Schema layout, const Table& rows) {
  const Records records = rows.records();
  for (const Field& figure : rows.schema().numeric_fields()) {
    const std::optional<Field> target = layout.find(figure.name);
    // A figure 10 wide with 2 decimals fits a target of 12 and 2, but not for certain one of 12
    // and 0. In that case the values in the rows decide.
    if (!target || (target->width >= figure.width && target->decimals == figure.decimals)) continue;
    layout =
        with_room_for_all(layout, *target, records, [&](Record row) { return row.number(figure); });
  }
  return layout;
}

}  // namespace

std::optional<Table> counted_or_dialog(Context& context, std::string_view units,
                                       std::string_view refusal) {
  const Table table(context.lj, units);
  if (!table.empty()) return count_units(table);
  context.ui.xqts2(refusal);
  return std::nullopt;
}

Table unit_change_list(const PeriodUnits& current, const PeriodUnits& compared) {
  const Folder& lj = current.table.folder();
  const UnitSection added =
      section_of(current, compared.table, "ld/vemoxz", "    一、增加单位名单");
  const UnitSection lost = section_of(compared, current.table, "ld/vemojs", "    二、减少单位名单");
  // Written for the added units alone, as a second call for the lost ones would replace the same
  // work table.
  added.write_sorted_units();

  // The second section is committed as a table first, because its fields and rows must be known
  // before the layout of the whole list can be fixed.
  TableWriter second_section(lj, "ld/lkd2", lost.layout(), Durability::kWorkFile);
  lost.add_to(second_section);
  const Table lkd2 = second_section.commit();

  TableWriter list(lj, "ld/lkd1", with_room_for_rows(added.layout(), lkd2), Durability::kWorkFile);
  added.add_to(list);
  // The layouts may differ in width, which shifts the fields within a record, so they are matched
  // by name.
  list.add_by_name(lkd2.schema(), lkd2.records());
  return list.commit();
}

void preview_unit_changes(Context& context, std::string_view report, const Table& list, int mon) {
  preview_then_print(context, report, list, list.records(), {{"mon", std::to_string(mon)}});
}

}  // namespace vemo
