#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "common/average_wage.h"

namespace vemo {

/// Some units as a list shows them: a heading row with their totals, then the units by b0011 and
/// b01, every row with average wages of its own. Without units there is no heading row either.
class UnitSection {
 public:
  /// `units` are records of `table`, which must outlive the section. The averages are divided by
  /// `months`.
  UnitSection(const Table& table, const Records& units, std::string_view heading, int months);

  /// That of the table, widened only where a total or an average needs it.
  const Schema& layout() const { return layout_; }

  /// Writes the units, sorted but otherwise as they are stored, as the work table ld/lk1.
  void write_sorted_units() const;
  /// `list` must have layout(), or that with fields widened further.
  void add_to(TableWriter& list) const;

 private:
  const Table& table_;
  Records units_;
  /// The unit with the lowest code, whose texts the heading row carries.
  std::optional<Record> first_;
  Gbk heading_;
  int months_;
  Fields figures_;
  std::vector<Number> totals_;
  Schema layout_;
};

/// Blanks the marker bz, as listing a table does to all its units.
RecordEdit clear_marker(const Schema& schema);

}  // namespace vemo
