#include "common/unit_table.h"

#include <utility>

#include "table/order.h"

namespace vemo {

Records subset_of(Records units, const Schema& schema, UnitSubset subset) {
  if (subset == UnitSubset::kAll) return units;
  return selected(std::move(units), [subset, axe = schema.field("axe")](Record unit) {
    return subset == UnitSubset::kAboveSize ? unit.text(axe) == "98" : unit.text(axe) != "99";
  });
}

RecordEdit count_as_unit(const Schema& schema) {
  return [w52 = schema.field("w52")](RecordBuffer& unit) {
    if (unit.number(w52) == 0) unit.set(w52, 1);
  };
}

Table count_units(const Table& units, DeletedRecords deleted) {
  return update_table(units, count_as_unit(units.schema()), deleted);
}

}  // namespace vemo
