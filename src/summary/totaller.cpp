/*
 * Adds up units in two stages that share one widened layout. total_units reads the units once and
 * makes a total for each key; total_runs then adds such totals up to coarser ones, after sorted_by
 * has put them in order. Only write goes back to the layout of the units, with wider figures where
 * the totals need them.
 */
#include "summary/totaller.h"

#include <string>
#include <utility>
#include <vector>

#include "table/field_copier.h"
#include "table/order.h"
#include "table/table_writer.h"
#include "table/total.h"

namespace vemo {
namespace {

/// A table counts its records in ten digits, so no sum is longer than its figures by more.
constexpr std::size_t kRoomForSums = 10;

Schema with_room_for_any_sum(const Schema& units) {
  Fields fields = units.fields();
  for (Field& field : fields) {
    // A figure of width 8 becomes 18 wide; text fields keep their width.
    if (field.numeric()) field.width += kRoomForSums;
  }
  return {units.file(), std::move(fields)};
}

}  // namespace

Totaller::Totaller(const Schema& units, Fields summed)
    : units_(units), unit_figures_(std::move(summed)), totals_(with_room_for_any_sum(units)) {
  // Looked up by name in the widened layout, in the order of unit_figures_, so that index i means
  // the same figure in both.
  for (const Field& figure : unit_figures_) sums_.push_back(totals_.field(figure.name));
}

RecordBuffers Totaller::total_units(const Records& units, std::string_view key) const {
  TotalsByKey by_key(units_.fields(key), unit_figures_);
  for (const Record unit : units) by_key.add(unit);

  const FieldCopier copier(units_, totals_);
  const RecordBuffer blank(totals_);
  RecordBuffers totals;
  for (const TotalsByKey::Group& group : by_key.groups()) {
    RecordBuffer& total = totals.emplace_back(blank);
    // The copy fills in the fields of the group's first unit, and the sums then replace its
    // figures. The other way round the sums would be lost.
    copier.copy(group.first, total);
    for (std::size_t i = 0; i < sums_.size(); ++i) total.set(sums_[i], group.sums[i]);
  }
  return totals;
}

RecordBuffers Totaller::total_runs(const Records& totals, std::string_view key) const {
  return total(totals, totals_.fields(key), sums_);
}

Records Totaller::sorted_by(const RecordBuffers& totals, std::string_view key) const {
  return sorted(records_of(totals), totals_.fields(key));
}

Schema Totaller::layout_for(const Records& totals) const {
  Schema layout = units_;
  for (const Field& sum : sums_) {
    // Each round starts from the layout of the one before, so the widenings add up.
    layout = with_room_for_all(layout, sum, totals, [&](Record row) { return row.number(sum); });
  }
  return layout;
}

Table Totaller::write(const Folder& lj, std::string_view name, const Records& totals) const {
  TableWriter writer(lj, name, layout_for(totals), Durability::kWorkFile);
  // Added by name because the records have the layout of totals_, while the file has that of
  // layout_for.
  writer.add_by_name(totals_, totals);
  return writer.commit();
}

}  // namespace vemo
