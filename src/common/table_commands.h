#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/context.h"

// Clearing and browsing, which every kind of report has.

namespace vemo {

struct Clearing {
  std::string_view table;
  std::string_view question;
  std::string_view done;
  int window_columns = 70;
};

/// Empties the table if the user answers Y.
void clear_table(Context& context, const Clearing& clearing);

/// The units of `table` in b01 order, with a column for every field. If there are none, the user
/// is told so and nothing is returned.
std::optional<Grid> grid_of_units(Context& context, std::string_view table, std::string title);

}  // namespace vemo
