#pragma once

#include <string_view>
#include <vector>

#include "table/expression/term.h"

namespace vemo {

/// The call of the built-in function `name`. An unknown name and wrong arguments are errors.
Term apply_function(std::string_view name, std::vector<Term> arguments, TextComparison comparison);

}  // namespace vemo
