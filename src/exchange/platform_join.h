#pragma once

#include <string_view>

#include "exchange/platform_mappings.h"
#include "table/table.h"

namespace vemo {

/// Refills the staging tables of `lj` from the exports in `folder`, and writes their inner join on
/// the organisation code as the work table `name`, with the columns of the mapping in their order.
/// A code that an export holds twice gives a row for each combination; a blank code gives none.
Table stage_and_join(const Folder& lj, const Folder& folder, const PlatformMapping& mapping,
                     std::string_view name);

}  // namespace vemo
