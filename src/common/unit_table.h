#pragma once

#include <string_view>

#include "table/table_writer.h"

namespace vemo {

/// One record for each unit, identified by b01.
constexpr std::string_view kAnnualUnits = "ld/vemo";
constexpr std::string_view kPeriodicUnits = "ld/vemod";
/// The fields of the unit tables that tell units apart, which an export writes unchanged or not
/// at all.
constexpr std::string_view kUnitCodes = "b01 b109";

/// Which units a command takes, by their origin marker `axe`.
enum class UnitSubset {
  kAll,
  /// "98".
  kAboveSize,
  /// Anything but "99", blank included.
  kNotFromUnifiedPlatform,
};

/// Those of `units` that belong to `subset`, in their order.
Records subset_of(Records units, const Schema& schema, UnitSubset subset);

/// Sets the unit count w52 to 1 where it is 0, so that its sum counts legal entities.
RecordEdit count_as_unit(const Schema& schema);

/// Applies count_as_unit() to the whole table and returns the table as it then is.
Table count_units(const Table& units, DeletedRecords deleted = DeletedRecords::kKeep);

}  // namespace vemo
