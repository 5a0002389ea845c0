#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which column of the unified platform's exports fills which field of a unit record.

namespace vemo {

/// A table file that the platform exports, with one row for each unit.
struct PlatformExport {
  /// Without its extension. The staging table in zh has this name in lower case.
  std::string_view name;
  /// The telephone A004 takes the extension A006 behind it.
  bool telephone_fix_up = false;
};

struct MappedColumn {
  /// The export that holds the column, and another that may hold it instead.
  std::string_view source;
  std::string column;
  std::string field;
  std::string_view other_source;
};

struct PlatformMapping {
  /// In the order in which they are read.
  std::vector<PlatformExport> exports;
  /// The first is the organisation code, of the export whose rows the others are joined to.
  std::vector<MappedColumn> columns;
};

/// The organisation code, in every export.
constexpr std::string_view kPlatformKey = "ZZJGDM";

/// Forms 101-1 and 102-1.
PlatformMapping annual_mapping();
/// Forms 201-1 and 202-1.
PlatformMapping periodic_mapping();
/// Forms QAN101-1 and QAN102-2, of the units below the above-size threshold.
PlatformMapping municipal_annual_mapping();
/// Forms QAN101-1 and QAN202-2.
PlatformMapping municipal_periodic_mapping();

}  // namespace vemo
