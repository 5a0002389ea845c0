#pragma once

#include <string_view>

#include "table/expression/term.h"

namespace vemo {

/// The term `left` `symbol` `right`. Operands of the wrong type are an error.
Term apply_operator(std::string_view symbol, Term left, Term right, TextComparison comparison);

}  // namespace vemo
