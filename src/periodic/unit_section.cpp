/*
 * Prepares one block of a unit list. The constructor does the reckoning: it sorts the units, adds
 * up their figures and widens the layout where needed. The caller then opens a writer with
 * layout() and passes it to add_to, which writes the total row and the units below it.
 */
#include "periodic/unit_section.h"

#include <algorithm>

#include "table/field_copier.h"
#include "table/order.h"
#include "table/total.h"

namespace vemo {
namespace {

std::optional<Record> with_lowest(const Records& units, const Field& code) {
  // Without units the search returns the end, which becomes an empty result. Of several units with
  // the lowest code, the first is taken.
  const auto lowest = std::min_element(
      units.begin(), units.end(), [&](Record a, Record b) { return a.text(code) < b.text(code); });
  return lowest == units.end() ? std::nullopt : std::optional(*lowest);
}

}  // namespace

// Members are set in the order of their declaration, so figures_ must stay declared before
// totals_, which is added up from it.
UnitSection::UnitSection(const Table& table, const Records& units, std::string_view heading,
                         int months)
    : table_(table),
      units_(sorted(units, table.fields("b0011 b01"))),
      first_(with_lowest(units, table.field("b01"))),
      heading_(to_gbk(heading)),
      months_(months),
      figures_(table.schema().numeric_fields()),
      totals_(sums_of(units, figures_)),
      layout_(table.schema()) {
  // The name must be that of a numeric field of the table; for any other, at() throws.
  const auto total_of = [&](std::string_view name) -> Number& {
    const auto figure = std::find_if(figures_.begin(), figures_.end(),
                                     [&](const Field& field) { return field.name == name; });
    return totals_.at(static_cast<std::size_t>(figure - figures_.begin()));
  };
  for (const AverageWage& names : kStaffAverages) {
    layout_ = with_room_for_all(layout_, table.field(names.average), units,
                                average_of(table.schema(), names, months));
    // A sum of averages would mean nothing, so it is replaced by the average of the sums. Wages of
    // 300 and 600 for 10 and 40 persons are averaged as 900 for 50.
    total_of(names.average) = average_wage(total_of(names.wages), total_of(names.persons), months);
  }
  // Comes last, when the averages have replaced their sums; earlier, a field could be widened for
  // a sum that is not shown.
  layout_ = with_room_for(layout_, figures_, totals_);
}

void UnitSection::write_sorted_units() const {
  write_table(table_.folder(), "ld/lk1", table_.schema(), units_, Durability::kWorkFile);
}

void UnitSection::add_to(TableWriter& list) const {
  if (!first_) return;
  const Schema& layout = list.schema();

  RecordBuffer heading(layout);
  // The copy fills all texts of the heading row, so the totals, the heading and the blank marker
  // must be set after it.
  FieldCopier(table_.schema(), layout).copy(*first_, heading);
  for (std::size_t i = 0; i < figures_.size(); ++i) {
    heading.set(layout.field(figures_[i].name), totals_[i]);
  }
  heading.set(layout.field("b02"), heading_);
  heading.clear(layout.field("bz"));
  list.add(heading);

  // Made for the layout of the list, since the edit changes rows of the list and not of the table.
  const RecordEdit averages = store_averages(layout, kStaffAverages, months_);
  if (layout.record_size() == table_.schema().record_size()) {
    list.add(units_, averages);  // Nothing was widened, so no field has to be moved.
  } else {
    list.add_by_name(table_.schema(), units_, averages);
  }
}

// The function holds its own copy of the field, so it may outlive the schema.
RecordEdit clear_marker(const Schema& schema) {
  return [bz = schema.field("bz")](RecordBuffer& unit) { unit.clear(bz); };
}

}  // namespace vemo
