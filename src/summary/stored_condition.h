#pragma once

#include "table/condition.h"

namespace vemo {

/// The condition on units that `row` of a table of definitions holds in its field `tj`. Every @ in
/// it stands for the industry code b07. One that cannot be evaluated is an error that names table,
/// row and text.
Condition stored_condition(Record row, const Field& tj, const Schema& units);

}  // namespace vemo
