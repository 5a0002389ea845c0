/*
 * Picks the units whose bz is 1 and lays them out with their totals in four tables. The units are
 * added up into subtotals, and these into a grand total, before anything is written. ld/bz gets
 * the grand total, ld/lkx the subtotals and then the units, ld/lk1 each subtotal followed by its
 * units, and the transcription table the same with the grand total on top. Subtotals and groups of
 * units are walked in step, so both have to be in ascending order of the grouping field. Averages
 * are worked out afresh for each row of the transcription table.
 */
#include "summary/transcription_table.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "common/average_wage.h"
#include "summary/totaller.h"
#include "table/field_copier.h"
#include "table/order.h"
#include "table/total.h"

namespace vemo {
namespace {

/// What describes a single unit, and so has no place in a total.
constexpr std::string_view kDescriptiveFields =
    "b001 b01 b052 b07 b08 b06 b19 b80 b85 b0011 addr zipcode no dwfzr fr name b12 tele";

RecordEdit blank_description(const Schema& schema) {
  return [fields = schema.fields(kDescriptiveFields)](RecordBuffer& total) {
    for (const Field& field : fields) total.clear(field);
  };
}

/// One for each value of `grouping`, in ascending order, named and with a blank bz.
RecordBuffers subtotals_of(const Totaller& totaller, const Records& counted,
                           std::string_view grouping, const Table& names) {
  const Field value = totaller.schema().field(grouping);
  const Field b02 = totaller.schema().field("b02");
  const Field bz = totaller.schema().field("bz");
  const Field name = names.field("name");
  const Lookup by_value(names, grouping);

  const RecordBuffers unordered = totaller.total_units(counted, grouping);
  RecordBuffers subtotals;
  for (const Record total : totaller.sorted_by(unordered, grouping)) {
    // A value that the table of names lacks still gets its subtotal, with only the two blanks in
    // b02.
    const std::optional<Record> named = by_value.first(total.text(value));
    RecordBuffer& subtotal = subtotals.emplace_back(total);
    subtotal.set(b02, GbkView("  ") + (named ? named->text(name).trimmed() : GbkView()));
    subtotal.clear(bz);
  }
  return subtotals;
}

/// None if no unit is counted.
RecordBuffers grand_total_of(const Totaller& totaller, const RecordBuffers& subtotals,
                             const Records& counted, const Schema& units) {
  // front() and the dereferenced minimum below both need at least one counted unit.
  if (counted.empty()) return {};
  const Schema& schema = totaller.schema();
  RecordBuffers grand_total = totaller.total_runs(records_of(subtotals), "");
  RecordBuffer& total = grand_total.front();

  // Its texts are those of the unit with the lowest code.
  const Field b01 = units.field("b01");
  const Record first = *std::min_element(counted.begin(), counted.end(), [&](Record a, Record b) {
    return a.text(b01) < b.text(b01);
  });
  // Numeric fields are left alone here, as they hold the sums. b02 and bz are set only after this
  // loop, which would otherwise overwrite them with the texts of the unit.
  for (const Field& field : units.fields()) {
    if (!field.numeric()) total.set_stored(schema.field(field.name), first.stored(field));
  }
  total.set(schema.field("b02"), to_gbk("合  计"));
  total.clear(schema.field("bz"));
  blank_description(schema)(total);
  return grand_total;
}

/// Copies by name all but the averages. A total holds a sum of averages there, which means nothing
/// and need not fit.
FieldCopier copier_without_averages(const Schema& from, const Schema& to) {
  Fields sources;
  Fields targets;
  for (const Field& target : to.fields()) {
    const auto is_target = [&](const AverageWage& wage) { return wage.average == target.name; };
    const std::optional<Field> source = from.find(target.name);
    if (source && std::none_of(std::begin(kStaffAverages), std::end(kStaffAverages), is_target)) {
      sources.push_back(*source);
      targets.push_back(target);
    }
  }
  return {sources, targets};
}

/// Adds a row of the layout `from` to `table`, with its averages worked out afresh.
auto row_adder(const Schema& from, TableWriter& table, const RecordEdit& edit = {}) {
  // The writer is held by reference and must outlive the adder. One buffer serves all rows, and
  // the edit runs before the averages are stored.
  return [&table, copier = copier_without_averages(from, table.schema()),
          finish = in_turn({edit, store_averages(table.schema(), kStaffAverages)}),
          converted = RecordBuffer(table.schema())](Record row) mutable {
    copier.copy(row, converted);
    finish(converted);
    table.add(converted);
  };
}

/// `work_table` has the layout of the units, unless a subtotal has widened it.
void add_units(TableWriter& work_table, const Schema& layout, const Records& units) {
  // The layout differs from that of the units only by wider fields, so equal record sizes mean
  // that rows can go in unconverted.
  if (work_table.schema().record_size() == layout.record_size()) {
    work_table.add(units);
  } else {
    work_table.add_by_name(layout, units);
  }
}

}  // namespace

void write_transcription_table(const Table& units, std::string_view grouping, const Table& names) {
  const Folder& lj = units.folder();
  const Field bz = units.field("bz");
  const Records counted =
      selected(units.records(), [&](Record unit) { return unit.text(bz) == "1"; });
  const Records listed = sorted(counted, units.fields("b0011 b01"));
  // Sorting listed rather than counted keeps the units of a group in the order of b0011 and b01,
  // provided that sorted() leaves equal records in place.
  const Records grouped = sorted(listed, units.fields(grouping));

  const Totaller totaller(units.schema(), units.schema().numeric_fields());
  const RecordBuffers subtotals = subtotals_of(totaller, counted, grouping, names);
  const RecordBuffers grand_total = grand_total_of(totaller, subtotals, counted, units.schema());
  totaller.write(lj, "ld/bz", records_of(grand_total));

  // Only the subtotals decide the widths, since the grand total goes into neither of the two
  // tables written in this layout.
  const Schema layout = totaller.layout_for(records_of(subtotals));
  TableWriter lkx(lj, "ld/lkx", layout, Durability::kWorkFile);
  lkx.add_by_name(totaller.schema(), records_of(subtotals));
  add_units(lkx, units.schema(), listed);
  lkx.commit();

  TableWriter lk1(lj, "ld/lk1", layout, Durability::kWorkFile);
  TableWriter lk2(Table(lj, kTranscriptionTable));
  auto add_total = row_adder(totaller.schema(), lk2, blank_description(lk2.schema()));
  auto add_unit = row_adder(units.schema(), lk2);
  for (const Record total : grand_total) add_total(total);
  // Each run takes the next subtotal. With two units of value 1 and one of value 2, lk1 gets 2 + 3
  // = 5 rows and lk2 one more, the grand total.
  auto subtotal = subtotals.begin();
  for (const std::span<const Record> group : runs_of(grouped, units.fields(grouping))) {
    lk1.add_by_name(totaller.schema(), {*subtotal});
    add_units(lk1, units.schema(), {group.begin(), group.end()});
    add_total(*subtotal++);
    for (const Record unit : group) add_unit(unit);
  }
  lk1.commit();
  lk2.commit();
}

}  // namespace vemo
