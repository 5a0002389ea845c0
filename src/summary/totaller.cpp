#include "summary/totaller.h"

#include <string>
#include <unordered_map>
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
    if (field.numeric()) field.width += kRoomForSums;
  }
  return {units.file(), std::move(fields)};
}

}  // namespace

Totaller::Totaller(const Schema& units, Fields summed)
    : units_(units), unit_figures_(std::move(summed)), totals_(with_room_for_any_sum(units)) {
  for (const Field& figure : unit_figures_) sums_.push_back(totals_.field(figure.name));
}

RecordBuffers Totaller::total_units(const Records& units, std::string_view key) const {
  const Fields key_fields = units_.fields(key);
  const FieldCopier copier(units_, totals_);
  const RecordBuffer blank(totals_);
  RecordBuffers totals;
  std::vector<std::vector<Number>> sums;
  std::unordered_map<std::string, std::size_t> index_of;
  for (const Record unit : units) {
    const auto [entry, is_new] = index_of.try_emplace(key_of(unit, key_fields), totals.size());
    if (is_new) {
      copier.copy(unit, totals.emplace_back(blank));
      sums.emplace_back(sums_.size());
    }
    add_figures(unit, unit_figures_, sums[entry->second]);
  }
  for (std::size_t index = 0; index < totals.size(); ++index) {
    for (std::size_t i = 0; i < sums_.size(); ++i) totals[index].set(sums_[i], sums[index][i]);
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
    layout = with_room_for_all(layout, sum, totals, [&](Record row) { return row.number(sum); });
  }
  return layout;
}

Table Totaller::write(const Folder& lj, std::string_view name, const Records& totals) const {
  TableWriter writer(lj, name, layout_for(totals), Durability::kWorkFile);
  writer.add_by_name(totals_, totals);
  return writer.commit();
}

}  // namespace vemo
