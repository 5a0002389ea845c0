#pragma once

#include <string_view>

#include "table/table.h"

namespace vemo {

/// Adds up units, and their totals in turn. A total is the first of its units with the sums in
/// place of that unit's figures. Totals are held in a layout of their own that has room for any
/// sum, so only a result table can be too narrow for one.
class Totaller {
 public:
  Totaller(const Schema& units, Fields summed);

  /// The layout of the totals.
  const Schema& schema() const { return totals_; }

  /// One total for each value of the fields of `key`, in the order in which the values first occur.
  RecordBuffers total_units(const Records& units, std::string_view key) const;
  /// One total for each run of `totals` with equal `key`.
  RecordBuffers total_runs(const Records& totals, std::string_view key) const;
  Records sorted_by(const RecordBuffers& totals, std::string_view key) const;

  /// The layout of the units, widened only where one of `totals` needs it.
  Schema layout_for(const Records& totals) const;
  /// Writes `totals` as a work table in that layout.
  Table write(const Folder& lj, std::string_view name, const Records& totals) const;

 private:
  Schema units_;
  Fields unit_figures_;
  Schema totals_;
  Fields sums_;
};

}  // namespace vemo
