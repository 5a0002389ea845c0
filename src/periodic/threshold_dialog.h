#pragma once

#include <string_view>

#include "common/context.h"

namespace vemo {

/// Lets the user confirm or change the thresholds cs8 to cs11 in the first record of `table`. Each
/// is written as its slot is left, and none is refused. An empty table is an error that names it.
void threshold_dialog(Context& context, std::string_view table);

}  // namespace vemo
