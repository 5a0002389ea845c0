#pragma once

#include "table/table.h"

namespace vemo {

/// Totals `records` of the data table by group and row into the summary result and its print
/// table, by way of the work tables. Groups 1 to 5 are the economic types, 6 is types 1 and 2, 7 is
/// types 4 and 5, and 8 is all. The records must have passed the summary's checks. If a total does
/// not fit, neither result is written.
void write_summary_tables(const Table& data, const Records& records, int mom);

}  // namespace vemo
