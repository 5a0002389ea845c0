#pragma once

#include <string_view>

#include "table/table.h"

namespace vemo {

/// Writes `table` as the Excel 2.x worksheet `file`: the field names, then a row for each record.
void write_worksheet(const Folder& folder, std::string_view file, const Table& table);

}  // namespace vemo
