#pragma once

#include <string_view>

#include "table/table_writer.h"

namespace vemo {

/// Where the private enterprises are counted.
enum class PrivateUnits {
  /// Like every other unit that is neither state-owned nor collective.
  kAsOthers,
  /// In a group of their own and in the grand total.
  kApart,
  /// There, and with the local other units as well.
  kApartAndLocal,
};

/// Gives the private enterprises the ownership class "4", by which a summary sets them apart.
RecordEdit mark_private_unit(const Schema& units);

struct SummaryTables {
  /// The names of the summary tables and their working tables begin with this.
  std::string_view family = "ld/hbt";
  /// Gives them their layout, and the rows that they have even without units.
  std::string_view template_table = "ld/hbt";
  /// The figures that are added up.
  std::string_view figures;
  PrivateUnits private_units = PrivateUnits::kApart;
  /// The order in which the totals by section are read for those by ownership class. It shows only
  /// in the work tables.
  std::string_view section_order = "b801 b06";
};

/// Totals `units`, classified records of `table`, into a summary table for each group, by way of
/// the work tables. All are worked out before the first is replaced, so after a sum that is too
/// wide they are as they were.
void write_summary_tables(const Table& table, const Records& units, const SummaryTables& tables);

}  // namespace vemo
