#pragma once

#include "table/condition.h"

namespace vemo {

/// Parses `text`, which comes from the field `tj` of `row` in a table of definitions, as a
/// condition on units. One that cannot be evaluated is an error that names table, row and text.
Condition stored_condition(GbkView text, Record row, const Field& tj, const Schema& units,
                           TextComparison comparison = TextComparison::kWholeValues);

}  // namespace vemo
