#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "table/table.h"

namespace vemo {

/// Values that a layout may name beside the fields of its table.
using ReportValues = std::map<std::string, std::string, std::less<>>;

/// What a report shows.
struct ReportData {
  Table table;
  /// Records of `table`, in the order in which they are printed.
  Records records;
  ReportValues values;
  std::string date;

  /// `pattern` with every {name} replaced by the value or the field of that name; a field is
  /// blank without a record. An unknown name is an error.
  std::string fill(std::string_view pattern, std::optional<Record> record) const;
};

}  // namespace vemo
